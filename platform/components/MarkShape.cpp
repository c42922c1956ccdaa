/*
 * Keeps the look of a shape control in one MarkShapeLook and repaints when a part of it changes.
 * Each setter compares with the stored value first, so setting the same value again causes no
 * repaint. The font is the exception: it belongs to the control, and look joins it to the rest
 * when the shape is painted.
 */
#include "platform/components/MarkShape.h"

namespace platform {

MarkShape::MarkShape(Component* owner) : GraphicControl(owner) {}

// Takes any number and keeps it as given; one that is no known shape is drawn as a rectangle by
// the painter.
void MarkShape::setShapeType(int type) {
    if (type == m_look.shapeType)
        return;
    m_look.shapeType = type;
    repaint();
}

void MarkShape::setCaption(const QString& c) {
    if (c == m_look.caption)
        return;
    m_look.caption = c;
    repaint();
}

void MarkShape::setCenterCaption(bool on) {
    if (on == m_look.centerCaption)
        return;
    m_look.centerCaption = on;
    repaint();
}

void MarkShape::setFilled(bool on) {
    if (on == m_look.filled)
        return;
    m_look.filled = on;
    repaint();
}

void MarkShape::setGradient(bool on) {
    if (on == m_look.gradient)
        return;
    m_look.gradient = on;
    repaint();
}

void MarkShape::setGradientColor(TColor c) {
    if (c == m_look.gradientColor)
        return;
    m_look.gradientColor = c;
    repaint();
}

void MarkShape::setPen(const Pen& p) {
    if (p == m_look.pen)
        return;
    m_look.pen = p;
    repaint();
}

void MarkShape::setBrush(const Brush& b) {
    if (b == m_look.brush)
        return;
    m_look.brush = b;
    repaint();
}

// The font is not stored in m_look, so there is nothing to update; the repaint fetches it through
// look.
void MarkShape::fontChanged() {
    repaint();
}

// Returns a copy with the current font filled in. The font in m_look itself is not kept up to date
// and should not be read directly.
MarkShapeLook MarkShape::look() const {
    MarkShapeLook l = m_look;
    l.font = font();
    return l;
}

void MarkShape::paint(QPainter& painter) const {
    // The rectangle starts at 0, 0, so the painter is expected to be set to the control's own
    // corner.
    paintMarkShape(painter, QRect(0, 0, width(), height()), look());
}

const PropertyTable& MarkShape::staticProperties() {
    // Built once, on the first call, and shared by all shapes.
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TMarkShape"), &Control::staticProperties());
        t.add(QStringLiteral("ShapeType"), QStringLiteral("Integer"), &MarkShape::shapeType,
              &MarkShape::setShapeType);
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &MarkShape::caption,
              &MarkShape::setCaption);
        t.add(QStringLiteral("CenterCaption"), QStringLiteral("Boolean"), &MarkShape::centerCaption,
              &MarkShape::setCenterCaption);
        t.add(QStringLiteral("Filled"), QStringLiteral("Boolean"), &MarkShape::filled, &MarkShape::setFilled);
        t.add(QStringLiteral("Gradient"), QStringLiteral("Boolean"), &MarkShape::gradient,
              &MarkShape::setGradient);
        t.add(QStringLiteral("GradientColor"), QStringLiteral("TColor"), &MarkShape::gradientColor,
              &MarkShape::setGradientColor);
        t.add(QStringLiteral("Pen"), QStringLiteral("TPen"), &MarkShape::pen, &MarkShape::setPen);
        t.add(QStringLiteral("Brush"), QStringLiteral("TBrush"), &MarkShape::brush, &MarkShape::setBrush);
        return t;
    }();
    return table;
}

} // namespace platform
