/*
 * Joins a time, a process-wide count and random digits into a name, keeping no list of earlier
 * names.
 */
#include "host/delivery/UniqueName.h"

#include <QUuid>

#include <atomic>

namespace delivery {

QString uniqueTimedName(const QDateTime& when) {
    // Atomic, so threads get different counts; the name shows the last four digits, 12345 as 2345.
    static std::atomic<int> count{0};
    return QStringLiteral("%1-%2-%3")
        .arg(when.toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")))
        .arg(count.fetch_add(1) % 10000, 4, 10, QLatin1Char('0'))
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
}

} // namespace delivery
