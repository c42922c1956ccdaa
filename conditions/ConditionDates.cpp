#include "conditions/ConditionDates.h"

#include <QStringList>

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

// A whole non-negative number, or -1.
int partValue(const QString& part) {
    const QString t = part.trimmed();
    if (t.isEmpty())
        return -1;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return -1;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : -1;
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
    const QStringList pieces = s.split(separator);
    int p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = i < pieces.size() ? partValue(pieces[i]) : -1;
        if (p[i] < 0)
            return s;
    }
    int y, m, d;
    switch (kind) {
    case 1:
        y = p[0];
        m = p[1];
        d = p[2];
        break;
    case 2:
        y = p[2];
        m = p[0];
        d = p[1];
        break;
    case 3:
        y = p[2];
        m = p[1];
        d = p[0];
        break;
    case 4:
    case 5:
        y = p[0] + 1911;
        m = p[1];
        d = p[2];
        break;
    default:
        return QString();
    }
    return QString::asprintf("%d%.2d%.2d", y, m, d);
}

} // namespace conditions
