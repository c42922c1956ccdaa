#pragma once

#include <QStringList>

namespace report {

// The index in printers of the printer a program prints on: names compared in upper case, the last
// of several matches winning as the list is walked from the start; -1 when none matches or no
// name is given.
int PrinterIndexByName(const QStringList& printers, const QString& wanted);

} // namespace report
