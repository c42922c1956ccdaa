#pragma once

#include "platform/components/Component.h"
#include "platform/variant/Variant.h"

namespace conditions {

// The condition form's connection to a remote application server: address, port and the server
// class to ask for. Only the local case (an in-process server made by ProgID) is served today;
// opening a connection to a remote address raises, so the form reports the server unavailable.
class TSocketConnection : public platform::Component {
    Q_OBJECT
public:
    explicit TSocketConnection(platform::Component* owner);

    QString Address;
    int Port = 211;
    bool SupportCallbacks = false;
    QString ServerName;
    platform::Component* ObjectBroker = nullptr;

    bool connected() const { return m_connected; }
    // Raises platform::AutomationError: remote connections are not available yet.
    void open();
    void close();
    // The remote server object; unassigned while not connected.
    platform::Variant appServer() const { return m_server; }

private:
    bool m_connected = false;
    platform::Variant m_server;
};

} // namespace conditions
