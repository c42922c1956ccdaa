#pragma once

#include "platform/components/Control.h"

class QPushButton;

namespace platform {

// A push button. A click sets the parent form's modal result to ModalResult (before OnClick
// runs, so the handler can put mrNone back to keep the form open). Return clicks the form's
// Default button, Escape its Cancel button.
class Button : public Control {
    Q_OBJECT
public:
    explicit Button(Component* owner);

    QString caption() const;
    void setCaption(const QString& c);
    QString text() const override { return caption(); }
    void setText(const QString& t) override { setCaption(t); }

    int modalResult() const { return m_modalResult; }
    void setModalResult(int r) { m_modalResult = r; }
    bool isDefault() const { return m_default; }
    void setDefault(bool on);
    bool cancel() const { return m_cancel; }
    void setCancel(bool on) { m_cancel = on; }

    void click() override;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QPushButton* button() const;

    int m_modalResult = 0;
    bool m_default = false;
    bool m_cancel = false;
};

// Return (VK_RETURN) clicks the default button, Escape (VK_ESCAPE) the cancel button of the
// form the control is on, when that button is showing and enabled. True when a button took it.
bool pressDialogKey(Control* from, int key);

} // namespace platform
