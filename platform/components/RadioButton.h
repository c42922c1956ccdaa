#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

class QRadioButton;

namespace platform {

// A radio button. Checking it unchecks the other radio buttons on the same parent; OnClick fires
// when it becomes checked, by the user or by program.
class RadioButton : public Control {
    Q_OBJECT
public:
    explicit RadioButton(Component* owner);

    QString caption() const;
    void setCaption(const QString& c);
    QString text() const override { return caption(); }
    void setText(const QString& t) override { setCaption(t); }

    bool checked() const;
    void setChecked(bool on);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment a);

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QRadioButton* radio() const;

    Alignment m_alignment = taRightJustify;
};

} // namespace platform
