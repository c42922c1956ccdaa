#pragma once

#include "platform/system/InstallationFiles.h"

#include <QString>
#include <QStringList>

namespace platform {
class IniFile;
class RegistryStore;
} // namespace platform

// Rules shared by the client and server configuration classes.
namespace runtime {

// The installation's key in the machine-wide registry store.
inline const QString CorvaneRegistryKey = platform::InstallationRegistryKey;

inline const QString ErrorNoInstallationKey = QStringLiteral("E;000015");
inline const QString ErrorNoServerAddress = QStringLiteral("E;000016");

// Sentinels of DecodeStoredPassword. PasswordNeverSet doubles as the password sent when none is
// stored, so an installation can replace it ([DBPasswordCtrl] NeverSetPassword in CorvaneS.ini).
inline const QString PasswordNeverSet = QStringLiteral("KT_Say_Never_Has_Password");
inline const QString PasswordNotHex = QStringLiteral("KT_Say_Password_Error");
inline const QString PasswordStoredEmpty = QStringLiteral("KT_Say_NoPassWord_ThePassWordIsEmpty");

// Stored paths against the installation folder (platform/system/InstallationFiles.h).
using platform::ResolveWorkPath;
using platform::WithTrailingBackslash;

// Unscrambles the stored main-database password (hex pairs, each byte rotated left by its 1-based
// position mod 8). Gives neverSet for nothing stored, PasswordNotHex for a pair that is not
// hexadecimal, and "" when the stored text spells PasswordStoredEmpty.
QString DecodeStoredPassword(const QString& stored, const QString& neverSet = PasswordNeverSet);

// A port setting of an ini file: a whole number from 1 to 65535, else defaultPort (a port of 0,
// a negative one or one beyond 16 bits would reach the connection as some other port).
int ReadPort(const platform::IniFile& ini, const QString& section, const QString& key, int defaultPort);

// "1", "Y", "YES", "TRUE" in any case (not trimmed) are true.
bool ParseSupportCallBack(const QString& value);

// Conversion kinds from the code pages, compared as texts.
quint8 UIConversionFor(const QString& uiCodePage, const QString& systemCodePage);
quint8 DBConversionFor(const QString& uiCodePage, const QString& dbCodePage);

// The lines of a WorkDLLPath section (name=value) turned into folders in file order; a repeated name
// takes the first line's value. An empty section gives the single folder defaultFolder.
QStringList ResolveWorkDLLPath(const QStringList& sectionLines, const QString& base,
                               const QString& defaultFolder);

// The installation's files of the registry value pathValueName ("ClientPath", "ServerPath").
using platform::InstallationFiles;
using platform::LocateInstallationFiles;
using platform::ProfileUserName;

} // namespace runtime
