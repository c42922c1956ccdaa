#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class IniFile;
class RegistryStore;
} // namespace platform

// Rules shared by the client and server configuration classes.
namespace runtime {

// The installation's key in the machine-wide registry store.
inline const QString CorvaneRegistryKey = QStringLiteral("Software\\NRV\\Corvane");

inline const QString ErrorNoInstallationKey = QStringLiteral("E;000015");
inline const QString ErrorNoServerAddress = QStringLiteral("E;000016");

// Sentinels of DecodeStoredPassword. PasswordNeverSet doubles as the password sent when none is
// stored, so an installation can replace it ([DBPasswordCtrl] NeverSetPassword in CorvaneS.ini).
inline const QString PasswordNeverSet = QStringLiteral("KT_Say_Never_Has_Password");
inline const QString PasswordNotHex = QStringLiteral("KT_Say_Password_Error");
inline const QString PasswordStoredEmpty = QStringLiteral("KT_Say_NoPassWord_ThePassWordIsEmpty");

// A work folder of a setting against the installation folder (base ends in "\"):
// a drive letter ("E:\X") or a network share ("\\srv\share") is kept as it is, and so is a native
// absolute path ("/opt/x"); a leading "\" counts from base; anything else is appended to base.
QString ResolveWorkPath(const QString& value, const QString& base);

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

// Appends "\" unless the text already ends in "\" or "/".
QString WithTrailingBackslash(const QString& path);

// The lines of a WorkDLLPath section (name=value) turned into folders in file order; a repeated name
// takes the first line's value. An empty section gives the single folder defaultFolder.
QStringList ResolveWorkDLLPath(const QStringList& sectionLines, const QString& base,
                               const QString& defaultFolder);

// The user name for profile folders (at most 32 characters).
QString ProfileUserName();

// Where an installation's configuration file is: the folder named by the registry key's value
// (ClientPath or ServerPath), the user's profile folder below it when ProfileType asks for one and
// the file is there, else the folder itself.
struct InstallationFiles {
    bool keyFound = false;
    QString basePath; // the registry value with a trailing ""; empty when not set
    QString profileType;
    bool profilesOn = false;
    QString profileName; // set whenever profiles are on, even when the profile file is missing
    QString workPath;
    QString iniFileName;
};
InstallationFiles LocateInstallationFiles(const platform::RegistryStore& registry,
                                          const QString& pathValueName, const QString& iniName);

} // namespace runtime
