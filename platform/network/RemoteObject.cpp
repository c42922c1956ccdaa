/*
 * Makes an automation object on a server usable as if it were local: calls and property access
 * become request frames, and the answer's value or error comes back to the caller. Connecting
 * opens the socket, sends the hello and hands out the object only after the server has accepted
 * it. From then on everything passes through one blocking round trip, which matches an answer to
 * its request by order alone. Any break in that order therefore closes the connection for good,
 * while an error of the operation itself leaves it usable.
 */
#include "platform/network/RemoteObject.h"

#include "platform/network/FrameChannel.h"
#include "platform/network/NetworkError.h"
#include "platform/network/RemoteProtocol.h"
#include "platform/network/VariantCodec.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

namespace platform {

namespace {

// The message catalogue's "the connection to the application server broke off" code.
const QString ConnectionLost = QStringLiteral("E;000007;");

QString peerText(const RemoteEndpoint& e) {
    return e.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(e.host).arg(e.port)
                                             : QStringLiteral("%1:%2").arg(e.host).arg(e.port);
}

// A server's answer [status, value], whatever the array's bounds; false for anything else.
bool readAnswer(const Variant& answer, qint64* status, Variant* value) {
    // The elements are addressed from the lower bound, so an array running 1 to 2 reads as well as
    // one running 0 to 1. The outputs are left untouched when the shape is wrong.
    if (!answer.isArray() || answer.dimensions() != 1 || answer.count() != 2)
        return false;
    const Variant& s = answer.at(answer.lowBound());
    if (s.type() != Variant::Type::Integer)
        return false;
    *status = s.toInteger();
    *value = answer.at(answer.lowBound() + 1);
    return true;
}

} // namespace

RemoteObject::~RemoteObject() {
    close();
}

// Raises instead of returning a half-connected object; whatever was opened by then is released as
// the local pointers go out of scope.
std::shared_ptr<RemoteObject> RemoteObject::connect(const RemoteEndpoint& endpoint) {
    std::shared_ptr<RemoteObject> object(new RemoteObject());
    object->m_endpoint = endpoint;
    const QString peer = peerText(endpoint);
    if (endpoint.tls) {
        if (!QSslSocket::supportsSsl())
            throw NetworkError(QStringLiteral("No TLS support on this machine to reach %1").arg(peer));
        auto socket = std::make_unique<QSslSocket>();
        if (!endpoint.caCertificates.isEmpty()) {
            const QList<QSslCertificate> cas = QSslCertificate::fromPath(endpoint.caCertificates);
            if (cas.isEmpty())
                throw NetworkError(
                    QStringLiteral("No certificate could be read from %1").arg(endpoint.caCertificates));
            // Replaces the default authorities with the given ones, and must happen before the
            // handshake starts to have an effect on it.
            QSslConfiguration config = socket->sslConfiguration();
            config.setCaCertificates(cas);
            socket->setSslConfiguration(config);
        }
        socket->connectToHostEncrypted(endpoint.host, endpoint.port);
        if (!socket->waitForEncrypted(endpoint.connectTimeoutMs))
            throw NetworkError(
                QStringLiteral("No TLS connection to %1: %2").arg(peer, socket->errorString()));
        object->m_socket = std::move(socket);
    } else {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(endpoint.host, endpoint.port);
        if (!socket->waitForConnected(endpoint.connectTimeoutMs))
            throw NetworkError(QStringLiteral("No connection to %1: %2").arg(peer, socket->errorString()));
        object->m_socket = std::move(socket);
    }
    // A request is often a small frame followed by a wait for the answer; without this option the
    // system may hold such a frame back to merge it with later data.
    object->m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The channel keeps a reference to the socket, so the socket must be in its final owner first
    // and outlive the channel.
    object->m_channel = std::make_unique<FrameChannel>(*object->m_socket, endpoint.maxFrame, peer);
    QList<Variant> helloParts{RemoteProtocol::Authenticate, endpoint.sharedKey, endpoint.progId};
    RemoteProtocol::SignIn signIn{endpoint.user, endpoint.password};
    // Without a user in the endpoint, both user and password come from clientSignIn() and the
    // endpoint's password is dropped. With a user but no password, only the password is looked up.
    // If there is still no user, the hello keeps its three parts.
    if (signIn.user.isEmpty())
        signIn = RemoteProtocol::clientSignIn();
    else if (signIn.password.isEmpty())
        signIn.password = RemoteProtocol::clientPassword(signIn.user);
    if (!signIn.user.isEmpty())
        helloParts << signIn.user << signIn.password;
    const Variant hello(helloParts);
    Variant answer;
    try {
        // The connect timeout applies anew to each step: writing the hello, waiting for the answer
        // to begin and receiving the rest.
        object->m_channel->write(VariantCodec::encode(hello), endpoint.connectTimeoutMs);
        answer = VariantCodec::decode(
            object->m_channel->read(endpoint.connectTimeoutMs, endpoint.connectTimeoutMs));
    } catch (const NetworkError& e) {
        // Raised again with the peer's name, so that connectFirst() can list which server failed
        // in which way.
        throw NetworkError(QStringLiteral("%1 did not take the connection: %2").arg(peer, e.text()));
    }
    qint64 status = RemoteProtocol::Failed;
    Variant why;
    if (!readAnswer(answer, &status, &why))
        throw NetworkError(QStringLiteral("%1 refused the connection: no answer").arg(peer));
    if (status != RemoteProtocol::Ok)
        throw NetworkError(QStringLiteral("%1 refused the connection: %2").arg(peer, ScalarText(why)));
    return object;
}

// Tries the endpoints in the given order. A refusal, such as a wrong key, moves on to the next
// just like an unreachable host.
std::shared_ptr<RemoteObject> RemoteObject::connectFirst(const QList<RemoteEndpoint>& endpoints) {
    QStringList failures;
    for (const RemoteEndpoint& e : endpoints) {
        try {
            return connect(e);
        } catch (const NetworkError& error) {
            failures << error.text();
        }
    }
    // Each failed attempt adds a line, so an empty list here means there was no endpoint to try.
    if (failures.isEmpty())
        throw NetworkError(QStringLiteral("No application server is configured"));
    throw NetworkError(QStringLiteral("No application server could be reached: %1")
                           .arg(failures.join(QStringLiteral("; "))));
}

// Tells the socket's last known state without asking the server; a peer that vanished silently
// shows up at the next round trip.
bool RemoteObject::isConnected() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

QString RemoteObject::peer() const {
    return peerText(m_endpoint);
}

void RemoteObject::close() {
    // The channel goes before the socket it refers to. Afterwards both are null, so a second close
    // does nothing and roundTrip() refuses to send; there is no reconnecting.
    if (m_socket) {
        m_socket->abort();
        m_channel.reset();
        m_socket.reset();
    }
}

// Raises NetworkError when the conversation broke, and a plain AutomationError when the server
// answered that the operation failed. After the latter the next call can go ahead.
Variant RemoteObject::roundTrip(const Variant& request, const QString& what) {
    if (!m_channel)
        throw NetworkError(ConnectionLost +
                           QStringLiteral("%1: the connection to %2 is closed").arg(what, peer()));
    Variant answer;
    try {
        m_channel->write(VariantCodec::encode(request), m_endpoint.readTimeoutMs);
        // The first of the two waits also covers the time the operation runs on the server, so
        // readTimeoutMs must exceed the longest call expected.
        answer = VariantCodec::decode(m_channel->read(m_endpoint.readTimeoutMs, m_endpoint.readTimeoutMs));
    } catch (const NetworkError& e) {
        // A broken conversation cannot be resumed: the next call must not read this one's answer.
        close();
        throw NetworkError(ConnectionLost + QStringLiteral("%1: %2").arg(what, e.text()));
    }
    qint64 status = RemoteProtocol::Failed;
    Variant value;
    if (!readAnswer(answer, &status, &value)) {
        // An answer of the wrong shape means the two sides no longer agree on the conversation, so
        // it is ended like a broken one.
        close();
        throw NetworkError(ConnectionLost +
                           QStringLiteral("%1: %2 answered with no status").arg(what, peer()));
    }
    if (status != RemoteProtocol::Ok)
        throw AutomationError(ScalarText(value));
    return value;
}

// Sends [name, [values]]. The caller's args are only read: what the server's method does to its
// arguments does not come back, just the result.
Variant RemoteObject::call(const QString& name, VariantArgs& args) {
    QList<Variant> values;
    for (const Variant& a : args)
        values.append(a.deref());
    return roundTrip(Variant(QList<Variant>{name, Variant(values)}), name);
}

Variant RemoteObject::property(const QString& name) {
    // The server takes "@Get" as a property read only with exactly one argument, the property's
    // name.
    return roundTrip(Variant(QList<Variant>{QStringLiteral("@Get"), Variant(QList<Variant>{name})}), name);
}

void RemoteObject::setProperty(const QString& name, const Variant& value) {
    // The answer's value is dropped but still waited for, so a failed assignment raises here and
    // not at some later call.
    roundTrip(Variant(QList<Variant>{QStringLiteral("@Set"), Variant(QList<Variant>{name, value.deref()})}),
              name);
}

} // namespace platform
