#pragma once

#include "platform/variant/Variant.h"

#include <QString>
#include <QStringList>

namespace runtime {

// The server installation's settings: ServerPath of the registry key Software\NRV\Corvane and
// "CorvaneS.ini". Read in the constructor, like TCorvaneIniC.
//
// The main-database password (DBSettings[0,2]) is a secret: it lives only in DBSettings and the two
// connection strings. Never log or display them; show "***" instead.
class TCorvaneIniS {
public:
    TCorvaneIniS();
    virtual ~TCorvaneIniS();

    // False when the key is missing or the store or CorvaneS.ini is refused (ErrorCode "E;000015"),
    // or ServerPath is empty (no code).
    bool LoadSettings();

    QStringList nativeWorkDLLPath() const;

    QString ServerPath;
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
    platform::Variant DBSettings; // [0..4, 0..6]
    QString ErrorCode;
    // Why the registry store or the configuration file could not be read (a missing key or file
    // leaves it empty). A file that is there but refused also sets ErrorCode "E;000015".
    QString SettingsError;
    QStringList WorkDLLPath;
    QString MainConnectionString;
    QString TempConnectionString;
    QString TempDBKind;
    QString ProductVersion;
    quint8 DBKind = 0; // 0 other, 1 ORACLE, 2 DB2

    // Cells of DBSettings that hold passwords.
    static bool isPasswordCell(int row, int column);

private:
    void reset();
};

} // namespace runtime
