#pragma once

#include <QDateTime>
#include <QString>

namespace delivery {

// "yyyyMMdd-hhmmss-zzz-NNNN-xxxxxxxx": the time, a count of this process (so names made in the same
// millisecond still sort in the order they were made) and a random part (so two processes never
// meet).
QString uniqueTimedName(const QDateTime& when);

} // namespace delivery
