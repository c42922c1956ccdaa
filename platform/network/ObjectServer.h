#pragma once

#include "platform/automation/AutomationObject.h"
#include "platform/network/SignInThrottle.h"

#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

#include <atomic>
#include <functional>

namespace platform {

// What a signing-in peer presented, and what the server's check of it answers.
struct SignInRequest {
    QString user;
    QString password;
    QString address; // the peer's address, without its port
};
struct SignInResult {
    bool accepted = false;
    QString why; // told to the peer and logged when refused; never holds the password
};

struct ObjectServerOptions {
    QString progId;                          // the one class this server serves
    QString sharedKey;                       // clients must present it first; an empty key lets no one in
    QString certificateFile, privateKeyFile; // PEM; both set: every session speaks TLS
    qint64 maxFrame = 64LL * 1024 * 1024;
    int readTimeoutMs = 30000;  // a started frame must arrive within this
    int idleTimeoutMs = 600000; // a session may wait this long between requests
    int maxConnections = 256;   // signed-in sessions
    // Before a peer is signed in: the first frame is at most this large and must arrive within
    // the time; peers not yet signed in have their own budget, in all and per address.
    qint64 maxHelloSize = 4096;
    int helloTimeoutMs = 5000;
    int maxSigningIn = 32;
    int maxSigningInPerAddress = 8;
    // A request may make the session hold at most this many times its size (plus 64 KiB).
    int memoryFactor = 8;
    // Set: every peer must sign in as a user, checked here (from a session thread, any number at
    // once). Unset: the shared key alone lets a peer in.
    std::function<SignInResult(const SignInRequest&)> signIn;
};

// Serves automation objects over TCP, one object and one thread per connection, so a slow or
// stalled client holds up only its own session. A session must authenticate before anything
// reaches its object; malformed or oversized frames, a wrong key and timeouts end it.
class ObjectServer : public QTcpServer {
    Q_OBJECT
public:
    using Factory = std::function<AutomationPtr()>;
    // Makes the object of a session for the user who signed in (empty without sign-in).
    using SignedInFactory = std::function<AutomationPtr(const QString& user)>;
    // Called from the session threads, one line at a time.
    using Log = std::function<void(const QString& line)>;

    ObjectServer(ObjectServerOptions options, Factory factory, Log log);
    ObjectServer(ObjectServerOptions options, SignedInFactory factory, Log log);
    ~ObjectServer() override;

    // Reads the TLS files and listens; false with *error when either fails.
    bool start(const QHostAddress& address, quint16 port, QString* error);
    // Takes no new connections, ends every session (within a fraction of a second) and waits for them.
    void stop();
    int sessionCount() const;
    // Connections not yet signed in.
    int signingInCount() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    class Session;
    friend class Session;

    void log(const QString& line) const;
    void sessionEnded(Session* session);
    // Moves a session from the signing-in budget to the signed-in one; false when that is full.
    bool admit(Session* session);
    bool full() const;
    // Answers a connection at once with a refusal and closes it.
    void refuseAtOnce(qintptr descriptor, const QString& why);
    // Starts the session of an accepted connection (under the lock).
    void startSession(qintptr descriptor, const QString& address);
    // On the server's thread: starts the waiting connections that now fit the signing-in budget
    // and refuses those that waited longer than a hello may take.
    void startWaiting();
    bool fitsSigningIn(const QString& address) const;

    ObjectServerOptions m_options;
    SignedInFactory m_factory;
    Log m_log;
    QSslCertificate m_certificate;
    QSslKey m_key;
    bool m_tls = false;
    std::atomic<bool> m_stopping{false};
    mutable QMutex m_mutex;
    QList<Session*> m_sessions;      // every running session thread
    int m_signedIn = 0;              // of them, those signed in
    QHash<QString, int> m_signingIn; // not yet signed in, per address
    int m_signingInTotal = 0;
    // Connections over the signing-in budget wait here, accepted but not yet read, in order.
    struct Waiting {
        qintptr descriptor;
        QString address;
        qint64 sinceMs;
    };
    QList<Waiting> m_waiting;
    QHash<QString, int> m_waitingFrom;
    SignInThrottle m_throttle;
};

} // namespace platform
