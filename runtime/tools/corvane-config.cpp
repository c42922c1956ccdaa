// corvane config [--server]: the installation's configuration as the module reads it. The host
// program runs this tool for its "config" command; it is the module's configuration, so it lives here.
#include "platform/system/Console.h"
#include "platform/system/IniFile.h"
#include "platform/system/NativePath.h"
#include "platform/system/RegistryStore.h"
#include "runtime/CorvaneINI.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

namespace {

using platform::printErr;
using platform::printOut;
using platform::Variant;

const QString Usage = QStringLiteral("usage: corvane config [--server]");

void line(const QString& name, const QString& value) {
    printOut(name + QStringLiteral(" = ") + value);
}

QString yesNo(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// An empty value gives an empty text. A value that cannot be turned into text shows the name of
// its type instead, so one odd cell does not end the listing.
QString cellText(const Variant& v) {
    if (v.isEmpty())
        return QString();
    try {
        return v.toText();
    } catch (const platform::VariantError&) {
        return v.typeName();
    }
}

// The list has one server per column, and the text of row 0 is joined to that of row 1 by a colon:
// columns (hostA, 211) and (hostB, 212) give "hostA:211, hostB:212". Anything but an array gives
// an empty text.
QString serverList(const Variant& list) {
    if (!list.isArray())
        return QString();
    QStringList pairs;
    for (int k = list.lowBound(2); k <= list.highBound(2); ++k)
        pairs.append(cellText(list.at(0, k)) + QLatin1Char(':') + cellText(list.at(1, k)));
    return pairs.join(QStringLiteral(", "));
}

// The connection string with its password shown as "***".
QString masked(const QString& connection, const QString& password) {
    const QString key = QStringLiteral(";Password=");
    const QString next = QStringLiteral(";Initial Catalog=");
    // Looking for the known password together with both neighbours hides it whole even if it
    // contains one of the markers itself. ";Password=ab;Initial Catalog=X" becomes
    // ";Password=***;Initial Catalog=X".
    const qsizetype from = connection.indexOf(key + password + next);
    if (from >= 0)
        return connection.left(from) + key + QStringLiteral("***") +
               connection.mid(from + key.size() + password.size());
    // The string does not hold the given password in that place, so the widest span is hidden,
    // from the first password marker to the last catalog marker. If a marker is missing or they
    // stand in the wrong order, nothing of the string is shown; an empty string also comes out as
    // "***".
    const qsizetype start = connection.indexOf(key);
    const qsizetype end = connection.lastIndexOf(next);
    if (start < 0 || end < start)
        return QStringLiteral("***");
    return connection.left(start) + key + QStringLiteral("***") + connection.mid(end);
}

// How a new user gets an installation the configuration can be read from.
const QString InstallationHint = QStringLiteral(
    "make an installation with \"corvane install DIR\" and point CORVANE_REGISTRY at DIR/registry.ini "
    "(install prints the line to export)");

// Reports why a configuration could not be read, on the error output, and returns the exit status
// 1. The settings error is tested first because it carries its own description; the error codes
// are looked at only without one, and the last branch reports the empty base folder.
int failure(const QString& errorCode, const QString& settingsError, const QString& pathName,
            const QString& iniFileName) {
    const QString store = platform::RegistryStore::defaultFileName();
    if (!settingsError.isEmpty()) {
        printErr(QStringLiteral("corvane config: %1: %2").arg(errorCode, settingsError));
        // The hint helps only when the store itself is the trouble, which is recognised by its
        // file name in the message.
        if (settingsError.contains(store))
            printErr(InstallationHint);
    } else if (errorCode == runtime::ErrorNoInstallationKey) {
        printErr(QStringLiteral(
                     "corvane config: %1: the installation key %2 is missing from the registry store %3")
                     .arg(errorCode, runtime::CorvaneRegistryKey, store));
        printErr(InstallationHint);
    } else if (errorCode == runtime::ErrorNoServerAddress) {
        printErr(
            QStringLiteral(
                "corvane config: %1: no application-server address (ComputerName of [Server Information] "
                "in %2)")
                .arg(errorCode, iniFileName));
    } else {
        printErr(QStringLiteral("corvane config: %1 of %2 is empty in the registry store %3")
                     .arg(pathName, runtime::CorvaneRegistryKey, store));
    }
    return 1;
}

// A file that holds a secret (a key, a password, the customers' data) and that others may read.
void warnWhenOthersMayRead(const QString& path, const QString& holds) {
    struct stat st {};
    const QString native = platform::nativePath(path);
    if (native.isEmpty() || ::stat(QFile::encodeName(native).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if ((st.st_mode & 077) == 0)
        return;
    printErr(QStringLiteral("corvane config: warning: %1 holds %2 and can be read by other users (mode %3); "
                            "chmod 600 %1")
                 .arg(native, holds)
                 .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
}

// The settings the client and the server configuration have in common, after the base folder.
template <class Settings> void commonLines(const QString& pathName, const QString& path, const Settings& c) {
    // Settings is bound only by the field names used below, so a field renamed or removed in
    // either configuration class stops this template from compiling for it.
    line(pathName, path);
    line(QStringLiteral("WorkPath"), c.WorkPath);
    line(QStringLiteral("ProfileType"), c.ProfileType);
    line(QStringLiteral("ProfileName"), c.ProfileName);
    line(QStringLiteral("UICodePage"), c.UICodePage);
    line(QStringLiteral("DBCodePage"), c.DBCodePage);
    line(QStringLiteral("SystemCodePage"), c.SystemCodePage);
    line(QStringLiteral("UIConversion"), QString::number(c.UIConversion));
    line(QStringLiteral("DBConversion"), QString::number(c.DBConversion));
    line(QStringLiteral("SupportCallBack"), yesNo(c.SupportCallBack));
    line(QStringLiteral("IniFileName"), c.IniFileName);
}

int showClient() {
    // The constructor has read everything; its fields tell whether that worked.
    const runtime::TCorvaneIniC c;
    if (!c.ErrorCode.isEmpty() || c.ClientPath.isEmpty())
        return failure(c.ErrorCode, c.SettingsError, QStringLiteral("ClientPath"), c.IniFileName);
    commonLines(QStringLiteral("ClientPath"), c.ClientPath, c);
    line(QStringLiteral("ServerList"), serverList(c.ServerList));
    line(QStringLiteral("ErrorCode"), c.ErrorCode);
    line(QStringLiteral("LangType"), c.LangType);
    line(QStringLiteral("WorkDLLPath"), c.WorkDLLPath.join(QStringLiteral("; ")));
    line(QStringLiteral("ProductVersion"), c.ProductVersion);
    line(QStringLiteral("PDMInstallPath"), c.PDMInstallPath);
    line(QStringLiteral("PDMCompany"), c.PDMCompany);
    line(QStringLiteral("PDMDataPath"), c.PDMDataPath);
    warnWhenOthersMayRead(c.IniFileName, QStringLiteral("the shared key and the mail password"));
    return 0;
}

// The networked server listening beyond this machine without TLS sends passwords and data in the clear.
void warnAboutPlainListener(const QString& iniFile) {
    const platform::IniFile ini(iniFile);
    const QString section = QStringLiteral("Application Server");
    const QString listen = ini.ReadString(section, QStringLiteral("Listen"), QStringLiteral("127.0.0.1:211"));
    QString host = listen.left(listen.lastIndexOf(QLatin1Char(':')));
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    const bool tls = !ini.ReadString(section, QStringLiteral("Certificate"), QString()).isEmpty() &&
                     !ini.ReadString(section, QStringLiteral("PrivateKey"), QString()).isEmpty();
    if (!tls && !(host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1") ||
                     host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
        printErr(QStringLiteral("warning: the networked application server listens on %1 without TLS: "
                                "passwords and data cross the network readable; set Certificate= and "
                                "PrivateKey= in [%2] of %3")
                     .arg(listen, section, iniFile));
}

int showServer() {
    const runtime::TCorvaneIniS s;
    if (!s.ErrorCode.isEmpty() || s.ServerPath.isEmpty())
        return failure(s.ErrorCode, s.SettingsError, QStringLiteral("ServerPath"), s.IniFileName);
    commonLines(QStringLiteral("ServerPath"), s.ServerPath, s);
    for (int r = s.DBSettings.lowBound(1); r <= s.DBSettings.highBound(1); ++r) {
        for (int k = s.DBSettings.lowBound(2); k <= s.DBSettings.highBound(2); ++k) {
            const Variant& cell = s.DBSettings.at(r, k);
            if (cell.isEmpty())
                continue;
            const QString name = QStringLiteral("DBSettings[%1,%2]").arg(r).arg(k);
            line(name, runtime::TCorvaneIniS::isPasswordCell(r, k) ? QStringLiteral("***") : cellText(cell));
        }
    }
    line(QStringLiteral("ErrorCode"), s.ErrorCode);
    line(QStringLiteral("WorkDLLPath"), s.WorkDLLPath.join(QStringLiteral("; ")));
    const QString password = cellText(s.DBSettings.at(0, 2));
    line(QStringLiteral("MainConnectionString"), masked(s.MainConnectionString, password));
    line(QStringLiteral("TempConnectionString"), masked(s.TempConnectionString, password));
    line(QStringLiteral("TempDBKind"), s.TempDBKind);
    line(QStringLiteral("ProductVersion"), s.ProductVersion);
    line(QStringLiteral("DBKind"), QString::number(s.DBKind));
    warnAboutPlainListener(s.IniFileName);
    warnWhenOthersMayRead(s.IniFileName, QStringLiteral("the shared key and the database password"));
    warnWhenOthersMayRead(cellText(s.DBSettings.at(0, 4)), QStringLiteral("the ERP data"));
    return 0;
}

// Returns the exit status: 0 after help or a complete listing, 1 when the configuration could not
// be read, 2 with the usage on the error output for other arguments. Options do not combine, so
// "--server --help" gives 2.
int run(const QStringList& args) {
    if (args.size() == 1 &&
        (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        printOut(Usage);
        printOut(QStringLiteral(
            "  print the client (or with --server the server) configuration as the module reads it;"));
        printOut(QStringLiteral("  passwords show as ***"));
        return 0;
    }
    if (args.isEmpty())
        return showClient();
    if (args.size() == 1 && args.first() == QLatin1String("--server"))
        return showServer();
    printErr(Usage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before arguments() is called; mid(1) then drops the
    // program's own name.
    QCoreApplication app(argc, argv);
    return run(app.arguments().mid(1));
}
