/*
 * Installs a demo system with the real `corvane` program and runs its server as a child process,
 * so that a test can reach it over a network port. The installer writes the registry, the ini
 * files and the password list; create() reads from them what a client needs, and endpoint() turns
 * that into the data for signing in. A server takes only the registry path from the installation,
 * so a test may also fill in that one field by hand. It counts as started once its log says that
 * it serves.
 */
#pragma once

#include "tests/host/data/PostgresTestCluster.h"

#include "platform/network/RemoteObject.h"
#include "platform/system/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

#include <csignal>

// A demo installation made by `corvane install`, and `corvane serve` processes running on it.
namespace RemoteServerFixture {

// The folder comes from CORVANE_BIN_DIR, which must be set: without it the path is just
// "/corvane".
inline QString corvane() {
    return qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/corvane");
}

// create() reads these fields once. A later setServer() or setClient() changes the ini file but
// not the fields, so endpoint() keeps the shared key, UseTLS and certificate that install wrote.
struct Installation {
    QString dir;
    QString registry;
    QString database; // the embedded database file
    QString sharedKey;
    QHash<QString, QString> passwords; // of the demo users, as install wrote them
    bool tls = false;                  // the client configuration's UseTLS
    QString certificate;               // and its CACertificate

    // corvane install DIR --orders N plus `extra`; fails the test when it does not succeed.
    bool create(const QString& folder, int orders, const QStringList& extra = {}) {
        dir = folder;
        QProcess p;
        p.start(corvane(), QStringList{QStringLiteral("install"), dir, QStringLiteral("--orders"),
                                       QString::number(orders)} +
                               extra);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            // qFail marks the test as failed but does not leave it, so the caller must still act
            // on the false returned here.
            QTest::qFail(qPrintable(QStringLiteral("corvane install failed: ") +
                                    QString::fromUtf8(p.readAllStandardError())),
                         __FILE__, __LINE__);
            return false;
        }
        registry = dir + QStringLiteral("/registry.ini");
        database = dir + QStringLiteral("/S_DATA/SDTest.db");
        sharedKey =
            platform::IniFile(dir + QStringLiteral("/CorvaneS.ini"))
                .ReadString(QStringLiteral("Application Server"), QStringLiteral("SharedKey"), QString());
        const platform::IniFile client(dir + QStringLiteral("/CorvaneC.ini"));
        tls = client.ReadString(QStringLiteral("Server Information"), QStringLiteral("UseTLS"), QString()) ==
              QLatin1String("1");
        certificate = client.ReadString(QStringLiteral("Server Information"), QStringLiteral("CACertificate"),
                                        QString());
        QFile list(dir + QStringLiteral("/passwords.txt"));
        if (!list.open(QIODevice::ReadOnly))
            return false;
        // A line is cut at its first space, so a password may itself hold spaces: "KT a b" gives
        // KT the password "a b". Lines without a space, such as the empty piece after the last
        // newline, are skipped.
        for (const QByteArray& line : list.readAll().split('\n'))
            if (line.contains(' '))
                passwords.insert(QString::fromUtf8(line.left(line.indexOf(' '))),
                                 QString::fromUtf8(line.mid(line.indexOf(' ') + 1)));
        // An install that exits with 0 but leaves no shared key or no user is a failure too, since
        // endpoint() would have nothing to sign in with.
        return !sharedKey.isEmpty() && !passwords.isEmpty();
    }
    // An installation whose server runs on its embedded database or on a new PostgreSQL database;
    // `target` names the one the server writes to.
    bool createServing(const QString& folder, bool postgres, int orders, QString* target) {
        QStringList extra;
        // The database is named after the folder up to its first dash: "/tmp/remote-x1" gives
        // "remote".
        if (postgres) {
            *target = PostgresTestCluster::createDatabase(
                QFileInfo(folder).fileName().section(QLatin1Char('-'), 0, 0));
            if (target->isEmpty())
                return false;
            // The role is the database name, the URL's path without its slash, plus "_server": a
            // path "/remote" gives "remote_server".
            extra << QStringLiteral("--database") << *target << QStringLiteral("--server-role")
                  << QUrl(*target).path().mid(1) + QStringLiteral("_server");
        }
        if (!create(folder, orders, extra))
            return false;
        // The path of the embedded database is known only after create() has set it.
        if (!postgres)
            *target = database;
        return true;
    }
    void setServer(const QString& key, const QString& value) const {
        platform::IniFile ini(dir + QStringLiteral("/CorvaneS.ini"));
        ini.WriteString(QStringLiteral("Application Server"), key, value);
        QVERIFY(ini.UpdateFile());
    }
    void setClient(const QString& key, const QString& value) const {
        platform::IniFile ini(dir + QStringLiteral("/CorvaneC.ini"));
        ini.WriteString(QStringLiteral("Server Information"), key, value);
        QVERIFY(ini.UpdateFile());
    }
};

inline quint16 freePort(const QHostAddress& address = QHostAddress::LocalHost) {
    QTcpServer probe;
    // Port 0 lets the system choose. The probe closes on return, which leaves the port for the
    // server to bind.
    probe.listen(address, 0);
    return probe.serverPort();
}

// One `corvane serve` in the foreground, its log collected.
class Server {
public:
    ~Server() { stop(); }

    // On `atPort`, or on a free port when it is 0.
    bool start(const Installation& inst, const QString& address = QStringLiteral("127.0.0.1"),
               const QStringList& extra = {}, quint16 atPort = 0) {
        port = atPort ? atPort : freePort(QHostAddress(address));
        // A server object can be started again; the ready line of the earlier run would otherwise
        // satisfy the wait below at once.
        m_log.clear();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANE_REGISTRY"), inst.registry);
        m_process.setProcessEnvironment(env);
        m_process.start(corvane(), QStringList{QStringLiteral("serve"), QStringLiteral("--listen"),
                                               QStringLiteral("%1:%2").arg(address).arg(port)} +
                                       extra);
        return waitForLog(QStringLiteral("serving VazeruvI.Class1"), 20000);
    }
    // SIGTERM, then the exit code (-1 when it did not end within the time).
    int stop(int timeoutMs = 10000) {
        // This also covers a process never started or already ended, so the destructor returns at
        // once after stop() or killHard().
        if (m_process.state() == QProcess::NotRunning)
            return m_process.exitCode();
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(timeoutMs)) {
            m_process.kill();
            m_process.waitForFinished();
            return -1;
        }
        // A process ended by a signal has no exit code of its own and gives -1 as well.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    // SIGKILL also ends a process held by SIGSTOP, which would leave a SIGTERM pending until it is
    // continued.
    void killHard() {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint64 pid() const { return m_process.processId(); }
    QString log() {
        // Reading empties the process's buffer, so the text is gathered here and a line that
        // arrives in two pieces can still be found whole.
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log;
    }
    bool waitForLog(const QString& text, int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (!log().contains(text)) {
            // A server that ends early fails the wait at once instead of using up the time. The
            // log is searched first, so a text written just before the end still counts.
            if (t.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning) {
                qWarning("corvane serve log: %s", qPrintable(log()));
                return false;
            }
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    // Resident memory of the server process in kB.
    qint64 residentKb() const {
        QFile f(QStringLiteral("/proc/%1/status").arg(pid()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpression re(QStringLiteral("VmRSS:\\s+(\\d+)"));
        // Without a VmRSS line the capture is empty and the result is 0; -1 means that the status
        // could not be opened.
        return re.match(QString::fromLatin1(f.readAll())).captured(1).toLongLong();
    }

    quint16 port = 0;

private:
    QProcess m_process;
    QString m_log;
};

// Signed in as `user` with the password install gave, over TLS when the installation says so.
inline platform::RemoteEndpoint endpoint(const Installation& inst, quint16 port,
                                         const QString& host = QStringLiteral("127.0.0.1"),
                                         const QString& user = QStringLiteral("KT")) {
    platform::RemoteEndpoint e;
    e.host = host;
    e.port = port;
    e.progId = QStringLiteral("VazeruvI.Class1");
    e.sharedKey = inst.sharedKey;
    e.user = user;
    // A user missing from the password list gets an empty password, not an error here.
    e.password = inst.passwords.value(user);
    e.tls = inst.tls;
    e.caCertificates = inst.certificate;
    e.readTimeoutMs = 30000;
    return e;
}

} // namespace RemoteServerFixture
