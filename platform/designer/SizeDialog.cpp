/*
 * Builds a dialog from two like groups, each a set of rule buttons with a number box, and reads
 * both back as one SizeChoice. The numeric value of SizeRule doubles as the button index in both
 * directions, so the captions must stay in the order of that enum.
 */
#include "platform/designer/SizeDialog.h"

#include "platform/designer/RadioGroupBox.h"

#include <QLayout>
#include <QRadioButton>
#include <QSpinBox>

namespace platform {

namespace {

RadioGroupBox* rules(const QString& title, SizeRule rule, int value, QSpinBox*& spin, QWidget* parent) {
    auto* box = new RadioGroupBox(title, title,
                                  {QStringLiteral("No change"), QStringLiteral("Shrink to smallest"),
                                   QStringLiteral("Grow to largest"), title + QLatin1Char(':')},
                                  int(rule), parent);
    spin = new QSpinBox(box);
    spin->setObjectName(title + QStringLiteral("Value"));
    spin->setRange(0, 9999);
    spin->setValue(value);
    box->layout()->addWidget(spin);
    // Typing a value means choosing it.
    QRadioButton* byValue = box->button(int(SizeRule::Value));
    // Connected after the initial value is set, so filling the box does not alter the rule passed
    // in.
    QObject::connect(spin, &QSpinBox::valueChanged, byValue, [byValue] { byValue->setChecked(true); });
    return box;
}

} // namespace

SizeDialog::SizeDialog(const SizeChoice& choice, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SizeDialog"));
    setWindowTitle(QStringLiteral("Size"));
    m_width = rules(QStringLiteral("Width"), choice.widthRule, choice.width, m_widthValue, this);
    m_height = rules(QStringLiteral("Height"), choice.heightRule, choice.height, m_heightValue, this);
    arrangeChoiceDialog(this, m_width, m_height);
}

// The numbers are returned whichever rule is checked; sizeBy uses them only under SizeRule::Value.
SizeChoice SizeDialog::choice() const {
    return SizeChoice{SizeRule(m_width->checkedIndex()), m_widthValue->value(),
                      SizeRule(m_height->checkedIndex()), m_heightValue->value()};
}

} // namespace platform
