/*
 * Declares a graphic control whose look is a shape kind, a pen and a brush, each read by value and
 * changed through a setter that can trigger a repaint.
 */
#pragma once

#include "platform/components/GraphicControl.h"
#include "platform/components/MarkShapePainter.h"

namespace platform {

// The numbers double as positions in shapeKindNames(), so they must run from 0 without gaps.
enum ShapeKind {
    stRectangle = 0,
    stSquare = 1,
    stRoundRect = 2,
    stRoundSquare = 3,
    stEllipse = 4,
    stCircle = 5
};
const QStringList& shapeKindNames();

// A plain shape drawn with a pen and a brush.
class Shape : public GraphicControl {
    Q_OBJECT
public:
    explicit Shape(Component* owner);

    ShapeKind shape() const { return m_shape; }
    void setShape(ShapeKind s);
    Pen pen() const { return m_pen; }
    void setPen(const Pen& p);
    Brush brush() const { return m_brush; }
    void setBrush(const Brush& b);

    void paint(QPainter& painter) const override;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    ShapeKind m_shape = stRectangle;
    Pen m_pen;
    Brush m_brush;
};

} // namespace platform
