#pragma once

#include "platform/automation/AutomationObject.h"

#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

#include <atomic>
#include <functional>

namespace platform {

struct ObjectServerOptions {
    QString progId;                          // the one class this server serves
    QString sharedKey;                       // clients must present it first; an empty key lets no one in
    QString certificateFile, privateKeyFile; // PEM; both set: every session speaks TLS
    qint64 maxFrame = 64LL * 1024 * 1024;
    int readTimeoutMs = 30000;  // a started frame must arrive within this
    int idleTimeoutMs = 600000; // a session may wait this long between requests
    int maxConnections = 256;
};

// Serves automation objects over TCP, one object and one thread per connection, so a slow or
// stalled client holds up only its own session. A session must authenticate before anything
// reaches its object; malformed or oversized frames, a wrong key and timeouts end it.
class ObjectServer : public QTcpServer {
    Q_OBJECT
public:
    using Factory = std::function<AutomationPtr()>;
    // Called from the session threads, one line at a time.
    using Log = std::function<void(const QString& line)>;

    ObjectServer(ObjectServerOptions options, Factory factory, Log log);
    ~ObjectServer() override;

    // Reads the TLS files and listens; false with *error when either fails.
    bool start(const QHostAddress& address, quint16 port, QString* error);
    // Takes no new connections, ends every session (within a fraction of a second) and waits for them.
    void stop();
    int sessionCount() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    class Session;
    friend class Session;

    void log(const QString& line) const;
    void sessionEnded(Session* session);

    ObjectServerOptions m_options;
    Factory m_factory;
    Log m_log;
    QSslCertificate m_certificate;
    QSslKey m_key;
    bool m_tls = false;
    std::atomic<bool> m_stopping{false};
    mutable QMutex m_mutex;
    QList<Session*> m_sessions;
};

} // namespace platform
