/*
 * Turns a typed date into year, month and day: the text is cut at the separator, each of the first
 * three pieces must pass partValue, and the kind decides which piece is which.
 */
#include "runtime/DateOrder.h"

#include <QStringList>

namespace runtime {

namespace {

// A whole non-negative number of ASCII digits, or -1.
int partValue(const QString& part) {
    const QString t = part.trimmed();
    // Nine digits at most keep the value within int, so toInt cannot overflow.
    if (t.isEmpty() || t.size() > 9)
        return -1;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return t.toInt();
}

} // namespace

bool ReadDateByOrder(const QString& text, int kind, const QString& separator, DateParts* date) {
    if (separator.isEmpty() || kind < 1 || kind > 5)
        return false;
    const QStringList pieces = text.split(separator);
    if (pieces.size() < 3)
        return false;
    int p[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = partValue(pieces[i]);
        if (p[i] < 0)
            return false;
    }
    switch (kind) {
    case 2:
        *date = {p[2], p[0], p[1]};
        break;
    case 3:
        *date = {p[2], p[1], p[0]};
        break;
    // Year 113 becomes 113 + 1911 = 2024.
    case 4:
    case 5:
        *date = {p[0] + 1911, p[1], p[2]};
        break;
    default:
        *date = {p[0], p[1], p[2]};
        break;
    }
    return true;
}

} // namespace runtime
