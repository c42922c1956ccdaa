#include "conditions/SocketConnection.h"

#include "platform/automation/AutomationObject.h"

namespace conditions {

TSocketConnection::TSocketConnection(platform::Component* owner) : platform::Component(owner) {}

void TSocketConnection::open() {
    if (m_connected)
        return;
    throw platform::AutomationError(
        QStringLiteral(
            "No connection to the application server at %1:%2: remote servers are not supported yet")
            .arg(Address)
            .arg(Port));
}

void TSocketConnection::close() {
    m_connected = false;
    m_server = platform::Variant();
}

} // namespace conditions
