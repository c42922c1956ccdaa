#pragma once

#include <QDate>
#include <QString>

namespace runtime {

// Date orders of the condition form and the selection panel's DateType.
enum TDateType {
    dt_NoneCare = 0,
    dt_YYYYMMDD = 1,
    dt_MMDDYYYY = 2,
    dt_DDMMYYYY = 3,
    dt_YYMMDD = 4,
    dt_YYYMMDD = 5
};

// Dates are day numbers: days from 30 December 1899 (the fraction, a time of day, is ignored here).
double DateToDayNumber(const QDate& date);
QDate DayNumberToDate(double dayNumber);

// The date in the given order with the first character of `separator` between the parts; orders 4
// and 5 count years of the Republic of China era (year - 1911). Date 0 or an order outside 1..5
// gives an empty text.
QString FormatDateByOrder(int order, const QString& separator, double date);
QString FormatYearMonthByOrder(int order, const QString& separator, double date);

// "YYYYMMDD" -> day number; 0 when the text is not eight digits or not a calendar date.
double YmdToDate(const QString& text);
// True for an empty text or eight digits "YYYYMMDD" naming a calendar date.
bool IsValidYmd(const QString& text);

} // namespace runtime
