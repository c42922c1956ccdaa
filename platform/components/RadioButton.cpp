/*
 * Wraps a QRadioButton and reports its checking through OnClick. User clicks and setChecked both
 * end in Qt's toggled signal, so the event has a single source. Without a widget the getters
 * return an empty caption or false.
 */
#include "platform/components/RadioButton.h"

#include "platform/components/PropertyHelpers.h"

#include <QRadioButton>

namespace platform {

RadioButton::RadioButton(Component* owner) : Control(owner, new QRadioButton) {
    widget()->resize(113, 17);
    // The toggled signal also comes when a button loses its check to a neighbour; the test keeps
    // OnClick silent then.
    connect(radio(), &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            OnClick(this);
    });
}

QRadioButton* RadioButton::radio() const {
    return static_cast<QRadioButton*>(widget());
}

QString RadioButton::caption() const {
    return widget() ? radio()->text() : QString();
}

void RadioButton::setCaption(const QString& c) {
    if (widget())
        radio()->setText(c);
}

bool RadioButton::checked() const {
    return widget() && radio()->isChecked();
}

void RadioButton::setChecked(bool on) {
    if (!widget() || on == checked())
        return;
    if (on) {
        radio()->setChecked(true);
        return;
    }
    // An exclusive button cannot be unchecked directly; the program may still leave none checked.
    radio()->setAutoExclusive(false);
    radio()->setChecked(false);
    // Exclusivity must come back on, or checking this button later would no longer uncheck its
    // neighbours.
    radio()->setAutoExclusive(true);
}

void RadioButton::setAlignment(Alignment a) {
    // Any value other than taLeftJustify counts as taRightJustify. The layout direction does the
    // work: right to left puts the caption on the left of the circle.
    m_alignment = a == taLeftJustify ? taLeftJustify : taRightJustify;
    if (widget())
        widget()->setLayoutDirection(m_alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

const PropertyTable& RadioButton::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TRadioButton"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &RadioButton::caption,
              &RadioButton::setCaption);
        t.add(QStringLiteral("Checked"), QStringLiteral("Boolean"), &RadioButton::checked,
              &RadioButton::setChecked);
        addEnum(t, QStringLiteral("Alignment"), QStringLiteral("TLeftRight"), &RadioButton::alignment,
                &RadioButton::setAlignment, alignmentNames());
        return t;
    }();
    return table;
}

} // namespace platform
