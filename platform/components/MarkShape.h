#pragma once

#include "platform/components/GraphicControl.h"
#include "platform/components/MarkShapePainter.h"

namespace platform {

// The shape control of shipping marks: a shape by number (MarkShapeType), with a caption in the
// control's font, a pen, a brush, and a fill colour that may fade (gradient).
class MarkShape : public GraphicControl {
    Q_OBJECT
public:
    explicit MarkShape(Component* owner);

    int shapeType() const { return m_look.shapeType; }
    void setShapeType(int type);
    QString caption() const { return m_look.caption; }
    void setCaption(const QString& c);
    QString text() const override { return caption(); }
    void setText(const QString& t) override { setCaption(t); }
    bool centerCaption() const { return m_look.centerCaption; }
    void setCenterCaption(bool on);
    bool filled() const { return m_look.filled; }
    void setFilled(bool on);
    bool gradient() const { return m_look.gradient; }
    void setGradient(bool on);
    TColor gradientColor() const { return m_look.gradientColor; }
    void setGradientColor(TColor c);
    Pen pen() const { return m_look.pen; }
    void setPen(const Pen& p);
    Brush brush() const { return m_look.brush; }
    void setBrush(const Brush& b);

    MarkShapeLook look() const;
    void paint(QPainter& painter) const override;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    void fontChanged() override;

private:
    MarkShapeLook m_look;
};

} // namespace platform
