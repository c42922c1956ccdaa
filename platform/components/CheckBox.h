#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

class QCheckBox;

namespace platform {

// A check box. OnClick fires whenever the state really changes, by a click, the space key or a
// program setting Checked or State, as the forms expect of the platform's check box.
// A click goes unchecked -> checked -> unchecked, or unchecked -> grayed -> checked with AllowGrayed.
class CheckBox : public Control {
    Q_OBJECT
public:
    explicit CheckBox(Component* owner);

    QString caption() const;
    void setCaption(const QString& c);
    QString text() const override { return caption(); }
    void setText(const QString& t) override { setCaption(t); }

    bool checked() const { return state() == cbChecked; }
    void setChecked(bool on) { setState(on ? cbChecked : cbUnchecked); }
    CheckBoxState state() const;
    void setState(CheckBoxState s);
    bool allowGrayed() const { return m_allowGrayed; }
    void setAllowGrayed(bool on);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment a); // taRightJustify: caption right of the box

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QCheckBox* box() const;

    bool m_allowGrayed = false;
    Alignment m_alignment = taRightJustify;
};

} // namespace platform
