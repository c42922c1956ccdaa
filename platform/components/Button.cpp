/*
 * Wraps a QPushButton as a Control and gives it the behaviour of a dialog button. The widget's
 * clicked signal and the dialog keys both end in click(), which sets the form's modal result and
 * then raises OnClick. For a key, pressDialogKey searches the form's control tree for the default
 * or the cancel button.
 */
#include "platform/components/Button.h"

#include "platform/components/Form.h"
#include "platform/components/VirtualKeys.h"

#include <QPushButton>

namespace platform {

Button::Button(Component* owner) : Control(owner, new QPushButton) {
    widget()->resize(75, 25);
    // Return on a focused button clicks it, as on any button of a dialog.
    button()->setAutoDefault(true);
    // Naming this as the context drops the connection when the Button is destroyed.
    connect(button(), &QPushButton::clicked, this, [this] { click(); });
}

QPushButton* Button::button() const {
    return static_cast<QPushButton*>(widget());
}

QString Button::caption() const {
    return widget() ? button()->text() : QString();
}

void Button::setCaption(const QString& c) {
    if (widget())
        button()->setText(c);
}

void Button::setDefault(bool on) {
    m_default = on;
    if (widget())
        button()->setDefault(on);
}

void Button::click() {
    // Turns null if setting the modal result destroys this button; OnClick is then skipped.
    QPointer<Button> guard(this);
    Form* form = parentForm();
    if (!form)
        form = qobject_cast<Form*>(owner());
    // Set before OnClick runs, so the handler has the last word on the form's modal result.
    if (form)
        form->setModalResult(m_modalResult);
    if (guard)
        OnClick(this);
}

namespace {
Button* findDialogButton(const Control* parent, bool wantDefault) {
    // The search goes depth first in the order of controls(), so a match inside an earlier
    // container wins over a later button one level up. Hidden and disabled buttons are passed
    // over.
    for (Control* c : parent->controls()) {
        if (auto* b = qobject_cast<Button*>(c)) {
            if ((wantDefault ? b->isDefault() : b->cancel()) && b->showing() && b->widget()->isEnabled())
                return b;
        }
        if (Button* inner = findDialogButton(c, wantDefault))
            return inner;
    }
    return nullptr;
}
} // namespace

bool pressDialogKey(Control* from, int key) {
    if (key != VK_RETURN && key != VK_ESCAPE)
        return false;
    Form* form = from ? from->parentForm() : nullptr;
    if (!form)
        return false;
    // Return looks for the default button and Escape for the cancel one. Without a match the
    // answer is false, which tells the caller that the key was not used.
    Button* b = findDialogButton(form, key == VK_RETURN);
    if (!b)
        return false;
    // The handler may close or free the form, so neither the button nor the form is touched after
    // this.
    b->click();
    return true;
}

const PropertyTable& Button::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TButton"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &Button::caption, &Button::setCaption);
        t.add(QStringLiteral("ModalResult"), QStringLiteral("TModalResult"), &Button::modalResult,
              &Button::setModalResult);
        t.add(QStringLiteral("Default"), QStringLiteral("Boolean"), &Button::isDefault, &Button::setDefault);
        t.add(QStringLiteral("Cancel"), QStringLiteral("Boolean"), &Button::cancel, &Button::setCancel);
        return t;
    }();
    return table;
}

} // namespace platform
