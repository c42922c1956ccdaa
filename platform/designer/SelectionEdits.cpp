/*
 * Moves, resizes and restacks lists of report controls and tells whether they really differ
 * afterwards. Moves and sizes compare the rectangles taken before the edit with those after it,
 * while restacking compares the order within each band. Alignment runs one routine twice, once per
 * direction, with an Axis naming the getters and setter to use.
 */
#include "platform/designer/SelectionEdits.h"

#include "platform/designer/DesignedProperties.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportControl.h"

#include <QHash>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The two directions share one set of rules: start, centre, end, equal spacing, centre in band.
enum class Rule { None, Start, Center, End, Space, CenterIn };

struct Axis {
    int (ReportControl::*pos)() const;
    int (ReportControl::*size)() const;
    void (ReportControl::*setPos)(int);
};
const Axis kHorizontal{&ReportControl::left, &ReportControl::width, &ReportControl::setLeft};
const Axis kVertical{&ReportControl::top, &ReportControl::height, &ReportControl::setTop};

// Both directions list their choices in the order of the rules.
Rule ruleOf(HorizontalAlign a) {
    // The cast below relies on equal numbering; a choice added before the last one in just one of
    // the enums stops the build here.
    static_assert(int(HorizontalAlign::CenterInBand) == int(Rule::CenterIn));
    return Rule(int(a));
}

Rule ruleOf(VerticalAlign a) {
    static_assert(int(VerticalAlign::CenterInBand) == int(Rule::CenterIn));
    return Rule(int(a));
}

// Needs a non-empty list, as ref is its first control. For Start, Center and End the formula gives
// ref its own position back, so it stays put wherever it comes in the loop.
void align(const QList<ReportControl*>& controls, Rule rule, const Axis& ax, int extent) {
    auto pos = [&](const ReportControl* c) { return (c->*ax.pos)(); };
    auto size = [&](const ReportControl* c) { return (c->*ax.size)(); };
    auto setPos = [&](ReportControl* c, int v) { (c->*ax.setPos)(v); };
    const ReportControl* ref = controls.first();
    switch (rule) {
    case Rule::None:
        return;
    case Rule::Start:
        for (ReportControl* c : controls)
            setPos(c, pos(ref));
        return;
    case Rule::Center:
        for (ReportControl* c : controls)
            setPos(c, pos(ref) + (size(ref) - size(c)) / 2);
        return;
    case Rule::End:
        for (ReportControl* c : controls)
            setPos(c, pos(ref) + size(ref) - size(c));
        return;
    case Rule::Space: {
        // The outer two controls keep their places, so with fewer than three there is nothing to
        // space.
        if (controls.size() < 3)
            return;
        QList<ReportControl*> sorted = controls;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const ReportControl* a, const ReportControl* b) { return pos(a) < pos(b); });
        const int first = pos(sorted.first());
        const double step = double(pos(sorted.last()) - first) / double(sorted.size() - 1);
        // Each position is rounded from the exact step, so rounding errors do not add up: from 10,
        // 20 and 111 the step is 50.5 and the middle control goes to 10 + 51 = 61.
        for (qsizetype i = 1; i + 1 < sorted.size(); ++i)
            setPos(sorted[i], first + int(std::lround(step * double(i))));
        return;
    }
    case Rule::CenterIn: {
        int lo = pos(ref), hi = pos(ref) + size(ref);
        for (const ReportControl* c : controls) {
            lo = std::min(lo, pos(c));
            hi = std::max(hi, pos(c) + size(c));
        }
        // One shift for the whole group keeps the distances inside it. With an extent of 700 and
        // controls reaching from 100 to 400, the shift is (700 - 300) / 2 - 100 = 100, which
        // leaves 200 on either side.
        const int shift = (extent - (hi - lo)) / 2 - lo;
        for (ReportControl* c : controls)
            setPos(c, pos(c) + shift);
        return;
    }
    }
}

// The shrink and grow rules start from the first control, so the list must not be empty. NoChange
// hands back current.
int sizeBy(SizeRule rule, int chosen, const QList<ReportControl*>& controls,
           int (ReportControl::*size)() const, int current) {
    switch (rule) {
    case SizeRule::ShrinkToSmallest:
    case SizeRule::GrowToLargest: {
        int v = (controls.first()->*size)();
        for (const ReportControl* c : controls)
            v = rule == SizeRule::ShrinkToSmallest ? std::min(v, (c->*size)()) : std::max(v, (c->*size)());
        return v;
    }
    case SizeRule::Value:
        return std::max(0, chosen);
    case SizeRule::NoChange:
        break;
    }
    return current;
}

QList<QRect> rectsOf(const QList<ReportControl*>& controls) {
    QList<QRect> out;
    for (const ReportControl* c : controls)
        out << QRect(c->left(), c->top(), c->width(), c->height());
    return out;
}

bool restack(const QList<ReportControl*>& controls, bool toFront) {
    QList<ReportBand*> bands;
    for (const ReportControl* c : controls) {
        if (c->band() && !bands.contains(c->band()))
            bands << c->band();
    }
    bool changed = false;
    for (ReportBand* band : bands) {
        const QList<ReportControl*> before = band->controls();
        QList<ReportControl*> chosen, others;
        // Walking the band's order, not the selection's, keeps the relative order within both
        // groups: with A B C D and a selection of C, A, bringing to front gives B D A C.
        for (ReportControl* c : before)
            (controls.contains(c) ? chosen : others) << c;
        const QList<ReportControl*> after = toFront ? others + chosen : chosen + others;
        if (after != before) {
            setControlOrder(band, after);
            changed = true;
        }
    }
    return changed;
}

} // namespace

// A grid of 1 or less leaves the value alone, which also avoids dividing by zero. Halves round
// away from zero: with a grid of 8, 12 becomes 16 and -12 becomes -16.
int snapToGrid(int value, int grid) {
    if (grid <= 1)
        return value;
    return int(std::lround(double(value) / grid)) * grid;
}

bool alignControls(const QList<ReportControl*>& controls, const AlignChoice& choice, int bandWidth) {
    if (controls.isEmpty())
        return false;
    const QList<QRect> before = rectsOf(controls);
    align(controls, ruleOf(choice.horizontal), kHorizontal, bandWidth);
    const ReportBand* band = controls.first()->band();
    align(controls, ruleOf(choice.vertical), kVertical, band ? band->height() : 0);
    return rectsOf(controls) != before;
}

bool sizeControls(const QList<ReportControl*>& controls, const SizeChoice& choice) {
    if (controls.isEmpty())
        return false;
    const QList<QRect> before = rectsOf(controls);
    // Both sizes are worked out before any control changes. -1 marks a dimension to leave alone; a
    // chosen value cannot be mistaken for it, as sizeBy raises that to at least 0.
    const int w = sizeBy(choice.widthRule, choice.width, controls, &ReportControl::width, -1);
    const int h = sizeBy(choice.heightRule, choice.height, controls, &ReportControl::height, -1);
    for (ReportControl* c : controls) {
        if (w >= 0)
            c->setWidth(w);
        if (h >= 0)
            c->setHeight(h);
    }
    return rectsOf(controls) != before;
}

// Sizes are kept, so right and bottom edges may still lie off the grid.
bool alignControlsToGrid(const QList<ReportControl*>& controls, int grid) {
    const QList<QRect> before = rectsOf(controls);
    for (ReportControl* c : controls) {
        c->setLeft(snapToGrid(c->left(), grid));
        c->setTop(snapToGrid(c->top(), grid));
    }
    return rectsOf(controls) != before;
}

bool bringControlsToFront(const QList<ReportControl*>& controls) {
    return restack(controls, true);
}

bool sendControlsToBack(const QList<ReportControl*>& controls) {
    return restack(controls, false);
}

} // namespace platform
