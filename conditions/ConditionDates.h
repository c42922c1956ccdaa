#pragma once

#include <QString>

namespace conditions {

// Date handling of the condition form for one date kind (1..5, see runtime::TDateType) and one
// separator. Dates inside condition data are "YYYYMMDD" texts.

// The input mask of a date field, e.g. "9999/99/99;1; " for kind 1 with "/".
QString DateMaskFor(int kind, const QString& separator);
// What a masked date field shows when nothing is typed, e.g. "    /  /  ".
QString BlankDateFor(int kind, const QString& separator);
// A typed date in the kind's order as "YYYYMMDD"; "" for an empty field or the blank picture,
// the trimmed text itself when a part is not a number, "" for an unknown kind.
QString NormalizeDateText(const QString& text, int kind, const QString& separator);

} // namespace conditions
