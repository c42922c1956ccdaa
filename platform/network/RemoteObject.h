#pragma once

#include "platform/automation/AutomationObject.h"

#include <QString>

#include <memory>

class QAbstractSocket;

namespace platform {

class FrameChannel;

// How a client reaches an object server.
struct RemoteEndpoint {
    QString host;
    quint16 port = 0;
    QString progId;         // the class asked for
    QString sharedKey;      // presented before the first call
    QString user, password; // who signs in; no user: the program's sign-in (RemoteProtocol::clientSignIn)
    bool tls = false;       // TLS, checking the server's certificate
    QString caCertificates; // PEM file of the authorities the server's certificate must chain to
    int connectTimeoutMs = 5000;
    int readTimeoutMs = 120000; // an answer must arrive within this
    qint64 maxFrame = 64LL * 1024 * 1024;
};

// An automation object that lives in a server process: each call travels as one request frame and
// waits for its answer. Arguments go by value (a by-reference argument sends what it points to).
// Calls are made from the thread that connected.
class RemoteObject : public AutomationObject {
public:
    ~RemoteObject() override;

    // Connects, authenticates and asks for the class; raises NetworkError with the reason.
    static std::shared_ptr<RemoteObject> connect(const RemoteEndpoint& endpoint);
    // The first of `endpoints`, in order, that takes the connection; raises NetworkError naming
    // every server tried and why each failed.
    static std::shared_ptr<RemoteObject> connectFirst(const QList<RemoteEndpoint>& endpoints);

    // Raises AutomationError with the server's text when the operation failed there, and
    // NetworkError with the coded message "E;000007;..." when the connection broke.
    Variant call(const QString& name, VariantArgs& args) override;
    using AutomationObject::call;
    Variant property(const QString& name) override;
    void setProperty(const QString& name, const Variant& value) override;
    // Members are known only to the server: every name is taken to exist.
    bool hasMember(const QString&) const override { return true; }

    bool isConnected() const;
    void close();
    QString peer() const;

private:
    RemoteObject() = default;
    Variant roundTrip(const Variant& request, const QString& what);

    std::unique_ptr<QAbstractSocket> m_socket;
    std::unique_ptr<FrameChannel> m_channel;
    RemoteEndpoint m_endpoint;
};

} // namespace platform
