#pragma once

#include <QString>

namespace runtime {

// A date as typed in the order of a date kind (1..5, see TDateType): three whole numbers with the
// separator between them; kinds 4 and 5 count Republic-of-China years, given back as Gregorian.
struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Reads the first three parts of the text cut at the separator. False when a part is missing or is
// not a whole number of digits, for an empty separator, and for a kind outside 1..5. The parts are
// not checked against the calendar.
bool ReadDateByOrder(const QString& text, int kind, const QString& separator, DateParts* date);

} // namespace runtime
