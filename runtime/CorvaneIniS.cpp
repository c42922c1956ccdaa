/*
 * Loads the server settings from the registry store and the ini file, mostly into one grid of
 * database and port cells. LoadSettings resets the fields, locates the installation, fills the
 * grid row by row, and then derives the conversion kinds, package folders, two connection strings
 * and the database kind from what it read. The connection strings are built last because they take
 * their parts from the grid. They are not rebuilt when a caller changes a cell or field
 * afterwards.
 */
#include "runtime/CorvaneIniS.h"

#include "runtime/CorvaneIniShared.h"

#include "platform/system/CodePage.h"
#include "platform/system/IniFile.h"
#include "platform/system/NativePath.h"
#include "platform/system/RegistryStore.h"

#include <QFileInfo>

namespace runtime {

namespace {

const QString Dbe = QStringLiteral("DBE Setting");
const QString PasswordCtrl = QStringLiteral("DBPasswordCtrl");

QString connectionString(const QString& server, const QString& user, const QString& password,
                         const QString& catalog) {
    // The values are replaced in a single arg() call. Chained calls would take a "%1" inside a
    // password or name for another placeholder.
    return QStringLiteral(
               "Provider=SQLOLEDB.1;Persist Security Info=True;Data Source=%1;User ID=%2;Password=%3;"
               "Initial Catalog=%4;Application Name=%5;Auto Translate=False")
        .arg(server, user, password, catalog, QStringLiteral("NRVServer"));
}

} // namespace

// The result is dropped; after construction the fields tell the outcome, and an empty ServerPath
// is a failure without an ErrorCode.
TCorvaneIniS::TCorvaneIniS() {
    LoadSettings();
}

TCorvaneIniS::~TCorvaneIniS() = default;

bool TCorvaneIniS::isPasswordCell(int row, int column) {
    // Column 2 is a password in the main, Temp and Ect rows, but in row 2 it is the client socket
    // port. Extend this test when a new password cell is added, so that code masking by it stays
    // complete.
    return column == 2 && (row == 0 || row == 1 || row == 3);
}

void TCorvaneIniS::reset() {
    ErrorCode.clear();
    SettingsError.clear();
    ServerPath.clear();
    WorkPath.clear();
    ProfileType = QStringLiteral("0");
    ProfileName = QStringLiteral("Default");
    UICodePage = QStringLiteral("950");
    DBCodePage = QStringLiteral("950");
    SystemCodePage = QString::number(platform::systemCodePage());
    SupportCallBack = false;
    IniFileName.clear();
    DBSettings = platform::Variant();
    WorkDLLPath.clear();
    MainConnectionString.clear();
    TempConnectionString.clear();
    TempDBKind.clear();
    ProductVersion.clear();
    // UIConversion and DBConversion are not reset, so after a failed reload they still hold the
    // values of the last successful one.
    DBKind = 0;
}

bool TCorvaneIniS::LoadSettings() {
    reset();
    // One reading of the store serves the installation key and the product keys.
    const platform::RegistryStore registry = platform::RegistryStore::open();
    const InstallationFiles files =
        LocateInstallationFiles(registry, QStringLiteral("ServerPath"), QStringLiteral("CorvaneS.ini"));
    if (!files.keyFound) {
        ErrorCode = ErrorNoInstallationKey;
        SettingsError = registry.errorText();
        return false;
    }
    ServerPath = files.basePath;
    ProfileType = files.profileType;
    if (ServerPath.isEmpty())
        return false;
    // With profiles off, ProfileName stays "Default" from reset().
    if (files.profilesOn)
        ProfileName = files.profileName;
    WorkPath = files.workPath;
    IniFileName = files.iniFileName;

    // Inclusive bounds: five rows of seven cells, of which the code below fills only some. The
    // grid is made before the file is checked, so a refused file leaves it allocated but without
    // settings.
    DBSettings = platform::Variant::array2D({0, 4}, {0, 6});
    // A reference, not a copy: the assignments below go straight into DBSettings.
    platform::Variant& s = DBSettings;
    const platform::IniFile ini(IniFileName);
    // A file that is there but refused is not a missing file: its settings would be replaced by
    // defaults without a word.
    if (!ini.errorText().isEmpty()) {
        ErrorCode = ErrorNoInstallationKey;
        SettingsError = ini.errorText();
        return false;
    }
    auto text = [&](const QString& section, const char* key, const QString& def) {
        return ini.ReadString(section, QString::fromLatin1(key), def);
    };
    ProductVersion = text(QStringLiteral("ProductVersion"), "Version", QString());
    UICodePage = text(QStringLiteral("CodePage"), "UICodePage", QStringLiteral("950"));
    DBCodePage = text(QStringLiteral("CodePage"), "DBCodePage", QStringLiteral("950"));

    s.element(0, 0) = text(Dbe, "MainAlias", QStringLiteral("Anvor"));
    s.element(0, 1) = text(Dbe, "MainUserName", QStringLiteral("sa"));
    // The replacement for a missing password is itself read from the file first. With nothing
    // stored, that text becomes the password in this cell. The passwords of rows 1 and 3 are taken
    // as written, without decoding.
    s.element(0, 2) = DecodeStoredPassword(text(Dbe, "XXXXXX", QString()),
                                           text(PasswordCtrl, "NeverSetPassword", PasswordNeverSet));
    s.element(0, 3) = text(Dbe, "MainDBType", QStringLiteral("MSSQL"));
    s.element(0, 4) = text(Dbe, "MainDBName", QString());
    s.element(0, 5) = text(Dbe, "MainServerName", QString());
    // A fixed value, not a setting of the file.
    s.element(0, 6) = 1;
    s.element(1, 0) = text(Dbe, "TempAlias", QStringLiteral("AnvorTemp"));
    s.element(1, 1) = text(Dbe, "TempUserName", QStringLiteral("sa"));
    s.element(1, 2) = text(Dbe, "TempPassword", QString());
    s.element(1, 3) = text(Dbe, "TempDBType", QStringLiteral("PARADOX"));
    s.element(1, 4) = text(Dbe, "TempDBName", QString());
    TempDBKind = text(Dbe, "TempDBKind", QString());
    s.element(2, 0) = text(PasswordCtrl, "ComputerName", QString()).trimmed();
    // ReadPort replaces an unusable number with the default, so 70000 gives 211 here and 1024 in
    // the next cell.
    s.element(2, 1) = qint64(ReadPort(ini, PasswordCtrl, QStringLiteral("ServerPort"), 211));
    s.element(2, 2) = qint64(ReadPort(ini, PasswordCtrl, QStringLiteral("ClientSocketPort"), 1024));
    SupportCallBack = ParseSupportCallBack(text(PasswordCtrl, "SupportCallBack", QStringLiteral("0")));
    s.element(2, 3) = text(Dbe, "DataBaseCodeOrder", QStringLiteral("Chinese_Taiwan_Stroke_BIN"));
    s.element(3, 0) = text(Dbe, "EctAlias", QStringLiteral("EDIDATA"));
    s.element(3, 1) = text(Dbe, "EctUserName", QStringLiteral("sa"));
    s.element(3, 2) = text(Dbe, "EctPassword", QString());
    // Kept in a local until the folders are resolved, so WorkDLLPath never shows raw section
    // lines.
    const QStringList workLines = ini.ReadSectionValues(QStringLiteral("WorkDLLPath"));
    s.element(4, 0) = text(QStringLiteral("BATCH Setting"), "NiceShippingPath", QStringLiteral("S_DATA\\NS"));

    // Needs both code pages from the file and SystemCodePage from reset().
    UIConversion = UIConversionFor(UICodePage, SystemCodePage);
    DBConversion = DBConversionFor(UICodePage, DBCodePage);
    // "S_PKG\" is appended directly, so ServerPath has to end with a backslash.
    WorkDLLPath = ResolveWorkDLLPath(workLines, ServerPath, ServerPath + QStringLiteral("S_PKG\\"));

    // Both connection strings use this main user and the decoded main password. They differ in
    // data source and catalog: cells (0,5) and (0,4) for the main one, (1,0) and (1,4) for the
    // temporary one.
    const QString user = s.at(0, 1).toText();
    const QString password = s.at(0, 2).toText();
    MainConnectionString = connectionString(s.at(0, 5).toText(), user, password, s.at(0, 4).toText());
    TempConnectionString = connectionString(s.at(1, 0).toText(), user, password, s.at(1, 4).toText());
    const QString kind = s.at(0, 3).toText().toUpper();
    // Compared in upper case, so "Oracle" gives 1; the default "MSSQL" and unknown types give 0.
    DBKind = kind == QLatin1String("ORACLE") ? 1 : kind == QLatin1String("DB2") ? 2 : 0;
    return true;
}

QStringList TCorvaneIniS::nativeWorkDLLPath() const {
    QStringList out;
    for (const QString& f : WorkDLLPath)
        out.append(platform::nativePath(f));
    return out;
}

} // namespace runtime
