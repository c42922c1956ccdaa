/*
 * Works out how to reach the application server and hands back a function that opens it. fromIni
 * turns the client's configuration into a list of remote endpoints, where an empty list stands for
 * the in-process server. appServerForServices builds on that list and on the server's own options,
 * and postpones connecting until the returned function is called.
 */
#include "host/appserver/AppServerClient.h"

#include "host/appserver/AppServer.h"
#include "host/appserver/AppServerOptions.h"

#include "platform/automation/ProgIdRegistry.h"
#include "platform/system/IniFile.h"
#include "platform/system/InstallationFiles.h"

#include <algorithm>

namespace host {

namespace {

// Case and surrounding spaces do not matter. Anything outside the four words, such as "on" or an
// empty value, counts as no.
bool isYes(const QString& value) {
    const QString v = value.trimmed().toUpper();
    return v == QLatin1String("1") || v == QLatin1String("Y") || v == QLatin1String("YES") ||
           v == QLatin1String("TRUE");
}

const QString LocalHost = QStringLiteral("127.0.0.1");

} // namespace

AppServerClient AppServerClient::fromIni(const QString& iniFile) {
    const platform::IniFile ini(iniFile);
    const QString section = QStringLiteral("Server Information");
    platform::RemoteEndpoint e;
    e.progId = QString::fromLatin1(AppServer::ProgId);
    e.sharedKey = ini.ReadString(section, QStringLiteral("SharedKey"), QString());
    e.tls = isYes(ini.ReadString(section, QStringLiteral("UseTLS"), QString()));
    e.caCertificates = ini.ReadString(section, QStringLiteral("CACertificate"), QString());
    // Timeouts outside the range move to the nearest limit: 50 becomes 100. Clamping in 64 bits
    // before the cast keeps a huge value from wrapping in int.
    e.connectTimeoutMs = int(std::clamp<qint64>(
        ini.ReadInteger(section, QStringLiteral("ConnectTimeout"), e.connectTimeoutMs), 100, 600000));
    e.readTimeoutMs = int(std::clamp<qint64>(
        ini.ReadInteger(section, QStringLiteral("ReadTimeout"), e.readTimeoutMs), 100, 86400000));
    // Zero or a negative size keeps the endpoint's default.
    const qint64 frame = ini.ReadInteger(section, QStringLiteral("MaxFrameSize"), e.maxFrame);
    if (frame > 0)
        e.maxFrame = frame;
    const qint64 port = ini.ReadInteger(section, QStringLiteral("ServerPort"), 211);

    AppServerClient client;
    QStringList addresses;
    for (const QString& a :
         ini.ReadString(section, QStringLiteral("ComputerName"), LocalHost).split(QLatin1Char(';')))
        if (!a.trimmed().isEmpty())
            addresses << a.trimmed();
    if (addresses.isEmpty() || addresses.first() == LocalHost || port < 1 || port > 65535)
        return client;
    for (const QString& a : addresses) {
        if (a == LocalHost || std::any_of(client.servers.begin(), client.servers.end(),
                                          [&](const platform::RemoteEndpoint& o) { return o.host == a; }))
            continue;
        // The endpoint e serves as a template: append stores a copy, and between copies just the
        // host changes.
        e.host = a;
        e.port = quint16(port);
        client.servers.append(e);
    }
    return client;
}

ServerLink::Opener appServerForServices(const QString& user) {
    const platform::InstallationFiles files =
        platform::LocateInstallationFiles(QStringLiteral("ClientPath"), QStringLiteral("CorvaneC.ini"));
    const AppServerClient client =
        files.basePath.isEmpty() ? AppServerClient{} : AppServerClient::fromIni(files.iniFileName);
    // The user is set on a copy of the list, which the opener then captures by value because the
    // client is local to this function.
    QList<platform::RemoteEndpoint> servers = client.servers;
    for (platform::RemoteEndpoint& e : servers)
        e.user = user;
    if (!client.inProcess())
        return [servers]() -> platform::AutomationPtr {
            return platform::RemoteObject::connectFirst(servers);
        };
    // Reached only when the client names no remote server. The server's own Database setting now
    // decides whether an opener is needed at all.
    if (!AppServerOptions::fromConfiguration().database.isEmpty())
        return []() -> platform::AutomationPtr {
            return platform::CreateAutomationObject(QString::fromLatin1(AppServer::ProgId));
        };
    return {};
}

} // namespace host
