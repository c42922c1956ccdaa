/*
 * Escapes the two break characters separately, so a CR LF pair becomes the four visible characters
 * \r\n.
 */
#include "report/SendAlert.h"

#include "runtime/AlertLog.h"

namespace report {

void SendAlert(const QString& log, QString line) {
    line.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    runtime::WriteAlertLog(log, line, QStringLiteral("D"));
}

} // namespace report
