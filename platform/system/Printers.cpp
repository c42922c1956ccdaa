/*
 * Passes printer queries straight to Qt's QPrinterInfo and keeps no state.
 */
#include "platform/system/Printers.h"

#include <QPrinterInfo>

namespace platform {

QStringList printerNames() {
    return QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName() {
    return QPrinterInfo::defaultPrinterName();
}

} // namespace platform
