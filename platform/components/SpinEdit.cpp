/*
 * A number field in which the text of the line edit is the real state: value() parses it on each
 * call and setValue writes it back as text. Limits are applied both to the spin box, through
 * applyRange, and to values read or written here, through checkValue. Every text change passes
 * through the virtual textChanged to notifyChange.
 */
#include "platform/components/SpinEdit.h"

#include <QLineEdit>
#include <QSpinBox>

#include <climits>

namespace platform {

namespace {
// QSpinBox keeps lineEdit() protected; the using line makes it public for SpinEdit. The casts to
// SpinWidget rely on the constructor creating this class.
class SpinWidget : public QSpinBox {
public:
    using QSpinBox::lineEdit;
};
} // namespace

SpinEdit::SpinEdit(Component* owner) : Control(owner, new SpinWidget) {
    widget()->resize(121, 22);
    setColor(clWindow);
    spinBox()->setKeyboardTracking(true);
    // Needed even with no limits set, because a new QSpinBox only allows 0 to 99.
    applyRange();
    // The lambda makes a virtual call, so a subclass's textChanged runs too.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { textChanged(); });
}

QSpinBox* SpinEdit::spinBox() const {
    return static_cast<QSpinBox*>(widget());
}

QLineEdit* SpinEdit::lineEdit() const {
    return static_cast<SpinWidget*>(widget())->lineEdit();
}

void SpinEdit::textChanged() {
    notifyChange();
}

int SpinEdit::checkValue(int v) const {
    if (m_min == 0 && m_max == 0)
        return v;
    // qBound needs its lower limit no greater than the upper. With MinValue 10 and MaxValue 5 the
    // range becomes 10 to 10, so every value gives 10.
    return qBound(m_min, v, qMax(m_min, m_max));
}

void SpinEdit::applyRange() {
    if (!widget())
        return;
    const bool unlimited = m_min == 0 && m_max == 0;
    // Follows the same rule as checkValue; the two must change together, or the arrows and Value
    // would disagree on the limits.
    spinBox()->setRange(unlimited ? INT_MIN : m_min, unlimited ? INT_MAX : qMax(m_min, m_max));
}

int SpinEdit::value() const {
    bool ok = false;
    const int v = text().trimmed().toInt(&ok);
    // With limits 5 to 20, "abc" gives 5, " 12 " gives 12 and "90" gives 20. The text itself is
    // not corrected.
    return checkValue(ok ? v : m_min);
}

void SpinEdit::setValue(int v) {
    setText(QString::number(checkValue(v)));
}

void SpinEdit::setMinValue(int v) {
    if (v == m_min)
        return;
    m_min = v;
    applyRange();
}

void SpinEdit::setMaxValue(int v) {
    if (v == m_max)
        return;
    m_max = v;
    applyRange();
}

void SpinEdit::setIncrement(int v) {
    m_increment = v;
    if (widget())
        spinBox()->setSingleStep(v);
}

QString SpinEdit::text() const {
    // Without a widget the text is empty, so value() falls back to MinValue.
    return widget() ? lineEdit()->text() : QString();
}

void SpinEdit::setText(const QString& text) {
    // The text is set as given, as a program may put anything there; Value still reads a number.
    if (widget() && text != lineEdit()->text())
        lineEdit()->setText(text);
}

bool SpinEdit::readOnly() const {
    return widget() && spinBox()->isReadOnly();
}

void SpinEdit::setReadOnly(bool on) {
    if (widget())
        spinBox()->setReadOnly(on);
}

const PropertyTable& SpinEdit::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TSpinEdit"), &Control::staticProperties());
        t.add(QStringLiteral("Value"), QStringLiteral("LongInt"), &SpinEdit::value, &SpinEdit::setValue);
        t.add(QStringLiteral("MinValue"), QStringLiteral("LongInt"), &SpinEdit::minValue,
              &SpinEdit::setMinValue);
        t.add(QStringLiteral("MaxValue"), QStringLiteral("LongInt"), &SpinEdit::maxValue,
              &SpinEdit::setMaxValue);
        t.add(QStringLiteral("Increment"), QStringLiteral("LongInt"), &SpinEdit::increment,
              &SpinEdit::setIncrement);
        t.add(QStringLiteral("Text"), QStringLiteral("TCaption"), &SpinEdit::text, &SpinEdit::setText);
        t.add(QStringLiteral("ReadOnly"), QStringLiteral("Boolean"), &SpinEdit::readOnly,
              &SpinEdit::setReadOnly);
        t.addEvent(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), &Control::OnChange);
        return t;
    }();
    return table;
}

} // namespace platform
