/*
 * Accepts connections on the server's thread and gives each one that fits the signing-in budget a
 * thread of its own; others wait in a list or are refused at once. A session thread checks the
 * hello, moves itself from the signing-in budget to the signed-in one, makes its object, then
 * answers requests in turn until an exception ends it. The counters, the session list and the
 * waiting list are shared by these threads and guarded by one mutex. When a signing-in place
 * frees, a queued call brings the server's thread back to the waiting list. Stopping raises a flag
 * that sessions watch, then waits until the last one has left the list.
 */
#include "platform/network/ObjectServer.h"

#include "platform/network/FrameChannel.h"
#include "platform/network/NetworkError.h"
#include "platform/network/RemoteProtocol.h"
#include "platform/network/VariantCodec.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSslSocket>
#include <QThread>

#include <sys/socket.h>

#include <new>

namespace platform {

namespace {

// An IPv6 address holds colons itself, so brackets keep its last group apart from the port.
QString peerOf(const QAbstractSocket& s) {
    const QString address = s.peerAddress().toString();
    return address.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(address).arg(s.peerPort())
                                              : QStringLiteral("%1:%2").arg(address).arg(s.peerPort());
}

// The parts of a one-dimensional array of that many elements, whatever its bounds; empty for
// anything else.
QList<Variant> partsOf(const Variant& v, int count) {
    // The empty list doubles as "wrong shape", which works because callers ask for 5, 3 or 2
    // elements and never for 0.
    return v.isArray() && v.dimensions() == 1 && v.count() == count ? v.elements() : QList<Variant>();
}

// What a message of that many bytes may make a session hold.
qint64 memoryBudget(const QByteArray& bytes, int factor) {
    // The cast makes the product 64-bit. With a factor of 8, a hello of 4096 bytes may lead to 8 *
    // 4096 + 65536 = 98304 bytes; the fixed part leaves room for tiny messages.
    return qint64(factor) * bytes.size() + 64 * 1024;
}

// The address a connection comes from, read before any thread is started for it.
QString addressOf(qintptr descriptor) {
    // sockaddr_storage is large enough for IPv4 and IPv6 alike. When the peer is already gone the
    // result is an empty string, so such connections share one entry in the per-address counts.
    sockaddr_storage storage{};
    socklen_t length = sizeof(storage);
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&storage), &length) != 0)
        return QString();
    return QHostAddress(reinterpret_cast<const sockaddr*>(&storage)).toString();
}

// The size test comes first because partsOf() hands over an empty list for a malformed message,
// and indexing that would be out of range.
bool isRequest(const QList<Variant>& parts) {
    return parts.size() == 2 && parts[0].isText() && parts[1].isArray() && parts[1].dimensions() == 1;
}

} // namespace

// One connection's thread. The object is created on the server's thread, while run() and all it
// calls work on the new one. The address is handed in, not read again, because the budget was
// counted under that very string and must be given back under it.
class ObjectServer::Session : public QThread {
public:
    Session(ObjectServer& server, qintptr descriptor, QString address)
        : m_server(server), m_descriptor(descriptor), m_address(std::move(address)) {}

    const QString& address() const { return m_address; }
    bool admitted = false; // moved from the signing-in budget to the signed-in one (under the server's lock)

protected:
    // The socket is created here, not in the constructor, because a Qt socket belongs to the
    // thread that makes it. serve() has no normal way out, so sessions end through one of the
    // handlers below. The automation object lives inside the try block and is therefore destroyed
    // on this thread before the socket is aborted.
    void run() override {
        const ObjectServerOptions& o = m_server.m_options;
        std::unique_ptr<QTcpSocket> socket =
            m_server.m_tls ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(m_descriptor)) {
            m_server.log(QStringLiteral("refused a connection: %1").arg(socket->errorString()));
            m_server.sessionEnded(this);
            return;
        }
        m_peer = peerOf(*socket);
        FrameChannel channel(*socket, o.maxFrame, m_peer);
        channel.setStopFlag(&m_server.m_stopping);
        QElapsedTimer time;
        time.start();
        QString end = QStringLiteral("client closed");
        try {
            // The cast gives null for the plain socket, which skips the handshake. Nothing may be
            // read or written through the channel before encryption stands.
            if (auto* ssl = dynamic_cast<QSslSocket*>(socket.get())) {
                ssl->setLocalCertificate(m_server.m_certificate);
                ssl->setPrivateKey(m_server.m_key);
                ssl->startServerEncryption();
                if (!ssl->waitForEncrypted(std::min(o.helloTimeoutMs, o.readTimeoutMs)))
                    throw NetworkError(QStringLiteral("no TLS handshake (%1)").arg(ssl->errorString()));
            }
            AutomationPtr object = authenticate(channel);
            serve(channel, *object);
        } catch (const NetworkError& e) {
            end = e.text();
        } catch (const std::bad_alloc&) {
            // The session that ran out of memory ends alone; the others go on.
            end = QStringLiteral("ran out of memory, the session ended");
        } catch (const std::exception& e) {
            end = QStringLiteral("failed: %1").arg(QString::fromUtf8(e.what()));
        } catch (...) {
            end = QStringLiteral("failed");
        }
        socket->abort();
        m_server.log(QStringLiteral("session %1%2: %3 requests in %4 ms, %5")
                         .arg(m_peer, m_user.isEmpty() ? QString() : QStringLiteral(" user ") + m_user)
                         .arg(m_requests)
                         .arg(time.elapsed())
                         .arg(end));
        // Must stay the last use of m_server: once the session has left the list, stop() can
        // return and the server can be destroyed.
        m_server.sessionEnded(this);
    }

private:
    // Never returns normally. Callers rely on that: the code after a failed check runs as if the
    // check had passed. A refusal that cannot be delivered is ignored, since the session ends
    // either way and the log already holds the reason.
    void refuse(FrameChannel& channel, const QString& why) {
        m_server.log(QStringLiteral("refused %1: %2").arg(m_peer, why));
        try {
            channel.write(VariantCodec::encode(RemoteProtocol::answer(RemoteProtocol::Failed, why)),
                          m_server.m_options.readTimeoutMs);
        } catch (const NetworkError&) {
        }
        throw NetworkError(QStringLiteral("refused: %1").arg(why));
    }

    // Waits `ms` unless the server stops first.
    void pause(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !m_server.m_stopping)
            QThread::msleep(std::min<qint64>(50, ms - t.elapsed()));
    }

    // A failed check: counted for `key`, answered after a delay that grows with the failures in a row.
    void refuseThrottled(FrameChannel& channel, const QString& key, const QString& why) {
        // The failure is counted before the pause, so parallel attempts under the same key add up
        // while this one still waits. The pause holds up this session's thread alone, which keeps
        // its place in the signing-in budget meanwhile.
        int delay = 0;
        const int failures = m_server.m_throttle.failed(key, &delay);
        m_server.log(
            QStringLiteral("failed sign-in from %1: %2 (%3 in a row)").arg(m_peer, why).arg(failures));
        pause(delay);
        refuse(channel, why);
    }

    // Each step relies on the ones before it: room on the server, the shared key, the class, the
    // user, a signed-in place, and last the object. The refusal that names the served class thus
    // goes only to peers that have presented the key.
    AutomationPtr authenticate(FrameChannel& channel) {
        const ObjectServerOptions& o = m_server.m_options;
        // A full server says so as soon as the peer can read it (over TLS, once the handshake is done).
        if (m_server.full())
            refuse(channel,
                   QStringLiteral("the server already serves %1 sessions, its most").arg(o.maxConnections));
        // run() set the channel up with the full limit. It is lowered before the first read and
        // raised again once admit() has succeeded, so a stranger cannot announce a frame of many
        // megabytes.
        channel.setMaxFrame(o.maxHelloSize);
        // The shorter of the two limits applies: with the defaults, min(5000, 30000) = 5000 ms.
        const int helloMs = std::min(o.helloTimeoutMs, o.readTimeoutMs);
        const QByteArray bytes = channel.read(helloMs, helloMs);
        const Variant message = VariantCodec::decode(bytes, memoryBudget(bytes, o.memoryFactor));
        // The hello has five parts with a user and password, or three without: the Authenticate
        // mark, the shared key and the class name come first in both.
        QList<Variant> hello = partsOf(message, 5);
        if (hello.isEmpty())
            hello = partsOf(message, 3);
        if (hello.isEmpty() || ScalarText(hello[0]) != RemoteProtocol::Authenticate)
            refuse(channel, QStringLiteral("the first message must authenticate"));
        if (!RemoteProtocol::sameKey(ScalarText(hello[1]), o.sharedKey))
            refuseThrottled(channel, QStringLiteral("key@") + m_address, QStringLiteral("wrong shared key"));
        m_server.m_throttle.succeeded(QStringLiteral("key@") + m_address);
        const QString progId = ScalarText(hello[2]);
        if (progId.compare(o.progId, Qt::CaseInsensitive) != 0)
            refuse(channel, QStringLiteral("this server serves \"%1\", not \"%2\"").arg(o.progId, progId));
        // Stays empty without a sign-in check, even if the peer sent a user, and the factory then
        // gets the empty name.
        QString user;
        if (o.signIn) {
            // The size is tested first, so a three-part hello is refused here before parts 3 and 4
            // are touched.
            if (hello.size() != 5 || !hello[3].isText() || !hello[4].isText() ||
                hello[3].toText().trimmed().isEmpty())
                refuse(channel, QStringLiteral("sign in with a user and a password"));
            user = hello[3].toText().trimmed();
            // Failures are counted per user and address together, so wrong passwords sent from one
            // address do not delay the same user signing in from another.
            const QString key = user + QLatin1Char('@') + m_address;
            SignInResult result;
            try {
                // Runs on this session's thread without the server's lock, so a slow check does
                // not hold up other sessions. A standard exception from it counts as a failed
                // sign-in, with its text as the reason, and is throttled like a wrong password.
                result = o.signIn({user, hello[4].toText(), m_address});
            } catch (const std::exception& e) {
                result = {false, QString::fromUtf8(e.what())};
            }
            if (!result.accepted)
                refuseThrottled(channel, key,
                                QStringLiteral("user \"%1\" not signed in: %2").arg(user, result.why));
            m_server.m_throttle.succeeded(key);
            m_user = user;
        }
        // The earlier look at full() reserved nothing. With 255 of 256 places taken, two sessions
        // can both pass it; the first to get here takes the last place and the second is refused.
        if (!m_server.admit(this))
            refuse(channel,
                   QStringLiteral("the server already serves %1 sessions, its most").arg(o.maxConnections));
        channel.setMaxFrame(o.maxFrame);
        AutomationPtr object;
        try {
            // Made only after admission, so a refused peer costs no object. If the factory fails,
            // the session already counts as signed in, and sessionEnded() gives that place back.
            object = m_server.m_factory(user);
        } catch (const AutomationError& e) {
            refuse(channel, e.text());
        }
        channel.write(VariantCodec::encode(RemoteProtocol::answer(RemoteProtocol::Ok, o.progId)),
                      o.readTimeoutMs);
        return object;
    }

    // Handles one request at a time, so answers leave in the order the requests came. The loop has
    // no exit of its own: a closed connection, a timeout or a stop request surfaces as an
    // exception from the channel.
    void serve(FrameChannel& channel, AutomationObject& object) {
        const ObjectServerOptions& o = m_server.m_options;
        for (;;) {
            QList<Variant> request;
            {
                // The inner block frees the raw frame before the operation runs, so a large
                // request is not held twice during a long call.
                const QByteArray message = channel.read(o.idleTimeoutMs, o.readTimeoutMs);
                request = partsOf(VariantCodec::decode(message, memoryBudget(message, o.memoryFactor)), 2);
            }
            // A malformed request ends the session, unlike a failed operation, which dispatch()
            // turns into an answer.
            if (!isRequest(request))
                refuse(channel, QStringLiteral("a request must be [operation, [arguments]]"));
            ++m_requests;
            const QString name = request[0].toText();
            QByteArray bytes = dispatch(object, name, request[1].elements());
            // The operation has already run by now and its effects stay; only the answer is
            // replaced by a short failure, and the session goes on.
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
        // Standard exceptions from the object become a Failed answer, so an operation's error does
        // not end the session. Changes that call() makes to args stay here, since the answer holds
        // nothing but the result.
        try {
            Variant result;
            // Property access travels under two reserved names. With another number of arguments,
            // such as "@Get" with two, the name falls through to call() like a method's.
            if (name == QLatin1String("@Get") && args.size() == 1)
                result = object.property(args[0].toText());
            else if (name == QLatin1String("@Set") && args.size() == 2)
                object.setProperty(args[0].toText(), args[1]);
            else
                result = object.call(name, args);
            // The log names the user of the latest Connect.
            if (name.compare(QLatin1String("Connect"), Qt::CaseInsensitive) == 0 &&
                object.hasMember(QStringLiteral("UserID"))) {
                // Reached only when Connect did not raise. An empty UserID leaves the earlier
                // name, which may come from the sign-in, in place.
                const QString connected = ScalarText(object.property(QStringLiteral("UserID")));
                if (!connected.isEmpty())
                    m_user = connected;
            }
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

    // Outlives the session, because the server's destructor waits in stop() until no session is
    // listed.
    ObjectServer& m_server;
    qintptr m_descriptor;
    // Without the port: the key for the per-address budget and the throttle. m_peer adds the port
    // and serves the log lines.
    QString m_address;
    QString m_peer;
    QString m_user;
    // Counts well-formed requests, including those whose operation failed.
    int m_requests = 0;
};

// Wraps the plain factory in one that ignores the user, so sessions deal with a single kind.
ObjectServer::ObjectServer(ObjectServerOptions options, Factory factory, Log log)
    : ObjectServer(std::move(options), SignedInFactory([factory](const QString&) { return factory(); }),
                   std::move(log)) {}

ObjectServer::ObjectServer(ObjectServerOptions options, SignedInFactory factory, Log log)
    : m_options(std::move(options)), m_factory(std::move(factory)), m_log(std::move(log)) {}

// Sessions use the mutex, the options and the counters, so they must be gone before the members
// are destroyed.
ObjectServer::~ObjectServer() {
    stop();
}

void ObjectServer::log(const QString& line) const {
    if (m_log)
        m_log(line);
}

bool ObjectServer::start(const QHostAddress& address, quint16 port, QString* error) {
    if (m_options.sharedKey.isEmpty()) {
        *error = QStringLiteral("No shared key is set, so no client could connect");
        return false;
    }
    // Naming either file turns TLS on, so a half-filled configuration does not quietly fall back
    // to plain connections.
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
        // QSslKey must be told the algorithm and comes out null when the PEM holds another kind,
        // hence RSA first and then EC.
        m_key = QSslKey(pem, QSsl::Rsa);
        if (m_key.isNull())
            m_key = QSslKey(pem, QSsl::Ec);
        if (m_key.isNull()) {
            *error = QStringLiteral("\"%1\" holds no RSA or EC private key").arg(m_options.privateKeyFile);
            return false;
        }
        m_certificate = chain.first();
    }
    // Cleared so that a stopped server can be started again, and before listening, or the first
    // connections would be turned away as if it were still stopping. The certificate and key are
    // set by now too, as sessions read them without the lock.
    m_stopping = false;
    if (!listen(address, port)) {
        *error =
            QStringLiteral("Cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(errorString());
        return false;
    }
    return true;
}

// May block its caller for up to 200 ms while writing, so both callers let go of m_mutex first;
// otherwise sessions that want to be admitted or to end would wait as well.
void ObjectServer::refuseAtOnce(qintptr descriptor, const QString& why) {
    QTcpSocket socket;
    socket.setSocketDescriptor(descriptor);
    log(QStringLiteral("refused %1: %2").arg(peerOf(socket), why));
    const QByteArray bytes = VariantCodec::encode(RemoteProtocol::answer(RemoteProtocol::Failed, why));
    FrameChannel channel(socket, m_options.maxFrame, peerOf(socket));
    try {
        channel.write(bytes, 200);
    } catch (const NetworkError&) {
    }
    socket.abort();
}

// Call with m_mutex held. By default a ninth session from one address does not fit although 24 of
// the 32 places are free, which leaves room for other addresses.
bool ObjectServer::fitsSigningIn(const QString& address) const {
    return m_signingInTotal < m_options.maxSigningIn &&
           m_signingIn.value(address) < m_options.maxSigningInPerAddress;
}

// The counts are raised before the thread starts, so the session finds its own place counted when
// it is admitted or ends.
void ObjectServer::startSession(qintptr descriptor, const QString& address) {
    auto* session = new Session(*this, descriptor, address);
    m_sessions.append(session);
    ++m_signingIn[address];
    ++m_signingInTotal;
    session->start();
}

void ObjectServer::incomingConnection(qintptr descriptor) {
    const QString address = addressOf(descriptor);
    QMutexLocker lock(&m_mutex);
    QString why;
    // A burst of clients behind one address waits its turn; a flood is turned away.
    const int waitingHere = m_waitingFrom.value(address);
    // The order of the tests matters. A newcomer starts at once only if nobody from its address is
    // waiting, so it cannot overtake them. Otherwise it queues, up to 8 * 8 = 64 waiting per
    // address and 8 * 32 = 256 in all with the defaults. A full TLS server is not reported here
    // but by the session.
    if (m_stopping)
        why = QStringLiteral("the server is stopping");
    else if (!m_tls && m_signedIn >= m_options.maxConnections)
        why = QStringLiteral("the server already serves %1 sessions, its most").arg(m_options.maxConnections);
    else if (waitingHere == 0 && fitsSigningIn(address))
        return startSession(descriptor, address);
    else if (waitingHere >= 8 * m_options.maxSigningInPerAddress ||
             m_waiting.size() >= 8 * m_options.maxSigningIn)
        why = QStringLiteral("%1 connections from %2 are signing in or waiting to, the most from one address")
                  .arg(m_signingIn.value(address) + waitingHere)
                  .arg(address);
    if (!why.isEmpty()) {
        lock.unlock();
        refuseAtOnce(descriptor, why);
        return;
    }
    // Picked up by startWaiting(), which admit() and sessionEnded() queue whenever a signing-in
    // place frees.
    m_waiting.append({descriptor, address, QDateTime::currentMSecsSinceEpoch()});
    ++m_waitingFrom[address];
}

void ObjectServer::startWaiting() {
    QList<qintptr> stale;
    {
        QMutexLocker lock(&m_mutex);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The index moves on only past entries that stay, because removal shifts the next one into
        // its place. An address at its limit is skipped, not waited for: with A, A, B queued and A
        // full, B still starts, while the order within A is kept. During a stop every entry counts
        // as old.
        for (qsizetype i = 0; i < m_waiting.size();) {
            const Waiting w = m_waiting[i];
            const bool old = m_stopping || now - w.sinceMs > m_options.helloTimeoutMs;
            if (!old && !fitsSigningIn(w.address)) {
                ++i;
                continue;
            }
            m_waiting.removeAt(i);
            // Dropping the entry at zero keeps the table from growing with every address ever
            // seen; the signing-in table is treated alike.
            if (--m_waitingFrom[w.address] <= 0)
                m_waitingFrom.remove(w.address);
            if (old)
                stale << w.descriptor;
            else
                startSession(w.descriptor, w.address);
        }
    }
    // Refused after the lock is released, since each refusal may take a while to write.
    for (qintptr d : stale)
        refuseAtOnce(d, QStringLiteral("waited longer than a sign-in may take; try again"));
}

// A snapshot that may be outdated on return; admit() makes the binding check.
bool ObjectServer::full() const {
    QMutexLocker lock(&m_mutex);
    return m_signedIn >= m_options.maxConnections;
}

// The check and the move between the budgets happen under one lock, so no other thread sees the
// session in both or in neither.
bool ObjectServer::admit(Session* session) {
    QMutexLocker lock(&m_mutex);
    if (m_signedIn >= m_options.maxConnections)
        return false;
    ++m_signedIn;
    if (--m_signingIn[session->address()] <= 0)
        m_signingIn.remove(session->address());
    --m_signingInTotal;
    session->admitted = true;
    // Queued, not called directly: startWaiting() belongs on the server's thread and takes
    // m_mutex, which is held here and is not recursive.
    QMetaObject::invokeMethod(this, &ObjectServer::startWaiting, Qt::QueuedConnection);
    return true;
}

// Called by the session's own thread at the end of run(). The admitted flag tells which budget
// gets its place back. Leaving the signed-in budget wakes no waiting connection, because those
// wait for signing-in places.
void ObjectServer::sessionEnded(Session* session) {
    QMutexLocker lock(&m_mutex);
    m_sessions.removeOne(session);
    if (session->admitted) {
        --m_signedIn;
    } else {
        if (--m_signingIn[session->address()] <= 0)
            m_signingIn.remove(session->address());
        --m_signingInTotal;
        QMetaObject::invokeMethod(this, &ObjectServer::startWaiting, Qt::QueuedConnection);
    }
    // The thread object is deleted on the server's thread once its run() has returned.
    QObject::connect(session, &QThread::finished, session, &QObject::deleteLater);
}

// Includes sessions still signing in, but not the connections in m_waiting, which have no thread
// yet.
int ObjectServer::sessionCount() const {
    QMutexLocker lock(&m_mutex);
    return int(m_sessions.size());
}

int ObjectServer::signingInCount() const {
    QMutexLocker lock(&m_mutex);
    return m_signingInTotal;
}

// The flag comes first, so that new connections are refused and startWaiting() clears the whole
// waiting list. Must not be called from a session thread, for example inside the factory or the
// sign-in check: that session would wait for its own end.
void ObjectServer::stop() {
    m_stopping = true;
    close();
    startWaiting();
    for (;;) {
        QList<Session*> running;
        {
            // The lock is held just for the copy, because sessions need it in sessionEnded() to
            // leave the list.
            QMutexLocker lock(&m_mutex);
            running = m_sessions;
        }
        if (running.isEmpty())
            break;
        QThread::msleep(20);
    }
}

} // namespace platform
