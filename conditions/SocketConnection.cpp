/*
 * Opens and holds one link to a remote application server. open() reads the link settings from the
 * client's ini file, builds a list of candidate addresses and tries them one after another until
 * one connects. The resulting object is kept in m_server and its address in m_connectedServer;
 * close() resets both, and open() calls it first to drop a link that is no longer alive.
 */
#include "conditions/SocketConnection.h"

#include "platform/network/NetworkError.h"
#include "platform/network/RemoteObject.h"
#include "platform/system/IniFile.h"
#include "runtime/CorvaneIniC.h"
#include "runtime/Installation.h"

namespace conditions {

namespace {

struct Candidate {
    QString address;
    int port = 0;
};

bool isYes(const QString& value) {
    const QString v = value.toUpper();
    return v == QLatin1String("1") || v == QLatin1String("Y") || v == QLatin1String("YES") ||
           v == QLatin1String("TRUE");
}

} // namespace

TSocketConnection::TSocketConnection(platform::Component* owner) : platform::Component(owner) {}

TSocketConnection::~TSocketConnection() {
    close();
}

bool TSocketConnection::connected() const {
    if (!m_server.isObject())
        return false;
    // Holding an object is not enough: the remote end may have gone since, so the object itself is
    // asked.
    const auto remote = std::dynamic_pointer_cast<platform::RemoteObject>(m_server.toObject());
    return remote && remote->isConnected();
}

void TSocketConnection::open() {
    if (connected())
        return;
    close();
    const runtime::TCorvaneIniC ini;
    const platform::IniFile file(ini.IniFileName);
    const QString section = QStringLiteral("Server Information");
    platform::RemoteEndpoint endpoint;
    endpoint.progId = ServerName;
    endpoint.sharedKey = file.ReadString(section, QStringLiteral("SharedKey"), QString());
    endpoint.tls = isYes(file.ReadString(section, QStringLiteral("UseTLS"), QString()));
    endpoint.caCertificates = file.ReadString(section, QStringLiteral("CACertificate"), QString());
    // Without an entry the endpoint's own default is used. Out-of-range values are pulled to the
    // nearest limit, so a ConnectTimeout of 50 becomes 100 ms.
    endpoint.connectTimeoutMs = int(std::clamp<qint64>(
        file.ReadInteger(section, QStringLiteral("ConnectTimeout"), endpoint.connectTimeoutMs), 100, 600000));
    endpoint.readTimeoutMs = int(std::clamp<qint64>(
        file.ReadInteger(section, QStringLiteral("ReadTimeout"), endpoint.readTimeoutMs), 100, 86400000));
    const qint64 frame = file.ReadInteger(section, QStringLiteral("MaxFrameSize"), endpoint.maxFrame);
    // Zero or a negative size keeps the default frame limit.
    if (frame > 0)
        endpoint.maxFrame = frame;

    // The configured address first, then the rest of the list in its order (the in-process
    // address only means something to the form, not to a socket).
    QList<Candidate> candidates{{Address, Port}};
    const platform::Variant& list = ini.ServerList;
    if (list.isArray() && list.dimensions() == 2) {
        // The list holds one server per column: its first row has the addresses, the second the
        // ports. Bounds are read from the array, so it need not start at 0.
        const int row = list.bounds(1).low;
        for (int c = list.bounds(2).low; c <= list.bounds(2).high; ++c) {
            const Candidate k{platform::ScalarText(list.at(row, c)), int(list.at(row + 1, c).toInteger())};
            const bool seen = std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& o) {
                return o.address == k.address && o.port == k.port;
            });
            if (!seen && !k.address.trimmed().isEmpty() && !runtime::IsLocalHost(k.address))
                candidates.append(k);
        }
    }
    QStringList failures;
    for (const Candidate& k : candidates) {
        // Checked before the cast to quint16 below, which would otherwise turn port 70000 into
        // 4464.
        if (k.address.trimmed().isEmpty() || k.port < 1 || k.port > 65535) {
            failures << QStringLiteral("\"%1\" port %2 is no server address").arg(k.address).arg(k.port);
            continue;
        }
        endpoint.host = k.address.trimmed();
        endpoint.port = quint16(k.port);
        try {
            m_server = platform::Variant(std::static_pointer_cast<platform::AutomationObject>(
                platform::RemoteObject::connect(endpoint)));
            m_connectedServer = QStringLiteral("%1:%2").arg(endpoint.host).arg(endpoint.port);
            // The first success ends the search. A NetworkError moves on to the next candidate;
            // other exceptions leave open() at once.
            return;
        } catch (const platform::NetworkError& e) {
            failures << e.text();
        }
    }
    throw platform::NetworkError(QStringLiteral("No application server could be reached: %1")
                                     .arg(failures.join(QStringLiteral("; "))));
}

void TSocketConnection::close() {
    // The remote is closed explicitly because a variant handed out by appServer() may still hold
    // the object after m_server is reset.
    if (m_server.isObject())
        if (const auto remote = std::dynamic_pointer_cast<platform::RemoteObject>(m_server.toObject()))
            remote->close();
    m_server = platform::Variant();
    m_connectedServer.clear();
}

} // namespace conditions
