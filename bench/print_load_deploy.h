#pragma once

#include <QProcess>
#include <QString>

namespace printload {

// The corvane program beside this bench.
QString corvane();

// One installation made by `corvane install`.
struct Installation {
    QString dir;
    QString registry;
    QString sharedKey;
    QString database; // where its server keeps the data: the embedded file, or a PostgreSQL URL

    // corvane install DIR --orders N plus `extra`; the error text names what failed.
    bool create(const QString& folder, int orders, const QStringList& extra, QString* error);
    // Points the client configuration at a networked server.
    bool pointAt(const QString& address, quint16 port, const QString& key, QString* error) const;
};

// A throw-away PostgreSQL cluster started by scripts/pg-test-cluster, or a given admin URL.
class PostgresCluster {
public:
    ~PostgresCluster();
    bool start(const QString& stateFolder, QString* error);
    void useAdminUrl(const QString& url) { m_admin = url; }
    // A new, empty database; answers its admin URL.
    QString createDatabase(const QString& name, QString* error) const;

private:
    QString m_admin;
    QString m_state;
};

// One `corvane serve` on a loopback address, its log collected.
class ServeProcess {
public:
    ~ServeProcess() { stop(); }
    bool start(const Installation& server, const QString& address, QString* error);
    // SIGTERM; answers the log.
    QString stop();
    quint16 port() const { return m_port; }
    // The requests of every ended session in the log ("session ...: N requests in M ms").
    static qint64 requestsInLog(const QString& log);

private:
    QProcess m_process;
    QString m_log;
    quint16 m_port = 0;
};

} // namespace printload
