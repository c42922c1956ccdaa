/*
 * Draws a ruler with numbered units, subdivision ticks and an optional caption. The setters bring
 * their values into a usable range and ask for a repaint; paint then works from the fields alone.
 * Its loop relies on those ranges, since a unit size of at least 1 and 1 to 100 divisions make the
 * tick positions grow until they pass the end.
 */
#include "platform/components/Ruler.h"

#include "platform/components/PropertyHelpers.h"

#include <QPainter>

#include <cmath>

namespace platform {

Ruler::Ruler(Component* owner) : GraphicControl(owner) {
    setColor(clYellow);
    widget()->resize(200, 20);
}

void Ruler::setOrientation(RulerOrientation o) {
    if (o == m_orientation)
        return;
    m_orientation = o;
    repaint();
}

void Ruler::setCaption(const QString& c) {
    if (c == m_caption)
        return;
    m_caption = c;
    repaint();
}

void Ruler::setUnitSize(double pixels) {
    // Below a pixel a unit the ticks would merge; the ruler keeps a usable scale.
    if (!std::isfinite(pixels) || pixels < 1)
        pixels = 1;
    if (pixels == m_unitSize)
        return;
    m_unitSize = pixels;
    repaint();
}

void Ruler::setDivisions(int n) {
    n = qBound(1, n, 100);
    if (n == m_divisions)
        return;
    m_divisions = n;
    repaint();
}

void Ruler::setBigTick(int percent) {
    m_bigTick = qBound(0, percent, 100);
    repaint();
}

void Ruler::setMiddleTick(int percent) {
    m_middleTick = qBound(0, percent, 100);
    repaint();
}

void Ruler::setSmallTick(int percent) {
    m_smallTick = qBound(0, percent, 100);
    repaint();
}

// Each position is computed from the step number and rounded once, so rounding errors don't add
// up. With a unit of 37.8 pixels and 10 divisions, step 10 lands on 38; adding a rounded 4 ten
// times would give 40.
int Ruler::tickPosition(int step) const {
    return int(std::lround(step * m_unitSize / m_divisions));
}

void Ruler::paint(QPainter& p) const {
    const bool horizontal = m_orientation == roHorizontal;
    const int length = horizontal ? width() : height();
    const int breadth = horizontal ? height() : width();
    p.fillRect(QRect(0, 0, width(), height()), toQColor(color()));
    p.setPen(toQColor(font().color()));
    p.setFont(font().toQFont());
    // Ticks grow from the bottom edge, or from the right edge when vertical. With a breadth of 20
    // and 40 percent, the length is 8 and the line runs from 12 to 19.
    auto tick = [&](int at, int percent) {
        const int len = breadth * percent / 100;
        if (horizontal)
            p.drawLine(at, breadth - len, at, breadth - 1);
        else
            p.drawLine(breadth - len, at, breadth - 1, at);
    };
    for (int step = 0;; ++step) {
        const int at = tickPosition(step);
        if (at >= length)
            break;
        // Whole units come first and carry the number, starting at 0. With 10 divisions, step 20
        // is labelled 2, step 25 gets the middle tick and step 26 a small one. An odd number of
        // divisions has no step at the half, so it gets no middle tick.
        if (step % m_divisions == 0) {
            tick(at, m_bigTick);
            const QString number = QString::number(step / m_divisions);
            if (horizontal)
                p.drawText(QRect(at + 2, 0, int(m_unitSize), breadth / 2 + 4), Qt::AlignLeft | Qt::AlignTop,
                           number);
            else
                p.drawText(QRect(0, at + 1, breadth / 2 + 4, int(m_unitSize)), Qt::AlignLeft | Qt::AlignTop,
                           number);
        } else if (m_divisions % 2 == 0 && step % m_divisions == m_divisions / 2) {
            tick(at, m_middleTick);
        } else {
            tick(at, m_smallTick);
        }
    }
    // A vertical ruler keeps its caption but doesn't draw it.
    if (!m_caption.isEmpty() && horizontal)
        p.drawText(QRect(0, 0, width() - 2, breadth / 2 + 4), Qt::AlignRight | Qt::AlignTop, m_caption);
}

const PropertyTable& Ruler::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TRuler"), &Control::staticProperties());
        // The order must follow the numbering of RulerOrientation, because addEnum casts the index
        // in this list to the enumeration.
        static const QStringList orientations{"roHorizontal", "roVertical"};
        addEnum(t, QStringLiteral("Orientation"), QStringLiteral("TRulerOrientation"), &Ruler::orientation,
                &Ruler::setOrientation, orientations);
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &Ruler::caption, &Ruler::setCaption);
        t.add(QStringLiteral("UnitSize"), QStringLiteral("Double"), &Ruler::unitSize, &Ruler::setUnitSize);
        t.add(QStringLiteral("Divisions"), QStringLiteral("Integer"), &Ruler::divisions,
              &Ruler::setDivisions);
        t.add(QStringLiteral("BigTick"), QStringLiteral("Integer"), &Ruler::bigTick, &Ruler::setBigTick);
        t.add(QStringLiteral("MiddleTick"), QStringLiteral("Integer"), &Ruler::middleTick,
              &Ruler::setMiddleTick);
        t.add(QStringLiteral("SmallTick"), QStringLiteral("Integer"), &Ruler::smallTick,
              &Ruler::setSmallTick);
        return t;
    }();
    return table;
}

} // namespace platform
