/*
 * Keeps a range, a position and a step in its own fields and mirrors the first two into a
 * QProgressBar. Changing the minimum, maximum or position first clamps the position, then calls
 * apply, which pushes the state to the widget. Both stepping methods go through setPosition, so
 * they obey the same limits.
 */
#include "platform/components/ProgressBar.h"

#include <QProgressBar>

namespace platform {

ProgressBar::ProgressBar(Component* owner) : Control(owner, new QProgressBar) {
    widget()->resize(150, 16);
    widget()->setFocusPolicy(Qt::NoFocus);
    bar()->setTextVisible(false);
    apply();
}

QProgressBar* ProgressBar::bar() const {
    return static_cast<QProgressBar*>(widget());
}

// QProgressBar ignores a value outside its range, so the range must be set before the value. A
// maximum below the minimum stays in its field, but the bar then gets a range from minimum to
// minimum.
void ProgressBar::apply() {
    if (!widget())
        return;
    bar()->setRange(m_min, qMax(m_min, m_max));
    bar()->setValue(m_position);
}

void ProgressBar::setMin(int v) {
    m_min = v;
    m_position = qMax(m_position, m_min);
    apply();
}

void ProgressBar::setMax(int v) {
    m_max = v;
    m_position = qMin(m_position, qMax(m_min, m_max));
    apply();
}

void ProgressBar::setPosition(int v) {
    v = qBound(m_min, v, qMax(m_min, m_max));
    if (v == m_position)
        return;
    m_position = v;
    apply();
}

void ProgressBar::stepIt() {
    // Past the end the bar starts over, as the platform's bar does.
    int next = m_position + m_step;
    // In 0 to 100 with step 10, position 95 gives 105, which becomes 0 + 5 = 5. A result of
    // exactly 100 is kept.
    if (next > m_max)
        next = m_min + (next - m_max);
    setPosition(next);
}

void ProgressBar::stepBy(int delta) {
    setPosition(m_position + delta);
}

const PropertyTable& ProgressBar::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TProgressBar"), &Control::staticProperties());
        t.add(QStringLiteral("Min"), QStringLiteral("Integer"), &ProgressBar::min, &ProgressBar::setMin);
        t.add(QStringLiteral("Max"), QStringLiteral("Integer"), &ProgressBar::max, &ProgressBar::setMax);
        t.add(QStringLiteral("Position"), QStringLiteral("Integer"), &ProgressBar::position,
              &ProgressBar::setPosition);
        t.add(QStringLiteral("Step"), QStringLiteral("Integer"), &ProgressBar::step, &ProgressBar::setStep);
        return t;
    }();
    return table;
}

} // namespace platform
