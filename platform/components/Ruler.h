#pragma once

#include "platform/components/GraphicControl.h"

namespace platform {

enum RulerOrientation { roHorizontal = 0, roVertical = 1 };

// A measuring ruler along the top or the side of a page: a numbered big tick every unit, a middle
// tick at each half and small ticks between. UnitSize is the length of one unit in pixels; the tick
// lengths are percentages of the ruler's breadth. The caption names the unit at the far end.
class Ruler : public GraphicControl {
    Q_OBJECT
public:
    explicit Ruler(Component* owner);

    RulerOrientation orientation() const { return m_orientation; }
    void setOrientation(RulerOrientation o);
    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    QString text() const override { return caption(); }
    void setText(const QString& t) override { setCaption(t); }
    double unitSize() const { return m_unitSize; }
    void setUnitSize(double pixels);
    int divisions() const { return m_divisions; } // small steps in one unit
    void setDivisions(int n);
    int bigTick() const { return m_bigTick; }
    void setBigTick(int percent);
    int middleTick() const { return m_middleTick; }
    void setMiddleTick(int percent);
    int smallTick() const { return m_smallTick; }
    void setSmallTick(int percent);

    // Where the tick of step i (of divisions per unit) lies, in pixels from the ruler's start.
    int tickPosition(int step) const;
    void paint(QPainter& painter) const override;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    RulerOrientation m_orientation = roHorizontal;
    QString m_caption;
    double m_unitSize = 37.7953;
    int m_divisions = 10;
    int m_bigTick = 45;
    int m_middleTick = 35;
    int m_smallTick = 15;
};

} // namespace platform
