/*
 * Builds condition values as Variant arrays whose first element is a control-character marker,
 * which tells a range from a list.
 */
#include "conditions/ConditionValues.h"

namespace conditions {

QString RangeMarker() {
    return QString(QChar(4));
}

QString ListMarker() {
    return QString(QChar(5));
}

platform::Variant MakeRange(const QString& from, const QString& to) {
    return platform::Variant(QList<platform::Variant>{RangeMarker(), from, to});
}

platform::Variant MakeList(const QList<QStringList>& rows) {
    // Index 0 belongs to the marker, so the upper bound is the row count itself: three rows occupy
    // 1 to 3, and no rows leave the marker alone.
    platform::Variant list = platform::Variant::array(0, int(rows.size()));
    list[0] = ListMarker();
    for (int i = 0; i < rows.size(); ++i) {
        QList<platform::Variant> row;
        for (const QString& s : rows[i])
            row << s;
        list[i + 1] = platform::Variant(row);
    }
    return list;
}

} // namespace conditions
