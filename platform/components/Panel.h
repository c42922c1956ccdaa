#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

namespace platform {

class PanelWidget;

// A plain container with an outer and an inner bevel and a caption drawn in its middle.
// Aligned children fill the area inside border and bevels.
class Panel : public Control {
    Q_OBJECT
public:
    explicit Panel(Component* owner);

    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    QString text() const override { return m_caption; }
    void setText(const QString& t) override { setCaption(t); }

    PanelBevel bevelInner() const { return m_bevelInner; }
    void setBevelInner(PanelBevel b);
    PanelBevel bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(PanelBevel b);
    int bevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int w);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int w);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment a);
    // Pixels taken on each side by border and bevels.
    int frameWidth() const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    friend class PanelWidget;
    void updateFrame();

    QString m_caption;
    PanelBevel m_bevelInner = bvNone;
    PanelBevel m_bevelOuter = bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    Alignment m_alignment = taCenter;
};

} // namespace platform
