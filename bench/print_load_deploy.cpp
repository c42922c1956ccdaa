/*
 * Sets up and tears down what a print load run needs by driving external programs: an installation
 * on disk, optionally a PostgreSQL cluster, and a running server. An Installation has to be
 * created first, because ServeProcess passes its registry path to the server through the
 * environment and pointAt edits a file in its folder. Failures come back as false or an empty
 * string with the reason in *error. The cluster and the server belong to their objects, whose
 * destructors stop them.
 */
#include "print_load_deploy.h"

#include "host/data/SqlConnection.h"
#include "platform/system/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrl>

#include <csignal>

namespace printload {

namespace {

const QString ClusterScript = QStringLiteral(CORVANE_SOURCE_DIR "/scripts/pg-test-cluster");

// Binding to port 0 makes the system choose an unused port. The probe closes when it goes out of
// scope, so the number is free again for the server to bind.
quint16 freePort(const QString& address) {
    QTcpServer probe;
    probe.listen(QHostAddress(address), 0);
    return probe.serverPort();
}

} // namespace

QString corvane() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/corvane");
}

// Waits without a time limit. The paths and the key are filled in after a successful exit, so on
// failure dir is the one member that changes. database gets the path of the embedded file whatever
// `extra` holds.
bool Installation::create(const QString& folder, int orders, const QStringList& extra, QString* error) {
    dir = folder;
    QProcess p;
    p.start(corvane(),
            QStringList{QStringLiteral("install"), dir, QStringLiteral("--orders"), QString::number(orders)} +
                extra);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("corvane install %1 failed: %2")
                     .arg(dir, QString::fromUtf8(p.readAllStandardError()).trimmed());
        return false;
    }
    registry = dir + QStringLiteral("/registry.ini");
    database = dir + QStringLiteral("/S_DATA/SDTest.db");
    sharedKey = platform::IniFile(dir + QStringLiteral("/CorvaneS.ini"))
                    .ReadString(QStringLiteral("Application Server"), QStringLiteral("SharedKey"), QString());
    return true;
}

bool Installation::pointAt(const QString& address, quint16 port, const QString& key, QString* error) const {
    platform::IniFile ini(dir + QStringLiteral("/CorvaneC.ini"));
    const QString section = QStringLiteral("Server Information");
    ini.WriteString(section, QStringLiteral("ComputerName"), address);
    ini.WriteString(section, QStringLiteral("ServerPort"), QString::number(port));
    ini.WriteString(section, QStringLiteral("SharedKey"), key);
    return ini.UpdateFile(error);
}

PostgresCluster::~PostgresCluster() {
    // m_state is set by start() alone, so a server given through useAdminUrl is left running.
    if (!m_state.isEmpty())
        QProcess::execute(ClusterScript, {QStringLiteral("stop"), m_state});
}

bool PostgresCluster::start(const QString& stateFolder, QString* error) {
    QProcess p;
    p.start(ClusterScript, {QStringLiteral("start"), stateFolder});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return false;
    }
    // Remembered before the URL is read: if that read fails, the destructor still stops the
    // cluster that is already up.
    m_state = stateFolder;
    QFile url(stateFolder + QStringLiteral("/url"));
    if (!url.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("the cluster wrote no URL");
        return false;
    }
    m_admin = QString::fromUtf8(url.readAll()).trimmed();
    return true;
}

// The name goes into the SQL unquoted, so it must be a plain lower-case identifier: PostgreSQL
// folds unquoted names to lower case, while the URL path keeps them as given. A database left from
// an earlier run is dropped first.
QString PostgresCluster::createDatabase(const QString& name, QString* error) const {
    try {
        const host::SqlConnectionPtr admin = host::openSqlConnection(m_admin);
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    } catch (const host::DatabaseError& e) {
        *error = e.text();
        return QString();
    }
    // Replacing just the path keeps the user, host, port and query of the admin URL.
    QUrl u(m_admin);
    u.setPath(QLatin1Char('/') + name);
    return u.toString();
}

bool ServeProcess::start(const Installation& server, const QString& address, QString* error) {
    m_port = freePort(address);
    // The loop below looks for the ready line in m_log, so a line left from an earlier start would
    // end it too soon.
    m_log.clear();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_REGISTRY"), server.registry);
    m_process.setProcessEnvironment(env);
    m_process.start(corvane(), {QStringLiteral("serve"), QStringLiteral("--listen"),
                                QStringLiteral("%1:%2").arg(address).arg(m_port)});
    QElapsedTimer t;
    t.start();
    // Reads the log in slices of at most 100 ms until the ready line shows. An early exit of the
    // process or 30 seconds without that line ends the wait as a failure.
    while (!m_log.contains(QLatin1String("serving VazeruvI.Class1"))) {
        if (t.elapsed() > 30000 || m_process.state() == QProcess::NotRunning) {
            *error = QStringLiteral("corvane serve did not start: ") + m_log.trimmed();
            return false;
        }
        m_process.waitForReadyRead(100);
        m_log += QString::fromUtf8(m_process.readAllStandardError());
    }
    return true;
}

// Can be called again, as the destructor does: a process that is not running is skipped and the
// collected log is returned once more. One that ignores SIGTERM for 30 seconds is killed.
QString ServeProcess::stop() {
    if (m_process.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Read after the exit, so that lines written during shutdown are in the log too.
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    return m_log;
}

// Sums over the log: "session a: 40 requests in 9 ms" and "session b: 2 requests in 1 ms" give 42.
// The [^\n]* keeps a match within one line, and a log without such lines gives 0.
qint64 ServeProcess::requestsInLog(const QString& log) {
    static const QRegularExpression session(QStringLiteral("session [^\\n]*: (\\d+) requests in"));
    qint64 total = 0;
    for (auto it = session.globalMatch(log); it.hasNext();)
        total += it.next().captured(1).toLongLong();
    return total;
}

} // namespace printload
