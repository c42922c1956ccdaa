#pragma once

#include "host/services/ServerLink.h"

#include "platform/network/RemoteObject.h"

#include <QList>
#include <QString>

namespace host {

// How a client installation reaches its application server: section "Server Information" of its
// "CorvaneC.ini". ComputerName lists the servers ("a;b"), all on ServerPort (default 211); a list
// that starts with 127.0.0.1 means the server runs inside the host process. SharedKey, UseTLS
// (1/Y/YES/TRUE), CACertificate, ConnectTimeout and ReadTimeout (ms) and MaxFrameSize (bytes)
// say how to talk to a remote one.
struct AppServerClient {
    QList<platform::RemoteEndpoint> servers; // remote servers in the list's order; empty: in-process

    static AppServerClient fromIni(const QString& iniFile);
    bool inProcess() const { return servers.isEmpty(); }
};

// What the host services of the installation that the registry store names open to reach the
// application server's database: the first remote server of the client configuration that
// answers; the in-process server when the client configuration names none but the server's data
// is in a database of its own (a PostgreSQL URL); nothing (empty) when the installation's database
// file is the server's. A remote server is signed in to as `user` (with the password the program
// was given for that user, RemoteProtocol::setClientSignIn).
ServerLink::Opener appServerForServices(const QString& user = {});

} // namespace host
