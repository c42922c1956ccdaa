#pragma once

#include "platform/variant/Variant.h"

#include <QString>
#include <QStringList>

namespace platform {
class RegistryStore;
}

namespace runtime {

// The client installation's settings: the registry key Software\NRV\Corvane and "CorvaneC.ini" in the
// installation folder or the user's profile folder. Everything is read in the constructor; callers
// create one, copy what they need and drop it. Paths are kept Windows-style as stored; map them with
// platform::nativePath() (or nativeWorkDLLPath()) before touching the file system.
class TCorvaneIniC {
public:
    TCorvaneIniC();
    virtual ~TCorvaneIniC();

    // Reads everything again; false when the key is missing or the store or CorvaneC.ini is refused
    // (ErrorCode "E;000015"), ClientPath is empty (no code), or there is no application-server
    // address (ErrorCode "E;000016").
    bool LoadSettings();

    // Folders of WorkDLLPath on this file system.
    QStringList nativeWorkDLLPath() const;

    QString ClientPath;
    QString WorkPath;
    QString ProfileType;
    QString ProfileName;
    QString UICodePage;
    QString DBCodePage;
    QString SystemCodePage;
    quint8 UIConversion = 0;
    quint8 DBConversion = 0;
    bool SupportCallBack = false;
    QString IniFileName;
    platform::Variant ServerList; // [0..1, 0..n-1]: row 0 address (text), row 1 port (integer)
    QString ErrorCode;
    // Why the registry store or the configuration file could not be read (a missing key or file
    // leaves it empty). A file that is there but refused also sets ErrorCode "E;000015".
    QString SettingsError;
    QString LangType;
    QStringList WorkDLLPath;
    QString ProductVersion;
    QString PDMInstallPath;
    QString PDMCompany;
    QString PDMDataPath;

private:
    void reset();
    void readPdmPaths(const platform::RegistryStore& registry);
};

} // namespace runtime
