#include "runtime/DateFormats.h"

#include <cmath>

namespace runtime {

namespace {

const QDate DayZero(1899, 12, 30);

// Each part is read as an integer, or 0 when it is not one.
int part(const QString& text, int from, int length) {
    bool ok = false;
    const int v = text.mid(from, length).toInt(&ok);
    return ok ? v : 0;
}

QString sep(const QString& separator) {
    return separator.isEmpty() ? QString() : QString(separator[0]);
}

QString fmt(const char* pattern, int a, const QString& s1, int b, const QString& s2 = {}, int c = 0) {
    const QByteArray x = s1.toUtf8();
    const QByteArray y = s2.toUtf8();
    return QString::asprintf(pattern, a, x.constData(), b, y.constData(), c);
}

} // namespace

double DateToDayNumber(const QDate& date) {
    return date.isValid() ? double(DayZero.daysTo(date)) : 0.0;
}

QDate DayNumberToDate(double dayNumber) {
    return DayZero.addDays(qint64(std::floor(dayNumber)));
}

QString FormatDateByOrder(int order, const QString& separator, double date) {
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
    if (text.size() != 8)
        return 0;
    const int y = part(text, 0, 4);
    const int m = part(text, 4, 2);
    const int d = part(text, 6, 2);
    if (y == 0 || m == 0 || d == 0)
        return 0;
    const QDate date(y, m, d);
    return date.isValid() ? DateToDayNumber(date) : 0;
}

bool IsValidYmd(const QString& text) {
    if (text.isEmpty())
        return true;
    // Only a full "YYYYMMDD" is a date: a shorter or longer text would pass here yet convert to no date.
    if (text.size() != 8)
        return false;
    const int y = part(text, 0, 4);
    const int m = part(text, 4, 2);
    const int d = part(text, 6, 2);
    return y > 0 && QDate(y, m, d).isValid();
}

} // namespace runtime
