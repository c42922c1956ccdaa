#pragma once

#include <QString>

namespace delivery {

// A fax number as a user writes it: digits with an optional leading "+" and the separators blank,
// "-", "(" and ")", starting with "+", a digit or "(". Gives the dial string (the "+" and the
// digits); raises FaxError for anything else, such as a leading "-" or shell characters.
QString dialString(const QString& faxNumber);

} // namespace delivery
