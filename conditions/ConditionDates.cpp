#include "conditions/ConditionDates.h"

#include "runtime/DateOrder.h"

namespace conditions {

namespace {

// Year digits of a kind; 0 for a kind without a year part.
int yearDigits(int kind) {
    switch (kind) {
    case 1:
    case 2:
    case 3:
        return 4;
    case 4:
        return 2;
    case 5:
        return 3;
    default:
        return 0;
    }
}

// Joins the year, month and day pieces in the kind's display order.
QString inOrder(int kind, const QString& y, const QString& m, const QString& d, const QString& s) {
    switch (kind) {
    case 2:
        return m + s + d + s + y;
    case 3:
        return d + s + m + s + y;
    default:
        return y + s + m + s + d;
    }
}

} // namespace

QString DateMaskFor(int kind, const QString& separator) {
    const QString year(yearDigits(kind), QLatin1Char('9'));
    return inOrder(kind, year, QStringLiteral("99"), QStringLiteral("99"), separator) +
           QStringLiteral(";1; ");
}

QString BlankDateFor(int kind, const QString& separator) {
    const QString year(yearDigits(kind), QLatin1Char(' '));
    return inOrder(kind, year, QStringLiteral("  "), QStringLiteral("  "), separator);
}

QString NormalizeDateText(const QString& text, int kind, const QString& separator) {
    const QString s = text.trimmed();
    if (s.isEmpty() || s == BlankDateFor(kind, separator).trimmed())
        return QString();
    if (separator.isEmpty())
        return s;
    runtime::DateParts d;
    // Parts that are no numbers come back as typed, whatever the kind; an unknown kind gives no date.
    const bool known = kind >= 1 && kind <= 5;
    if (!runtime::ReadDateByOrder(s, known ? kind : 1, separator, &d))
        return s;
    if (!known)
        return QString();
    return QString::asprintf("%.4d%.2d%.2d", d.year, d.month, d.day); // "YYYYMMDD" before the year 1000 too
}

} // namespace conditions
