/*
 * Holds a shape kind, a pen and a brush, and draws them through the shared paintMarkShape. Each
 * setter ignores an equal value and otherwise stores it and asks for a repaint; the property table
 * reaches the same setters by name.
 */
#include "platform/components/Shape.h"

#include "platform/components/PropertyHelpers.h"

namespace platform {

// The names stand in the order of the ShapeKind values, so a new kind needs its name at the same
// position: stRoundSquare is 3 and its name has index 3.
const QStringList& shapeKindNames() {
    static const QStringList n{"stRectangle",   "stSquare",  "stRoundRect",
                               "stRoundSquare", "stEllipse", "stCircle"};
    return n;
}

Shape::Shape(Component* owner) : GraphicControl(owner) {}

void Shape::setShape(ShapeKind s) {
    if (s == m_shape)
        return;
    m_shape = s;
    repaint();
}

void Shape::setPen(const Pen& p) {
    if (p == m_pen)
        return;
    m_pen = p;
    repaint();
}

void Shape::setBrush(const Brush& b) {
    if (b == m_brush)
        return;
    m_brush = b;
    repaint();
}

void Shape::paint(QPainter& painter) const {
    MarkShapeLook look;
    look.shapeType = m_shape;
    look.pen = m_pen;
    look.brush = m_brush;
    // The rectangle starts at 0, 0 because the painter is expected in the control's own
    // coordinates.
    paintMarkShape(painter, QRect(0, 0, width(), height()), look);
}

const PropertyTable& Shape::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TShape"), &Control::staticProperties());
        addEnum(t, QStringLiteral("Shape"), QStringLiteral("TShapeType"), &Shape::shape, &Shape::setShape,
                shapeKindNames());
        t.add(QStringLiteral("Pen"), QStringLiteral("TPen"), &Shape::pen, &Shape::setPen);
        t.add(QStringLiteral("Brush"), QStringLiteral("TBrush"), &Shape::brush, &Shape::setBrush);
        return t;
    }();
    return table;
}

} // namespace platform
