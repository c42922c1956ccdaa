/*
 * Decides whether the two bounds of a range stand in the wrong order. boundsNeedExchange picks the
 * comparison by value type: integers and floats are parsed, dates become day numbers through
 * readBoundAsDate, strings and times are compared as text. For dates, strings and times,
 * blank-mask or discard text in either bound rules the exchange out. Nothing here alters the
 * bounds; swapping them is left to the caller.
 */
#include "controls/SelectBounds.h"

#include "runtime/DateOrder.h"

#include <QDate>

namespace controls {

using namespace runtime;

double readBoundAsDate(const QString& text, const QString& sign, TDateType order, const QString& blankText) {
    QString s = text.trimmed();
    if (s.isEmpty() || s == blankText.trimmed() || sign.isEmpty())
        return 0;
    // Day 01 goes where the order puts the day: 2024/05 becomes 2024/05/01, while 05/2024 becomes
    // 05/01/2024 with the month first, or 01/05/2024 with the day first. The month-first case
    // takes the month as exactly two characters.
    if (s.count(sign) == 1) {
        switch (order) {
        case dt_YYYYMMDD:
        case dt_YYMMDD:
        case dt_YYYMMDD:
            s = s + sign + QStringLiteral("01");
            break;
        case dt_MMDDYYYY:
            s = s.left(2) + sign + QStringLiteral("01") + s.mid(2);
            break;
        case dt_DDMMYYYY:
            s = QStringLiteral("01") + sign + s;
            break;
        default:
            return 0;
        }
    }
    DateParts d;
    if (s.count(sign) != 2 || !ReadDateByOrder(s, order, sign, &d))
        return 0;
    const QDate date(d.year, d.month, d.day);
    return date.isValid() ? DateToDayNumber(date) : 0;
}

namespace {
// The blank text is tried trimmed and as it stands, because the caller leaves some bounds
// untrimmed.
bool isLeftAlone(const QString& lower, const QString& upper, const BoundsCheck& c) {
    const QString blank = c.blankText.trimmed();
    if (lower == blank || upper == blank || lower == c.blankText || upper == c.blankText)
        return true;
    const QString discard = c.discard.trimmed();
    return c.useDiscard && (lower.trimmed() == discard || upper.trimmed() == discard);
}

long long integerOf(const QString& s) {
    bool ok = false;
    const long long v = s.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

double floatOf(const QString& s) {
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    return ok ? v : 0;
}
} // namespace

bool boundsNeedExchange(const QString& lower, const QString& upper, const BoundsCheck& c) {
    if (lower.isEmpty() || upper.isEmpty())
        return false;
    // Numbers go by value: lower 10 and upper 9 are exchanged, though as text "10" sorts before
    // "9".
    switch (c.valueType) {
    case vt_Number:
        return integerOf(upper) < integerOf(lower);
    case vt_Date:
        if (!c.autoChangeDateSite || isLeftAlone(lower, upper, c))
            return false;
        if (c.dateType == dt_NoneCare)
            return QString::compare(lower, upper) > 0;
        return readBoundAsDate(lower, c.dateSign, c.dateType, c.blankText) >
               readBoundAsDate(upper, c.dateSign, c.dateType, c.blankText);
    case vt_String:
    case vt_Time:
        if (isLeftAlone(lower, upper, c))
            return false;
        return QString::compare(lower, upper) > 0;
    case vt_Float:
        return floatOf(lower) > floatOf(upper);
    case vt_OtherMask:
        return false;
    }
    return false;
}

} // namespace controls
