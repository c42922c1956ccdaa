#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Settings files (the registry store, ini files) come from outside and are read whole, so the
// reader refuses what is not one: anything but a regular file (a folder, a FIFO that would block,
// a device such as /dev/zero that never ends) and files larger than this.
inline constexpr qint64 MaxSettingsFileSize = 4 * 1024 * 1024;

enum class SettingsFileStatus { Read, Missing, Refused };

// Reads the file named natively. Read: *bytes holds it. Missing: there is no such file. Refused:
// it is not a regular file, it is too large, or it cannot be read. *reason (when given) says why in
// words fit for a user, without the file name: "it is not a regular file".
SettingsFileStatus readSettingsFile(const QString& nativeName, QByteArray* bytes, QString* reason = nullptr);

// What the readers say of a file they could not read: cannot read the <kind> "<name>": <reason>.
QString settingsFileError(const QString& kind, const QString& nativeName, const QString& reason);

} // namespace platform
