/*
 * Reads the application server's section of an ini file into a complete set of options. A new
 * object already holds usable defaults, and the number and column readers take the current value
 * as their fallback, so absent keys change nothing. Numbers that make no sense fall back silently,
 * while a malformed Listen raises an error. fromConfiguration locates the server's file and goes
 * through fromIni, or returns the plain defaults when there is no installation.
 */
#include "host/appserver/AppServerOptions.h"

#include "host/appserver/PrintCountPolicy.h"
#include "host/appserver/SessionRights.h"

#include "platform/automation/AutomationObject.h"
#include "platform/system/IniFile.h"
#include "platform/system/InstallationFiles.h"

#include <QHostAddress>

namespace host {

namespace {

// Zero does not mean unlimited: MaxRows=0 gives the fallback, 200000 by default.
qint64 positive(const platform::IniFile& ini, const char* key, qint64 fallback) {
    const qint64 v = ini.ReadInteger(QLatin1String(AppServerOptions::Section), QLatin1String(key), fallback);
    return v > 0 ? v : fallback;
}

int positiveInt(const platform::IniFile& ini, const char* key, int fallback) {
    const qint64 v = positive(ini, key, fallback);
    // A value too large for int gives the fallback instead of a truncated number, so
    // ReadTimeout=3000000000 ends as 30000.
    return v > std::numeric_limits<int>::max() ? fallback : int(v);
}

// A list of "TABLE.COLUMN" names; `fallback` when the key is absent.
QStringList columnList(const platform::IniFile& ini, const char* key, const QStringList& fallback) {
    const QString section = QLatin1String(AppServerOptions::Section);
    // Presence of the key is what counts. A key that exists but holds no dotted name gives an
    // empty list, not the defaults.
    if (!ini.ValueExists(section, QLatin1String(key)))
        return fallback;
    QStringList out;
    // Entries without a dot are dropped without an error; the rest are trimmed and put in upper
    // case, so " mtmta.ta024, x" gives the one entry MTMTA.TA024.
    for (const QString& c : ini.ReadString(section, QLatin1String(key), QString()).split(QLatin1Char(',')))
        if (c.contains(QLatin1Char('.')))
            out << c.trimmed().toUpper();
    return out;
}

} // namespace

// These two lists come from functions whose headers are included here and not in the options
// header, so they are set here instead of beside the members.
AppServerOptions::AppServerOptions()
    : printCountColumns(defaultPrintCountColumns()), amountColumns(SessionRights::defaultAmountColumns()) {}

// The outputs are written only on success, so the caller's defaults survive a refused text.
bool AppServerOptions::parseListen(const QString& text, QString* address, quint16* port) {
    // The last colon separates the port, because an IPv6 address has colons of its own:
    // "[::1]:211" splits into "[::1]" and 211.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // Covers both a text without a colon (-1) and one with nothing before it, such as ":211".
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    // QHostAddress expects an IPv6 address without its brackets.
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint p = text.mid(colon + 1).toUInt(&ok);
    // Only literal addresses pass. QHostAddress does not resolve names, so "localhost:211" is
    // refused, as is port 0.
    if (!ok || p == 0 || p > 65535 || QHostAddress(host).isNull())
        return false;
    *address = host;
    *port = quint16(p);
    return true;
}

AppServerOptions AppServerOptions::fromIni(const platform::IniFile& ini) {
    AppServerOptions o;
    const QString section = QLatin1String(Section);
    o.database = ini.ReadString(section, QStringLiteral("Database"), QString());
    const QString listen = ini.ReadString(section, QStringLiteral("Listen"), QString());
    // An absent or empty Listen keeps the default address and port. A wrong one raises, so the
    // server does not quietly listen somewhere other than configured.
    if (!listen.isEmpty() && !parseListen(listen, &o.listenAddress, &o.listenPort))
        throw platform::AutomationError(
            QStringLiteral("%1: Listen=%2 is no ADDR:PORT").arg(ini.fileName(), listen));
    o.sharedKey = ini.ReadString(section, QStringLiteral("SharedKey"), QString());
    o.certificateFile = ini.ReadString(section, QStringLiteral("Certificate"), QString());
    o.privateKeyFile = ini.ReadString(section, QStringLiteral("PrivateKey"), QString());
    o.maxFrameSize = positive(ini, "MaxFrameSize", o.maxFrameSize);
    o.readTimeoutMs = positiveInt(ini, "ReadTimeout", o.readTimeoutMs);
    o.idleTimeoutMs = positiveInt(ini, "IdleTimeout", o.idleTimeoutMs);
    o.maxConnections = positiveInt(ini, "MaxConnections", o.maxConnections);
    o.statementTimeoutMs = positiveInt(ini, "StatementTimeout", o.statementTimeoutMs);
    o.maxRows = positive(ini, "MaxRows", o.maxRows);
    o.maxAnswerSize = positive(ini, "MaxAnswerSize", o.maxAnswerSize);
    o.maxValueSize = positive(ini, "MaxValueSize", o.maxValueSize);
    // Names are stored in upper case and blank entries skipped. Without the key the list stays
    // empty, and RunFreeSQL gets no extra tables to change.
    for (const QString& t :
         ini.ReadString(section, QStringLiteral("FreeSQLTables"), QString()).split(QLatin1Char(',')))
        if (!t.trimmed().isEmpty())
            o.freeSqlTables << t.trimmed().toUpper();
    o.maxHelloSize = positive(ini, "MaxHelloSize", o.maxHelloSize);
    o.helloTimeoutMs = positiveInt(ini, "HelloTimeout", o.helloTimeoutMs);
    o.maxSigningIn = positiveInt(ini, "MaxSigningIn", o.maxSigningIn);
    o.maxSigningInPerAddress = positiveInt(ini, "MaxSigningInPerAddress", o.maxSigningInPerAddress);
    o.printCountColumns = columnList(ini, "PrintCountColumns", o.printCountColumns);
    o.amountColumns = columnList(ini, "AmountColumns", o.amountColumns);
    return o;
}

QString AppServerOptions::serverIniFile() {
    // The same file the server's database settings come from, profiles included.
    const platform::InstallationFiles files =
        platform::LocateInstallationFiles(QStringLiteral("ServerPath"), QStringLiteral("CorvaneS.ini"));
    return files.basePath.isEmpty() ? QString() : files.iniFileName;
}

// Nothing is kept between calls: the file is located and read again each time.
AppServerOptions AppServerOptions::fromConfiguration() {
    const QString file = serverIniFile();
    if (file.isEmpty())
        return AppServerOptions();
    return fromIni(platform::IniFile(file));
}

} // namespace host
