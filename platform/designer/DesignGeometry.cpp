/*
 * Stacks a report's bands into page rectangles and answers which band or control lies at a point
 * or in an area. layout must run before any query and again after bands are added, removed or
 * resized, because it keeps band pointers and their rectangles. Control rectangles are worked out
 * from the control's current position on each call, so moving a control within its band needs no
 * new layout.
 */
#include "platform/designer/DesignGeometry.h"

#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportControl.h"

#include <algorithm>

namespace platform {

namespace {

// Sort key for the drawing order. A child band without a parent gets 7 and lands below the page
// footer.
int rank(BandType t) {
    switch (t) {
    case BandType::Title:
        return 0;
    case BandType::PageHeader:
        return 1;
    case BandType::GroupHeader:
        return 2;
    case BandType::Detail:
        return 3;
    case BandType::GroupFooter:
        return 4;
    case BandType::Summary:
        return 5;
    case BandType::PageFooter:
        return 6;
    case BandType::Child:
        break;
    }
    return 7;
}

// A tiny object is still something to click on.
QRect hitRect(const QRect& r) {
    // The 5 by 5 square around the centre sets the least target: a 1 by 1 object at (10, 10) is
    // hit from (8, 8) to (12, 12).
    return r.adjusted(-1, -1, 1, 1).united(QRect(r.center() - QPoint(2, 2), QSize(5, 5)));
}

} // namespace

void DesignGeometry::layout(const Report* report) {
    m_bands.clear();
    m_bandRects.clear();
    if (!report) {
        m_page = {};
        m_bandWidth = 0;
        return;
    }
    const ReportPage& page = report->page();
    const QRectF printable = page.printablePixels();
    const QSizeF paper = page.paperPixels();
    m_bandWidth = int(printable.width());

    QList<ReportBand*> top;
    for (ReportBand* b : report->bands()) {
        if (b->bandType() != BandType::Child || !b->parentBand())
            top << b;
    }
    // The sort must be stable so that bands of one type, such as several group headers, keep the
    // report's order.
    std::stable_sort(top.begin(), top.end(), [](const ReportBand* a, const ReportBand* b) {
        return rank(a->bandType()) < rank(b->bandType());
    });
    for (ReportBand* b : top) {
        // The contains check also ends a chain of child bands that leads back to itself.
        for (ReportBand* c = b; c && !m_bands.contains(c); c = c->childBand())
            m_bands << c;
    }

    int y = int(printable.top());
    const int x = int(printable.left());
    for (ReportBand* b : m_bands) {
        m_bandRects.insert(b, QRect(x, y, m_bandWidth, b->height()));
        y += b->height();
    }
    // The page grows past the paper when the bands need more room: bands ending at 1200 with a
    // bottom margin of 40 give a height of 1240.
    const int bottomMargin = int(paper.height() - printable.bottom());
    m_page = QSize(int(paper.width()), std::max(int(paper.height()), y + bottomMargin));
}

QRect DesignGeometry::bandRect(const ReportBand* band) const {
    return m_bandRects.value(band);
}

QRect DesignGeometry::objectRect(const Component* object) const {
    if (auto* band = qobject_cast<const ReportBand*>(object))
        return bandRect(band);
    auto* c = qobject_cast<const ReportControl*>(object);
    if (!c || !c->band() || !m_bandRects.contains(c->band()))
        return {};
    return QRect(bandRect(c->band()).topLeft() + QPoint(c->left(), c->top()), QSize(c->width(), c->height()));
}

ReportControl* DesignGeometry::controlAt(const QPoint& p) const {
    // Both loops run backwards because what is drawn last lies in front.
    for (auto b = m_bands.crbegin(); b != m_bands.crend(); ++b) {
        const QList<ReportControl*> controls = (*b)->controls();
        for (auto c = controls.crbegin(); c != controls.crend(); ++c) {
            if (hitRect(objectRect(*c)).contains(p))
                return *c;
        }
    }
    return nullptr;
}

ReportBand* DesignGeometry::bandAt(const QPoint& p) const {
    for (ReportBand* b : m_bands) {
        if (bandRect(b).contains(p))
            return b;
    }
    return nullptr;
}

QList<ReportControl*> DesignGeometry::controlsTouching(const QRect& area) const {
    QList<ReportControl*> out;
    for (const ReportBand* b : m_bands) {
        for (ReportControl* c : b->controls()) {
            if (hitRect(objectRect(c)).intersects(area))
                out << c;
        }
    }
    return out;
}

} // namespace platform
