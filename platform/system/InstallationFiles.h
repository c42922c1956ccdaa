#pragma once

#include <QString>

namespace platform {

// The installation's key in the machine-wide registry store: ClientPath, ServerPath, ProfileType.
inline const QString InstallationRegistryKey = QStringLiteral("Software\\NRV\\Corvane");

// A work folder of a setting against the installation folder (base ends in "\"):
// a drive letter ("E:\X") or a network share ("\\srv\share") is kept as it is, and so is a native
// absolute path ("/opt/x"); a leading "\" counts from base; anything else is appended to base.
QString ResolveWorkPath(const QString& value, const QString& base);

// Appends "\" unless the text already ends in "\" or "/".
QString WithTrailingBackslash(const QString& path);

// The user name for profile folders (at most 32 characters).
QString ProfileUserName();

// Where an installation's configuration file is: the folder named by the registry key's value
// (ClientPath or ServerPath), the user's profile folder below it when ProfileType asks for one and
// the file is there, else the folder itself. Paths stay Windows-style, as stored.
struct InstallationFiles {
    bool keyFound = false;
    QString basePath; // the registry value with a trailing "\"; empty when not set
    QString profileType;
    bool profilesOn = false;
    QString profileName; // set whenever profiles are on, even when the profile file is missing
    QString workPath;
    QString iniFileName;
};
class RegistryStore;
// With a store the caller has read already, so one command reads the store once.
InstallationFiles LocateInstallationFiles(const RegistryStore& registry, const QString& pathValueName,
                                          const QString& iniName);
InstallationFiles LocateInstallationFiles(const QString& pathValueName, const QString& iniName);

} // namespace platform
