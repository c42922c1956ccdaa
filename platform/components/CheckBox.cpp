/*
 * Wraps a QCheckBox as a platform control, mapping Qt's three check states to CheckBoxState and
 * back. Both Checked and State end up in setState, and every real change comes back through Qt's
 * stateChanged signal, which is the one place here that fires OnClick. The state lives in the
 * widget, so the accessors fall back to an empty caption or cbUnchecked when there is none.
 */
#include "platform/components/CheckBox.h"

#include "platform/components/PropertyHelpers.h"

#include <QCheckBox>

namespace platform {

CheckBox::CheckBox(Component* owner) : Control(owner, new QCheckBox) {
    widget()->resize(97, 17);
    connect(box(), &QCheckBox::stateChanged, this, [this] { OnClick(this); });
}

QCheckBox* CheckBox::box() const {
    return static_cast<QCheckBox*>(widget());
}

QString CheckBox::caption() const {
    return widget() ? box()->text() : QString();
}

void CheckBox::setCaption(const QString& c) {
    if (widget())
        box()->setText(c);
}

CheckBoxState CheckBox::state() const {
    if (!widget())
        return cbUnchecked;
    switch (box()->checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

// Setting the present state again is dropped here, so it raises no OnClick.
void CheckBox::setState(CheckBoxState s) {
    if (!widget() || s == state())
        return;
    // A program may set grayed even when a click could not reach it.
    if (s == cbGrayed)
        box()->setTristate(true);
    box()->setCheckState(s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    // With AllowGrayed off, leaving grayed also takes the box out of tristate, otherwise later
    // clicks could reach grayed again.
    if (s != cbGrayed && !m_allowGrayed)
        box()->setTristate(false);
}

void CheckBox::setAllowGrayed(bool on) {
    m_allowGrayed = on;
    // Turning AllowGrayed off while the box is grayed leaves tristate on, and setState ends it
    // when a program sets another state.
    if (widget() && (on || state() != cbGrayed))
        box()->setTristate(on);
}

void CheckBox::setAlignment(Alignment a) {
    m_alignment = a == taLeftJustify ? taLeftJustify : taRightJustify;
    // A right-to-left layout is what puts the caption left of the box.
    if (widget())
        widget()->setLayoutDirection(m_alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

const PropertyTable& CheckBox::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TCheckBox"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &CheckBox::caption,
              &CheckBox::setCaption);
        t.add(QStringLiteral("Checked"), QStringLiteral("Boolean"), &CheckBox::checked,
              &CheckBox::setChecked);
        addEnum(t, QStringLiteral("State"), QStringLiteral("TCheckBoxState"), &CheckBox::state,
                &CheckBox::setState, checkBoxStateNames());
        t.add(QStringLiteral("AllowGrayed"), QStringLiteral("Boolean"), &CheckBox::allowGrayed,
              &CheckBox::setAllowGrayed);
        addEnum(t, QStringLiteral("Alignment"), QStringLiteral("TLeftRight"), &CheckBox::alignment,
                &CheckBox::setAlignment, alignmentNames());
        return t;
    }();
    return table;
}

} // namespace platform
