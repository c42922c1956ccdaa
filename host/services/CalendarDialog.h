#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;

namespace host {

// The date picker's window: a month calendar and the chosen date written out, in
// Republic-of-China years (Gregorian less 1911) when asked for.
class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    CalendarDialog(const QDate& start, bool rocYears, QWidget* parent = nullptr);

    void setSelectedDate(const QDate& date);
    QDate selectedDate() const;
    bool rocYears() const { return m_roc; }
    QString dateText() const; // what the label shows: "093/03/15" or "2004/03/15"

private:
    void update();

    bool m_roc;
    QCalendarWidget* m_calendar;
    QLabel* m_label;
};

} // namespace host
