// The fax server list of the settings: either refused with FaxError, or servers with a name, a
// host name or address a command line can carry as it stands, and a port from 1 to 65535; the
// list written back as "name(address);..." reads as the same servers.
#include "FuzzSupport.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/FaxSettings.h"

#include <QRegularExpression>

using delivery::FaxServer;

namespace {

QString shown(const QList<FaxServer>& servers) {
    QStringList out;
    for (const FaxServer& s : servers)
        out << QStringLiteral("%1|%2|%3|%4").arg(s.name, s.address, s.host).arg(s.port);
    return out.join(QLatin1Char('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    QList<FaxServer> servers;
    try {
        servers = delivery::FaxSettings::parseServers(text);
    } catch (const delivery::FaxError&) {
        return 0;
    }
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    QStringList written;
    for (const FaxServer& s : servers) {
        fuzz::check(!s.name.isEmpty() && s.name == s.name.trimmed(), "a server without a name");
        fuzz::check(!s.name.contains(QLatin1Char('(')) && !s.name.contains(QLatin1Char(')')),
                    "a server name with parentheses");
        if (!host.match(s.host).hasMatch())
            fuzz::fail(QStringLiteral("the host \"%1\" of \"%2\"").arg(s.host, text));
        fuzz::check(s.port >= 1 && s.port <= 65535, "a port outside 1 to 65535");
        fuzz::check(s.address == s.host || s.address.startsWith(s.host + QLatin1Char(':')),
                    "an address that is not the host");
        written << s.name + QLatin1Char('(') + s.address + QLatin1Char(')');
    }
    try {
        fuzz::checkEqual(shown(delivery::FaxSettings::parseServers(written.join(QLatin1Char(';')))),
                         shown(servers), "the list written back reads differently");
    } catch (const delivery::FaxError& e) {
        fuzz::fail(QStringLiteral("the list written back is refused: %1").arg(e.text()));
    }
    return 0;
}
