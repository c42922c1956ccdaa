/*
 * Ties a picture button to another control and asks that control's form for a lookup when pressed.
 * A press moves the focus to the control first and sends the request only if the focus arrived
 * there; ownerFormOf finds the form that receives it. The setters for the control, the gap and the
 * automatic alignment each end in align, which places the button from the control's present
 * position.
 */
#include "controls/F2Button.h"

#include "platform/components/Form.h"
#include "platform/components/MessageDialog.h"

#include <QToolButton>

namespace controls {

QString duplicateF2ButtonText() {
    return QStringLiteral("不能同時有兩個 F2Button 指到同一個 Edit.");
}

platform::Form* ownerFormOf(platform::Control* c) {
    if (!c)
        return nullptr;
    // The walk starts at the owner, so a form passed in is not found as its own form here. The
    // nearest form up the chain wins.
    for (platform::Component* o = c->owner(); o; o = o->owner()) {
        if (auto* f = qobject_cast<platform::Form*>(o))
            return f;
    }
    return c->parentForm();
}

bool sendLookupRequest(platform::Control* target) {
    platform::Form* form = ownerFormOf(target);
    if (!form)
        return false;
    // The control travels as an integer in the long parameter. The true returned below says that a
    // form was found, not that a lookup window opened.
    form->sendMessage(WM_LOOKUPREQUEST, 0, reinterpret_cast<qintptr>(target));
    return true;
}

TF2Button::TF2Button(platform::Component* owner) : TGSpeedButton(owner) {
    setGlyphIndex(8);
    // Connected after the speed button's own handling, so OnClick runs first.
    connect(static_cast<QToolButton*>(widget()), &QToolButton::clicked, this, [this] { clicked(); });
}

void TF2Button::clicked() {
    // The QPointer becomes null when the control is deleted, so a press after that ends here.
    platform::Control* c = m_f2Control;
    if (!c || !c->enabled())
        return;
    if (c->canFocus())
        c->setFocus();
    // Asked again after setFocus, since the focus may have been refused or moved on.
    if (c->focused())
        sendLookupRequest(c);
}

void TF2Button::setAutoAlign(bool on) {
    m_autoAlign = on;
    align();
}

void TF2Button::setGap(int pixels) {
    // Limited before the cast: 300 becomes 255, where the cast alone would wrap it to 44.
    m_gap = quint8(qBound(0, pixels, 255));
    align();
}

// Takes the control unless a button on the same parent already has it. Another button holding it
// brings up the message and leaves this button's binding as it was; finding this button itself
// ends quietly. Null skips the search and clears the binding.
void TF2Button::setF2Control(platform::Control* c) {
    if (c) {
        QList<platform::Component*> near;
        if (platform::Control* p = parentControl()) {
            near = p->components();
            // Controls that sit on the parent but are not among its components are searched too,
            // without listing one twice.
            for (platform::Control* child : p->controls())
                if (!near.contains(child))
                    near.append(child);
        }
        for (platform::Component* other : near) {
            auto* button = qobject_cast<TF2Button*>(other);
            if (!button || button->m_f2Control != c)
                continue;
            if (button != this)
                platform::messageDialog(duplicateF2ButtonText(), platform::mtError, platform::mbOK);
            return;
        }
    }
    m_f2Control = c;
    align();
}

void TF2Button::align() {
    if (!m_f2Control || !m_autoAlign)
        return;
    const int h = m_f2Control->height();
    // The button is a square as high as the control: one at left 10, 100 wide and 20 high, with a
    // gap of 2, puts it at left 112, 20 by 20. Call align again after moving the control.
    setBounds(m_f2Control->left() + m_f2Control->width() + m_gap, m_f2Control->top(), h, h);
}

const platform::PropertyTable& TF2Button::staticProperties() {
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(QStringLiteral("TF2Button"), &TGSpeedButton::staticProperties());
        t.add(QStringLiteral("AutoAlign"), QStringLiteral("Boolean"), &TF2Button::autoAlign,
              &TF2Button::setAutoAlign);
        t.addObject(QStringLiteral("F2Control"), QStringLiteral("TWinControl"), &TF2Button::f2Control,
                    &TF2Button::setF2Control);
        t.add(QStringLiteral("Gap"), QStringLiteral("Byte"), &TF2Button::gap, &TF2Button::setGap);
        return t;
    }();
    return table;
}

} // namespace controls
