#pragma once

#include <QDateTime>
#include <QString>

namespace runtime {

// Appends one line "[YYYY/MM/DD hh:nn:ss:zzz] message" to Log\Alert_<name>_<date>.log below the
// installation folder (GetInstallPath, or the program's folder when that is empty). The period code
// picks the date part: "M" YYYYMM, "Y" YYYY, anything else YYYYMMDD; a name with a "." gets no ".log".
// Each line goes out in one append-mode write, so processes sharing a file do not mix their lines.
// Never raises: false when the folder, the file or the write failed, or the name holds a separator.
bool WriteAlertLog(const QString& name, const QString& message, const QString& period);

// The file WriteAlertLog writes for that name, period and moment (native path).
QString AlertLogFileName(const QString& name, const QString& period, const QDateTime& when);
// The line it writes (without the line end); line breaks inside the message become blanks.
QString AlertLogLine(const QString& message, const QDateTime& when);

} // namespace runtime
