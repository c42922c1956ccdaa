/*
 * Accepts connections and gives each a Session thread that answers requests against its own
 * object. incomingConnection() lists and starts the session; its run() takes over the socket, does
 * the TLS handshake if one is set up, authenticates, then loops through read, dispatch and write
 * until a NetworkError ends it. Sessions share the server's options, its stop flag and the list
 * guarded by m_mutex. stop() raises the flag and waits until the list is empty.
 */
#include "platform/network/ObjectServer.h"

#include "platform/network/FrameChannel.h"
#include "platform/network/NetworkError.h"
#include "platform/network/RemoteProtocol.h"
#include "platform/network/VariantCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSslSocket>
#include <QThread>

namespace platform {

namespace {

QString peerOf(const QAbstractSocket& s) {
    const QString address = s.peerAddress().toString();
    return address.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(address).arg(s.peerPort())
                                              : QStringLiteral("%1:%2").arg(address).arg(s.peerPort());
}

// The parts of a one-dimensional array of that many elements, whatever its bounds; empty for
// anything else.
QList<Variant> partsOf(const Variant& v, int count) {
    return v.isArray() && v.dimensions() == 1 && v.count() == count ? v.elements() : QList<Variant>();
}

bool isRequest(const QList<Variant>& parts) {
    // The size is tested first, so the empty list that partsOf() gives for a wrong shape is
    // rejected before an element is read.
    return parts.size() == 2 && parts[0].isText() && parts[1].isArray() && parts[1].dimensions() == 1;
}

} // namespace

// The thread object belongs to the server's thread, but run() and what it calls execute on the
// session's own. They read the server's options, certificate and key without a lock, so these must
// not change while sessions run.
class ObjectServer::Session : public QThread {
public:
    Session(ObjectServer& server, qintptr descriptor) : m_server(server), m_descriptor(descriptor) {}

protected:
    void run() override {
        const ObjectServerOptions& o = m_server.m_options;
        // Created here and not in the constructor, because a socket must be used from the thread
        // it lives in.
        std::unique_ptr<QTcpSocket> socket =
            m_server.m_tls ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(m_descriptor)) {
            m_server.log(QStringLiteral("refused a connection: %1").arg(socket->errorString()));
            // This early way out must report the end too, or stop() would wait for the session
            // forever.
            m_server.sessionEnded(this);
            return;
        }
        m_peer = peerOf(*socket);
        FrameChannel channel(*socket, o.maxFrame, m_peer);
        // Without the flag, an idle session could hold up stop() for the whole idle timeout,
        // 600000 ms by default.
        channel.setStopFlag(&m_server.m_stopping);
        QElapsedTimer time;
        time.start();
        QString end = QStringLiteral("client closed");
        try {
            // The handshake comes before authenticate(), so with TLS the shared key travels
            // encrypted.
            if (auto* ssl = dynamic_cast<QSslSocket*>(socket.get())) {
                ssl->setLocalCertificate(m_server.m_certificate);
                ssl->setPrivateKey(m_server.m_key);
                ssl->startServerEncryption();
                if (!ssl->waitForEncrypted(o.readTimeoutMs))
                    throw NetworkError(QStringLiteral("no TLS handshake (%1)").arg(ssl->errorString()));
            }
            AutomationPtr object = authenticate(channel);
            serve(channel, *object);
        } catch (const NetworkError& e) {
            end = e.text();
        }
        socket->abort();
        m_server.log(QStringLiteral("session %1%2: %3 requests in %4 ms, %5")
                         .arg(m_peer, m_user.isEmpty() ? QString() : QStringLiteral(" user ") + m_user)
                         .arg(m_requests)
                         .arg(time.elapsed())
                         .arg(end));
        // This comes last because stop() no longer waits for a session that is off the list, and
        // the server may be destroyed after that.
        m_server.sessionEnded(this);
    }

private:
    // Callers rely on this always throwing: the lines after a refusal use the values just found
    // wrong or missing. A failed write is swallowed so that the refusal stays the logged reason.
    void refuse(FrameChannel& channel, const QString& why) {
        m_server.log(QStringLiteral("refused %1: %2").arg(m_peer, why));
        try {
            channel.write(VariantCodec::encode(RemoteProtocol::answer(RemoteProtocol::Failed, why)),
                          m_server.m_options.readTimeoutMs);
        } catch (const NetworkError&) {
        }
        throw NetworkError(QStringLiteral("refused: %1").arg(why));
    }

    AutomationPtr authenticate(FrameChannel& channel) {
        const ObjectServerOptions& o = m_server.m_options;
        const QList<Variant> hello =
            partsOf(VariantCodec::decode(channel.read(o.readTimeoutMs, o.readTimeoutMs)), 3);
        // The key is checked before the class name, so the refusal that names the served class
        // goes only to a client that knew the key.
        if (hello.isEmpty() || ScalarText(hello[0]) != RemoteProtocol::Authenticate)
            refuse(channel, QStringLiteral("the first message must authenticate"));
        if (!RemoteProtocol::sameKey(ScalarText(hello[1]), o.sharedKey))
            refuse(channel, QStringLiteral("wrong shared key"));
        const QString progId = ScalarText(hello[2]);
        if (progId.compare(o.progId, Qt::CaseInsensitive) != 0)
            refuse(channel, QStringLiteral("this server serves \"%1\", not \"%2\"").arg(o.progId, progId));
        AutomationPtr object;
        try {
            // The factory runs on the session's thread, so it must allow calls from several
            // threads at once. Coming after the checks, it creates no object for a refused client.
            object = m_server.m_factory();
        } catch (const AutomationError& e) {
            refuse(channel, e.text());
        }
        channel.write(VariantCodec::encode(RemoteProtocol::answer(RemoteProtocol::Ok, o.progId)),
                      o.readTimeoutMs);
        return object;
    }

    void serve(FrameChannel& channel, AutomationObject& object) {
        const ObjectServerOptions& o = m_server.m_options;
        for (;;) {
            const QList<Variant> request =
                partsOf(VariantCodec::decode(channel.read(o.idleTimeoutMs, o.readTimeoutMs)), 2);
            if (!isRequest(request))
                refuse(channel, QStringLiteral("a request must be [operation, [arguments]]"));
            ++m_requests;
            const QString name = request[0].toText();
            QByteArray bytes = dispatch(object, name, request[1].elements());
            // write() would throw on such an answer and end the session, so a short Failed answer
            // takes its place. The operation itself has already run by then.
            if (bytes.size() > o.maxFrame) {
                const QString why = QStringLiteral("%1: the answer of %2 bytes is over the frame limit of %3")
                                        .arg(name)
                                        .arg(bytes.size())
                                        .arg(o.maxFrame);
                m_server.log(QStringLiteral("refused %1 from %2: %3").arg(name, m_peer, why));
                bytes = VariantCodec::encode(RemoteProtocol::answer(RemoteProtocol::Failed, why));
            }
            channel.write(bytes, o.readTimeoutMs);
        }
    }

    // The encoded answer: the result, or the reason the operation failed.
    QByteArray dispatch(AutomationObject& object, const QString& name, QList<Variant> args) {
        // With any other number of arguments, @Get and @Set are passed to call() like ordinary
        // operations. A successful @Set answers with a default Variant.
        try {
            Variant result;
            if (name == QLatin1String("@Get") && args.size() == 1)
                result = object.property(args[0].toText());
            else if (name == QLatin1String("@Set") && args.size() == 2)
                object.setProperty(args[0].toText(), args[1]);
            else
                result = object.call(name, args);
            // Looked up after the call, so a Connect that raises leaves the user empty. The name
            // is used only in log lines.
            if (m_user.isEmpty() && name.compare(QLatin1String("Connect"), Qt::CaseInsensitive) == 0 &&
                object.hasMember(QStringLiteral("UserID")))
                m_user = ScalarText(object.property(QStringLiteral("UserID")));
            // An object in the answer cannot travel: encoding raises, and the caller is told why
            // rather than losing the connection.
            return VariantCodec::encode(RemoteProtocol::answer(RemoteProtocol::Ok, result));
        } catch (const std::exception& e) {
            // The operation's own error goes back to the caller, as an in-process call raises it.
            const QString why = QString::fromUtf8(e.what());
            m_server.log(
                QStringLiteral("refused %1 from %2%3: %4")
                    .arg(name, m_peer,
                         m_user.isEmpty() ? QString() : QStringLiteral(" (") + m_user + QLatin1Char(')'),
                         why));
            return VariantCodec::encode(RemoteProtocol::answer(RemoteProtocol::Failed, why));
        }
    }

    ObjectServer& m_server;
    qintptr m_descriptor;
    QString m_peer;
    QString m_user;
    int m_requests = 0;
};

ObjectServer::ObjectServer(ObjectServerOptions options, Factory factory, Log log)
    : m_options(std::move(options)), m_factory(std::move(factory)), m_log(std::move(log)) {}

ObjectServer::~ObjectServer() {
    // Sessions hold a reference to this object, so they have to end before its members are
    // destroyed.
    stop();
}

void ObjectServer::log(const QString& line) const {
    // Session threads and the server's thread come here without a lock, so the given function must
    // cope with overlapping calls.
    if (m_log)
        m_log(line);
}

bool ObjectServer::start(const QHostAddress& address, quint16 port, QString* error) {
    if (m_options.sharedKey.isEmpty()) {
        *error = QStringLiteral("No shared key is set, so no client could connect");
        return false;
    }
    m_tls = !m_options.certificateFile.isEmpty() || !m_options.privateKeyFile.isEmpty();
    if (m_tls) {
        if (!QSslSocket::supportsSsl()) {
            *error = QStringLiteral("A certificate is set but this machine has no TLS support");
            return false;
        }
        const QList<QSslCertificate> chain = QSslCertificate::fromPath(m_options.certificateFile);
        QFile keyFile(m_options.privateKeyFile);
        if (chain.isEmpty()) {
            *error =
                QStringLiteral("No certificate could be read from \"%1\"").arg(m_options.certificateFile);
            return false;
        }
        if (!keyFile.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot read the private key \"%1\"").arg(m_options.privateKeyFile);
            return false;
        }
        const QByteArray pem = keyFile.readAll();
        // QSslKey has to be told the algorithm and is null when the data does not fit it, so RSA
        // is tried first and then EC.
        m_key = QSslKey(pem, QSsl::Rsa);
        if (m_key.isNull())
            m_key = QSslKey(pem, QSsl::Ec);
        if (m_key.isNull()) {
            *error = QStringLiteral("\"%1\" holds no RSA or EC private key").arg(m_options.privateKeyFile);
            return false;
        }
        m_certificate = chain.first();
    }
    // Cleared so that a stopped server can start again, and before listen(), because connections
    // are refused while it is set.
    m_stopping = false;
    if (!listen(address, port)) {
        *error =
            QStringLiteral("Cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(errorString());
        return false;
    }
    return true;
}

void ObjectServer::incomingConnection(qintptr descriptor) {
    // The count and the append below share one lock, so the limit holds: with 256 allowed and 256
    // listed, the next is refused.
    QMutexLocker lock(&m_mutex);
    if (m_stopping || m_sessions.size() >= m_options.maxConnections) {
        // Released before the refusal is sent, which may take up to a second, because sessions
        // need the mutex to end.
        lock.unlock();
        QTcpSocket socket;
        socket.setSocketDescriptor(descriptor);
        const QString why =
            QStringLiteral("the server already serves %1 sessions, its most").arg(m_options.maxConnections);
        log(QStringLiteral("refused %1: %2").arg(peerOf(socket), why));
        const QByteArray bytes = VariantCodec::encode(RemoteProtocol::answer(RemoteProtocol::Failed, why));
        FrameChannel channel(socket, m_options.maxFrame, peerOf(socket));
        try {
            channel.write(bytes, 1000);
        } catch (const NetworkError&) {
        }
        socket.abort();
        return;
    }
    auto* session = new Session(*this, descriptor);
    // Listed before it starts, so that even a session that ends at once finds itself in the list
    // to remove.
    m_sessions.append(session);
    session->start();
}

void ObjectServer::sessionEnded(Session* session) {
    QMutexLocker lock(&m_mutex);
    m_sessions.removeOne(session);
    // The thread object is deleted on the server's thread once its run() has returned.
    QObject::connect(session, &QThread::finished, session, &QObject::deleteLater);
}

int ObjectServer::sessionCount() const {
    QMutexLocker lock(&m_mutex);
    return int(m_sessions.size());
}

void ObjectServer::stop() {
    // The flag makes waiting channels throw. An operation already running in an object is not
    // interrupted, so stop() lasts until it returns.
    m_stopping = true;
    close();
    for (;;) {
        QList<Session*> running;
        {
            // The lock covers only the copy and is free during the sleep, since sessionEnded()
            // needs it to shorten the list.
            QMutexLocker lock(&m_mutex);
            running = m_sessions;
        }
        if (running.isEmpty())
            break;
        QThread::msleep(20);
    }
}

} // namespace platform
