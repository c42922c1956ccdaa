/*
 * Loads the client settings from the registry store and the ini file into public fields.
 * LoadSettings first resets the fields, then locates the installation, reads the ini file, fills
 * product paths from the registry where the file has none, and last derives the conversion kinds,
 * server list and package folders. Each step needs results of the ones before it, and a failure
 * returns at once, leaving the later fields at their reset or partly read values.
 */
#include "runtime/CorvaneIniC.h"

#include "runtime/CorvaneIniShared.h"

#include "platform/system/CodePage.h"
#include "platform/system/IniFile.h"
#include "platform/system/NativePath.h"
#include "platform/system/RegistryStore.h"

#include <QFileInfo>

namespace runtime {

namespace {
const QString Client = QStringLiteral("Client Components");
const QString CodePage = QStringLiteral("CodePage");
const QString Server = QStringLiteral("Server Information");
} // namespace

// The result is dropped here, so a caller has to look at the fields. ErrorCode alone is not
// enough, because an empty ClientPath fails without a code.
TCorvaneIniC::TCorvaneIniC() {
    LoadSettings();
}

TCorvaneIniC::~TCorvaneIniC() = default;

void TCorvaneIniC::reset() {
    // The conversion kinds are left as they are: only a successful read of the file sets them.
    ErrorCode.clear();
    SettingsError.clear();
    ClientPath.clear();
    WorkPath.clear();
    ProfileType = QStringLiteral("0");
    ProfileName = QStringLiteral("Default");
    UICodePage = QStringLiteral("950");
    DBCodePage = QStringLiteral("950");
    // Taken from the running system, not from the file; LoadSettings later compares it with
    // UICodePage.
    SystemCodePage = QString::number(platform::systemCodePage());
    SupportCallBack = false;
    IniFileName.clear();
    ServerList = platform::Variant();
    LangType.clear();
    WorkDLLPath.clear();
    ProductVersion.clear();
    PDMInstallPath.clear();
    PDMCompany.clear();
    PDMDataPath.clear();
}

bool TCorvaneIniC::LoadSettings() {
    reset();
    // One reading of the store serves the installation key and the product keys.
    const platform::RegistryStore registry = platform::RegistryStore::open();
    const InstallationFiles files =
        LocateInstallationFiles(registry, QStringLiteral("ClientPath"), QStringLiteral("CorvaneC.ini"));
    if (!files.keyFound) {
        ErrorCode = ErrorNoInstallationKey;
        SettingsError = registry.errorText();
        return false;
    }
    ClientPath = files.basePath;
    ProfileType = files.profileType;
    if (ClientPath.isEmpty())
        return false;
    // With profiles off, ProfileName keeps the "Default" set by reset().
    if (files.profilesOn)
        ProfileName = files.profileName;
    WorkPath = files.workPath;
    IniFileName = files.iniFileName;

    const platform::IniFile ini(IniFileName);
    // A file that is there but refused is not a missing file: its settings would be replaced by
    // defaults without a word.
    if (!ini.errorText().isEmpty()) {
        ErrorCode = ErrorNoInstallationKey;
        SettingsError = ini.errorText();
        return false;
    }
    LangType = ini.ReadString(Client, QStringLiteral("LangType"), QStringLiteral("ENG"));
    ProductVersion = ini.ReadString(QStringLiteral("ProductVersion"), QStringLiteral("Version"), QString());
    UICodePage = ini.ReadString(CodePage, QStringLiteral("UICodePage"), QStringLiteral("950"));
    DBCodePage = ini.ReadString(CodePage, QStringLiteral("DBCodePage"), QStringLiteral("950"));
    SupportCallBack =
        ParseSupportCallBack(ini.ReadString(Server, QStringLiteral("SupportCallBack"), QStringLiteral("0")));
    // Only the ends of the whole text are trimmed, so blanks around an inner ";" stay part of an
    // address.
    QString computers =
        ini.ReadString(Server, QStringLiteral("ComputerName"), QStringLiteral("127.0.0.1")).trimmed();
    const qint64 port = ReadPort(ini, Server, QStringLiteral("ServerPort"), 211);
    // Holds the raw "name=value" lines for now; the last step of this method replaces them with
    // folders.
    WorkDLLPath = ini.ReadSectionValues(QStringLiteral("WorkDLLPath"));
    PDMCompany = ini.ReadString(Client, QStringLiteral("PDMCOMPANY"), QStringLiteral("SmartTerm"));
    PDMInstallPath = ini.ReadString(Client, QStringLiteral("PDMInstallPath"), QString());
    PDMDataPath = ini.ReadString(Client, QStringLiteral("PDMDataPath"), QString());

    // Must follow the reading of PDMCompany and PDMDataPath, since readPdmPaths chooses its keys
    // by the first and may keep the second. An install path from the file wins over the registry.
    if (PDMInstallPath.isEmpty())
        readPdmPaths(registry);

    UIConversion = UIConversionFor(UICodePage, SystemCodePage);
    DBConversion = DBConversionFor(UICodePage, DBCodePage);

    // A closing ";" would add an empty last address. It goes before the empty test, so a lone ";"
    // also counts as no address.
    if (computers.endsWith(QLatin1Char(';')))
        computers.chop(1);
    if (computers.isEmpty()) {
        ErrorCode = ErrorNoServerAddress;
        return false;
    }
    const QStringList addresses = computers.split(QLatin1Char(';'));
    // Bounds are inclusive. "alpha;beta" with port 211 gives columns 0 and 1: row 0 holds "alpha"
    // and "beta", row 1 holds 211 twice, as one port setting serves all addresses.
    ServerList = platform::Variant::array2D({0, 1}, {0, int(addresses.size()) - 1});
    for (int k = 0; k < addresses.size(); ++k) {
        ServerList.element(0, k) = addresses[k];
        ServerList.element(1, k) = port;
    }

    // The folder name is appended directly, so ClientPath has to end with a backslash.
    WorkDLLPath = ResolveWorkDLLPath(WorkDLLPath, ClientPath, ClientPath + QStringLiteral("C_PKG\\"));
    return true;
}

void TCorvaneIniC::readPdmPaths(const platform::RegistryStore& registry) {
    // Compared in upper case, so the spelling in the file may vary. This branch returns even when
    // its key is missing, so the other product's keys are not tried.
    if (PDMCompany.toUpper() == QLatin1String("POWERTECH")) {
        const QString key = QStringLiteral("Software\\PowerTech");
        if (registry.keyExists(key)) {
            PDMInstallPath = registry.readString(key, QStringLiteral("EXE"));
            // A data path from the ini file is kept here, unlike in the branch below, which
            // replaces it.
            if (PDMDataPath.isEmpty())
                PDMDataPath = registry.readString(key, QStringLiteral("ERPINTERFLOW"));
        }
        return;
    }
    const QString first = QStringLiteral("Software\\smarteam\\HomeDir");
    const QString second = QStringLiteral("Software\\smarteam solutions\\smarteam\\HomeDir");
    // The first key that exists decides, even if its value is empty; the second is then not
    // consulted.
    if (registry.keyExists(first))
        PDMInstallPath = registry.readString(first, QString());
    else if (registry.keyExists(second))
        PDMInstallPath = registry.readString(second, QString());
    PDMDataPath = PDMInstallPath;
}

QStringList TCorvaneIniC::nativeWorkDLLPath() const {
    QStringList out;
    // Builds a new list each time; the stored folders keep their Windows form.
    for (const QString& f : WorkDLLPath)
        out.append(platform::nativePath(f));
    return out;
}

} // namespace runtime
