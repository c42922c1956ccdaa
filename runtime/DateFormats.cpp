/*
 * Converts between dates, day numbers held as doubles and "YYYYMMDD" texts, and formats day
 * numbers in a chosen field order. DateToDayNumber and DayNumberToDate are the two directions all
 * other conversions go through. A day number of 0 stands for "no date": parsing returns it for bad
 * text, and the formatters turn it into an empty text.
 */
#include "runtime/DateFormats.h"

#include <algorithm>
#include <cmath>

namespace runtime {

namespace {

// Day 0 of the count, so 1 January 1900 is day 2.
const QDate DayZero(1899, 12, 30);

// Only eight ASCII digits are a "YYYYMMDD" date: a reading that took blanks or signs ("2004031 ",
// "2004+3+1") would turn a malformed text into some other date.
bool isEightDigits(const QString& text) {
    return text.size() == 8 &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QDate dateOf(const QString& ymd) {
    // The slices rely on isEightDigits having passed; an impossible day such as "20230230" yields
    // an invalid QDate.
    return QDate(ymd.left(4).toInt(), ymd.mid(4, 2).toInt(), ymd.mid(6, 2).toInt());
}

QString sep(const QString& separator) {
    // Only the first character counts: "--" separates like "-".
    return separator.isEmpty() ? QString() : QString(separator[0]);
}

QString fmt(const char* pattern, int a, const QString& s1, int b, const QString& s2 = {}, int c = 0) {
    // asprintf reads %s as UTF-8. The named arrays keep the bytes alive during the call; patterns
    // with fewer fields ignore the surplus arguments.
    const QByteArray x = s1.toUtf8();
    const QByteArray y = s2.toUtf8();
    return QString::asprintf(pattern, a, x.constData(), b, y.constData(), c);
}

} // namespace

double DateToDayNumber(const QDate& date) {
    return date.isValid() ? double(DayZero.daysTo(date)) : 0.0;
}

QDate DayNumberToDate(double dayNumber) {
    // A fraction is the time of day and is dropped. Floor also rounds negatives down: -1.25
    // becomes day -2, where a plain cast would give -1.
    return DayZero.addDays(qint64(std::floor(dayNumber)));
}

QString FormatDateByOrder(int order, const QString& separator, double date) {
    // The range check keeps unknown orders out of the default branch below.
    if (date == 0 || order < dt_YYYYMMDD || order > dt_YYYMMDD)
        return QString();
    const QDate d = DayNumberToDate(date);
    const QString s = sep(separator);
    switch (order) {
    case dt_YYYYMMDD:
        return fmt("%.4d%s%.2d%s%.2d", d.year(), s, d.month(), s, d.day());
    case dt_MMDDYYYY:
        return fmt("%.2d%s%.2d%s%.4d", d.month(), s, d.day(), s, d.year());
    case dt_DDMMYYYY:
        return fmt("%.2d%s%.2d%s%.4d", d.day(), s, d.month(), s, d.year());
    case dt_YYMMDD:
        // Years count from 1911, so 2024 is 113. The precision is a minimum width: 2005 gives "94"
        // here and "094" in the default branch, and 113 keeps its three digits.
        return fmt("%.2d%s%.2d%s%.2d", d.year() - 1911, s, d.month(), s, d.day());
    default:
        return fmt("%.3d%s%.2d%s%.2d", d.year() - 1911, s, d.month(), s, d.day());
    }
}

QString FormatYearMonthByOrder(int order, const QString& separator, double date) {
    if (date == 0 || order < dt_YYYYMMDD || order > dt_YYYMMDD)
        return QString();
    const QDate d = DayNumberToDate(date);
    const QString s = sep(separator);
    switch (order) {
    case dt_YYYYMMDD:
        return fmt("%.4d%s%.2d", d.year(), s, d.month());
    // Without the day, these two orders look the same.
    case dt_MMDDYYYY:
    case dt_DDMMYYYY:
        return fmt("%.2d%s%.4d", d.month(), s, d.year());
    case dt_YYMMDD:
        return fmt("%.2d%s%.2d", d.year() - 1911, s, d.month());
    default:
        return fmt("%.3d%s%.2d", d.year() - 1911, s, d.month());
    }
}

double YmdToDate(const QString& text) {
    // "20240229" gives 45351, while "20230229" passes this test but fails as a date and gives 0.
    if (!isEightDigits(text))
        return 0;
    const QDate date = dateOf(text);
    return date.isValid() && date.year() > 0 ? DateToDayNumber(date) : 0;
}

bool IsValidYmd(const QString& text) {
    // An empty text is an allowed "no date". YmdToDate returns 0 for it and for malformed text
    // alike, so this check is what separates the two.
    if (text.isEmpty())
        return true;
    if (!isEightDigits(text))
        return false;
    const QDate date = dateOf(text);
    return date.isValid() && date.year() > 0;
}

} // namespace runtime
