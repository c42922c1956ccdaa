#pragma once

#include "host/delivery/DeliveryInstallation.h"

#include <QList>
#include <QString>

namespace delivery {

// One fax server of the list: "name(host)" or "name(host:port)".
struct FaxServer {
    QString name;
    QString address; // what stands in the parentheses, as the server list gives it
    QString host;
    int port = 4559; // the HylaFAX client port
};

// Section [Fax] of the installation's CorvaneC.ini.
//   Servers         "name(host);name(host:port)"; none: the fax program's own default server, or
//                   the spool folder where Spool names one
//   SendFax         the program that submits a job; default sendfax on PATH
//   Spool           folder to keep the jobs in when no server is set, for "corvane faxspool --send"
//                   to hand over later; none by default
//   Timeout         seconds a sendfax run may take before it is stopped; default 60
//   ConnectTimeout  seconds ConnectFaxServer waits for a server; default 5
struct FaxSettings {
    QList<FaxServer> servers;
    QString sendFax = QStringLiteral("sendfax");
    QString spool; // on this file system, ends in "/"; empty: none
    int timeoutSeconds = 60;
    int connectTimeoutSeconds = 5;

    bool usesSpool() const { return servers.isEmpty() && !spool.isEmpty(); }
    bool usesDefaultServer() const { return servers.isEmpty() && spool.isEmpty(); }

    // Raises FaxError naming the entry or setting that cannot be used.
    static FaxSettings read(const DeliveryInstallation& installation);
    static QList<FaxServer> parseServers(const QString& text);
};

} // namespace delivery
