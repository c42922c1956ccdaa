#pragma once

#include "platform/components/Component.h"
#include "platform/variant/Variant.h"

namespace conditions {

// The condition form's connection to a remote application server: address, port and the server
// class to ask for. open() tries `Address`:`Port` first and then, in order, the other servers of
// the client configuration's server list, and keeps the first that takes the connection.
//
// From "CorvaneC.ini", section "Server Information": SharedKey (presented before the first
// call), UseTLS (1/Y/YES/TRUE: TLS, checking the server's certificate), CACertificate (PEM file
// of the authorities that sign it), ConnectTimeout and ReadTimeout (ms), MaxFrameSize (bytes).
class TSocketConnection : public platform::Component {
    Q_OBJECT
public:
    explicit TSocketConnection(platform::Component* owner);
    ~TSocketConnection() override;

    QString Address;
    int Port = 211;
    bool SupportCallbacks = false;
    QString ServerName;
    platform::Component* ObjectBroker = nullptr;

    bool connected() const;
    // Raises platform::NetworkError naming every server tried and why each failed.
    void open();
    void close();
    // The remote server object; unassigned while not connected.
    platform::Variant appServer() const { return m_server; }
    // "address:port" of the server that took the connection; empty while not connected.
    QString connectedServer() const { return m_connectedServer; }

private:
    platform::Variant m_server;
    QString m_connectedServer;
};

} // namespace conditions
