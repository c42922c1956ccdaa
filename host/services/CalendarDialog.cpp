/*
 * Shows a month calendar with the chosen date written below it. A change of selection runs
 * update(), which rewrites the label from dateText(); OK, or activating a day, accepts the dialog,
 * and the caller then reads the date.
 */
#include "host/services/CalendarDialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace host {

CalendarDialog::CalendarDialog(const QDate& start, bool rocYears, QWidget* parent)
    : QDialog(parent), m_roc(rocYears) {
    setWindowTitle(QStringLiteral("日期快手"));
    setObjectName(QStringLiteral("CalendarDialog"));
    auto* layout = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calDate"));
    m_calendar->setGridVisible(true);
    // The years a ROC calendar can write with three digits.
    m_calendar->setDateRange(QDate(1912, 1, 1), QDate(2910, 12, 31));
    // An invalid start date falls back to today.
    m_calendar->setSelectedDate(start.isValid() ? start : QDate::currentDate());
    layout->addWidget(m_calendar);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // Connected after m_label exists, because update() writes to it. The selection made above
    // therefore went unheard, and the direct call below fills in the first text.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] { update(); });
    update();
}

void CalendarDialog::setSelectedDate(const QDate& date) {
    m_calendar->setSelectedDate(date);
    update();
}

QDate CalendarDialog::selectedDate() const {
    return m_calendar->selectedDate();
}

QString CalendarDialog::dateText() const {
    const QDate d = selectedDate();
    if (!m_roc)
        return d.toString(QStringLiteral("yyyy/MM/dd"));
    // Year 2004 less 1911 is 93, padded to "093"; the fixed widths keep the text at nine
    // characters over the calendar's range.
    return QStringLiteral("%1/%2/%3")
        .arg(d.year() - 1911, 3, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// Hides QWidget::update(): a plain update() in this class rewrites the label and does not itself
// request a repaint.
void CalendarDialog::update() {
    m_label->setText((m_roc ? QStringLiteral("民國 ") : QStringLiteral("西元 ")) + dateText());
}

} // namespace host
