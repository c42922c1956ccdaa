#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The printers of this machine (CUPS through Qt), in the order the print system lists them.
QStringList printerNames();
// The default printer, or empty when there is none.
QString defaultPrinterName();

} // namespace platform
