/*
 * Works out where an installation's configuration file lies, from values in the registry store.
 * The path is built in Windows style throughout and mapped to this file system just for the
 * existence test, so callers receive it as stored. The result starts out empty and is filled step
 * by step; an early return leaves the later fields at their defaults.
 */
#include "platform/system/InstallationFiles.h"

#include "platform/system/NativePath.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/SystemInfo.h"

#include <QFileInfo>

namespace platform {

QString ResolveWorkPath(const QString& value, const QString& base) {
    // Network shares must be recognised before the single "\" case below, since they start with
    // "\" too.
    if (hasDriveLetter(value) || isUncPath(value) || value.startsWith(QLatin1Char('/')))
        return value;
    if (value.startsWith(QLatin1Char('\\')))
        return base + value.mid(1);
    return base + value;
}

QString WithTrailingBackslash(const QString& path) {
    if (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('\\');
}

QString ProfileUserName() {
    return userName().left(32);
}

InstallationFiles LocateInstallationFiles(const QString& pathValueName, const QString& iniName) {
    return LocateInstallationFiles(RegistryStore::open(), pathValueName, iniName);
}

InstallationFiles LocateInstallationFiles(const RegistryStore& registry, const QString& pathValueName,
                                          const QString& iniName) {
    InstallationFiles f;
    if (!registry.keyExists(InstallationRegistryKey))
        return f;
    f.keyFound = true;
    f.basePath = registry.readString(InstallationRegistryKey, pathValueName);
    f.profileType = registry.readString(InstallationRegistryKey, QStringLiteral("ProfileType"));
    // Here keyFound stays true with an empty basePath, which tells a missing value from a missing
    // key.
    if (f.basePath.isEmpty())
        return f;
    f.basePath = WithTrailingBackslash(f.basePath);
    f.workPath = f.basePath;
    if (!f.profileType.isEmpty() && f.profileType != QLatin1String("0")) {
        f.profilesOn = true;
        f.profileName = ProfileUserName();
        f.workPath = f.basePath + QStringLiteral("Profile\\") + f.profileName + QLatin1Char('\\');
    }
    f.iniFileName = f.workPath + iniName;
    // Falls back to the installation folder when the file is not in the profile folder; profilesOn
    // and profileName stay set. Without profiles both paths are the same already.
    if (!QFileInfo::exists(nativePath(f.iniFileName))) {
        f.workPath = f.basePath;
        f.iniFileName = f.basePath + iniName;
    }
    return f;
}

} // namespace platform
