/*
 * The constructor does all the setup: it lays out the folders, writes both configuration files,
 * launches cupsd as a child process, polls its port until a connection succeeds and then creates
 * the queues through the CUPS command line tools. Setup does not throw, so a test looks at
 * isRunning() first and at error() for the reason. Results are read from disk rather than asked of
 * the scheduler: the backend leaves job-*.json files under out/ and the queue's name, which jobs()
 * parses and waitForJobs() polls.
 */
#pragma once

// A private CUPS scheduler for the tests: cupsd with its own configuration, spool, cache, state
// and log folders in a temporary folder, listening on a free loopback port, stopped when this
// object goes (and when the test program dies). No system service or configuration is touched.
// Its queues keep what they print in folders (cups_folder_backend.py): "pdf" takes every job,
// "stopped" is stopped, "closed" refuses new jobs. Programs reach it through CUPS_SERVER.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <utility>

// Mounts this process makes from now on are its own and go with it, however it ends (a mount
// namespace of its own, private to it); false where that is not allowed.
inline bool privateMounts() {
    // The static makes this happen once per process; later calls return the first result. A new
    // mount namespace can still share mount events with the one it was copied from, so without the
    // MS_PRIVATE step a tmpfs mounted here could show up outside.
    static const bool done =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return done;
}

class CupsTestServer {
public:
    struct Options {
        qint64 spoolBytes = 0; // above 0: the spool is a file system of this size (needs root)
    };

    CupsTestServer() : CupsTestServer(Options{}) {}
    explicit CupsTestServer(Options options) { m_running = start(options); }

private:
    bool start(const Options& options) {
        if (!m_root.isValid())
            return fail(QStringLiteral("no temporary folder"));
        // QTemporaryDir creates its folder for the owner alone. Under root the backend runs as lp,
        // which could not even pass through the folder without these wider permissions.
        QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther);
        // bin/backend is a real folder while the other parts of bin become links further down, so
        // the test's own backend is the only one this scheduler finds.
        for (const char* sub : {"conf", "spool", "cache", "state", "log", "out", "bin/backend"})
            QDir().mkpath(path(QString::fromLatin1(sub)));
        // The mount has to come before spool/tmp is created, because a file system mounted over
        // spool hides whatever was there. A spoolBytes of 1048576 gives the mount options
        // "size=1048576,mode=0755".
        if (options.spoolBytes > 0) {
            privateMounts();
            const QByteArray size = "size=" + QByteArray::number(options.spoolBytes) + ",mode=0755";
            if (::mount("tmpfs", QFile::encodeName(path("spool")).constData(), "tmpfs", 0,
                        size.constData()) != 0)
                return fail(QStringLiteral("a small spool needs a tmpfs mount: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno))));
            m_mounted = true;
        }
        QDir().mkpath(path("spool/tmp"));
        const bool root = ::geteuid() == 0;
        // A cupsd started by root runs its helpers as lp; started by anyone else it cannot change
        // user, so everything stays with the current account.
        const struct passwd* lp = root ? ::getpwnam("lp") : ::getpwuid(::geteuid());
        if (!lp)
            return fail(QStringLiteral("no user lp"));
        m_user = QString::fromLocal8Bit(lp->pw_name);
        const struct group* group = ::getgrgid(lp->pw_gid);
        // Folders made by root belong to root, and lp must be able to write its temporary files
        // and the printed jobs.
        if (root) {
            for (const char* sub : {"out", "spool/tmp"})
                if (::chown(QFile::encodeName(path(QString::fromLatin1(sub))).constData(), lp->pw_uid,
                            lp->pw_gid) != 0)
                    return fail(QStringLiteral("cannot give the folders to lp"));
        }
        for (const char* part : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(part),
                        path(QStringLiteral("bin/") + QString::fromLatin1(part)));
        // CUPS picks a backend by the scheme of the device URI, so the file name "folder" must
        // match the "folder:" that addQueue puts in front of the path.
        const QString backend = path("bin/backend/folder");
        if (!QFile::copy(QStringLiteral(TEST_SUPPORT_DIR "/cups_folder_backend.py"), backend))
            return fail(QStringLiteral("cannot place the backend"));
        // CUPS runs a backend without world read and execute permission as root. With these it
        // runs as the ordinary print user, the one that owns the output folders.
        QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);

        m_port = freePort();
        // No authentication is asked for, so lpadmin, cupsdisable and cupsreject work without a
        // password prompt.
        write("conf/cupsd.conf",
              QStringLiteral(
                  "LogLevel info\n"
                  "Listen 127.0.0.1:%1\n"
                  "Browsing Off\n"
                  "DefaultAuthType None\n"
                  "WebInterface No\n"
                  "DefaultPolicy open\n"
                  "<Policy open>\nJobPrivateValues none\n"
                  "SubscriptionPrivateValues none\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n")
                  .arg(m_port));
        write(
            "conf/cups-files.conf",
            QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                           "CacheDir %1/cache\nStateDir %1/state\nServerBin %1/bin\n"
                           "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                           "Printcap %1/state/printcap\nUser %2\nGroup %3\nSystemGroup %4\n")
                .arg(m_root.path(), m_user, group ? QString::fromLocal8Bit(group->gr_name) : m_user,
                     root ? QStringLiteral("root") : m_user));

        // With -f cupsd stays in the foreground. Otherwise it would detach, and m_process would no
        // longer stand for the running scheduler.
        m_process.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        m_process.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), path("conf/cupsd.conf"),
                                QStringLiteral("-s"), path("conf/cups-files.conf")});
        // This runs in the child between fork and exec, so it may call only what is allowed there;
        // the death signal setting survives the exec.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return fail(QStringLiteral("cupsd does not start"));
        bool up = false;
        // A refused connection fails at once, so 200 rounds with 50 ms pauses give cupsd about 10
        // seconds; if every attempt used its full 200 ms it would be 50.
        for (int i = 0; i < 200 && !up && m_process.state() == QProcess::Running; ++i) {
            QTcpSocket s;
            s.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
            up = s.waitForConnected(200);
            if (!up)
                QThread::msleep(50);
        }
        if (!up)
            return fail(QStringLiteral("cupsd does not answer: ") +
                        QString::fromLocal8Bit(m_process.readAll()) + log());
        // The queues come last because the tools that create them talk to the running scheduler.
        for (const char* queue : {"pdf", "stopped", "closed"})
            if (!addQueue(QString::fromLatin1(queue)))
                return false;
        return true;
    }

public:
    ~CupsTestServer() {
        // The scheduler must be gone before the spool is unmounted and the folder removed. It gets
        // 10 seconds to end by itself before it is killed.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
        // A spool still mounted would keep m_root from deleting its folder. MNT_DETACH takes it
        // out of the tree even if something still holds a file in it open.
        if (m_mounted)
            ::umount2(QFile::encodeName(path("spool")).constData(), MNT_DETACH);
    }
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString spool() const { return path("spool"); }
    // The value of CUPS_SERVER for programs that print here.
    QProcessEnvironment environment() const {
        // This holds CUPS_SERVER and nothing else, not even PATH, so merge it into the system
        // environment as admin and lpstat do.
        QProcessEnvironment env;
        env.insert(QStringLiteral("CUPS_SERVER"), server());
        return env;
    }

    // Another queue that keeps its jobs in its own folder.
    bool addQueue(const QString& name) {
        const QString folder = path(QStringLiteral("out/") + name);
        QDir().mkpath(folder);
        if (const struct passwd* lp = ::getpwnam(qPrintable(m_user)))
            if (::chown(QFile::encodeName(folder).constData(), lp->pw_uid, lp->pw_gid) != 0)
                return false;
        // The place of -E matters: after -p it enables the queue and lets it accept jobs, before
        // it it would ask for encryption. The raw model passes jobs on without filtering.
        if (!admin(QStringLiteral("lpadmin"),
                   {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("folder:") + folder, QStringLiteral("-m"), QStringLiteral("raw")}))
            return false;
        // The special states hang on the name alone, so a queue that clearDefault deletes and adds
        // again gets its state back.
        if (name == QLatin1String("stopped"))
            return admin(QStringLiteral("cupsdisable"),
                         {QStringLiteral("-r"), QStringLiteral("out of paper"), name});
        if (name == QLatin1String("closed"))
            return admin(QStringLiteral("cupsreject"),
                         {QStringLiteral("-r"), QStringLiteral("closed for maintenance"), name});
        return true;
    }
    // The server's default queue (lpadmin -d).
    bool setDefault(const QString& name) {
        if (!admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}))
            return false;
        m_default = name;
        return true;
    }
    // No default queue again: CUPS forgets its default only with the queue, which comes back as it was.
    bool clearDefault() {
        if (m_default.isEmpty())
            return true;
        const QString name = std::exchange(m_default, QString());
        return admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}) && addQueue(name);
    }

    // The jobs all three queues printed so far.
    int jobsInAllQueues() const {
        int n = 0;
        for (const char* queue : {"pdf", "stopped", "closed"})
            n += int(jobs(QString::fromLatin1(queue)).size());
        return n;
    }

    // The jobs a queue printed so far, by job ID: what the backend recorded, with "file" the PDF.
    QList<QJsonObject> jobs(const QString& queue) const {
        QList<QJsonObject> list;
        const QDir dir(path(QStringLiteral("out/") + queue));
        QStringList names = dir.entryList({QStringLiteral("job-*.json")}, QDir::Files);
        // Sorting is by number, since by name job-10 would come before job-9. From "job-12.json",
        // mid(4) leaves "12.json" and section keeps "12".
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.mid(4).section(QLatin1Char('.'), 0, 0).toInt() <
                   b.mid(4).section(QLatin1Char('.'), 0, 0).toInt();
        });
        for (const QString& name : names) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QJsonObject job = QJsonDocument::fromJson(f.readAll()).object();
            // Dropping the five characters of ".json" turns "job-12.json" into "job-12.pdf" beside
            // it.
            job.insert(QStringLiteral("file"), dir.filePath(name.chopped(5) + QStringLiteral(".pdf")));
            list << job;
        }
        return list;
    }
    // Waits until a queue printed at least n jobs (a job goes through the scheduler to the backend).
    QList<QJsonObject> waitForJobs(const QString& queue, int n, int ms = 20000) const {
        QList<QJsonObject> list = jobs(queue);
        // On timeout the shorter list is returned without an error, so the caller has to check its
        // size.
        for (int waited = 0; list.size() < n && waited < ms; waited += 50) {
            QThread::msleep(50);
            list = jobs(queue);
        }
        return list;
    }
    // The jobs CUPS still holds or has done of a queue, as lpstat lists them.
    QString lpstat(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(environment());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("lpstat"), args);
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }
    QString log() const {
        QFile f(path("log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString path(const QString& name) const { return m_root.filePath(name); }
    QString path(const char* name) const { return path(QString::fromLatin1(name)); }

private:
    // Declared first and so destroyed last: the folder outlives m_process, which works in it.
    QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/corvane-cups-XXXXXX")};
    QProcess m_process;
    QString m_user;
    QString m_error;
    // The default set through setDefault, empty when there is none; clearDefault relies on it to
    // know which queue to recreate.
    QString m_default;
    int m_port = 0;
    bool m_running = false;
    bool m_mounted = false;

    // Returns false so that a caller can record the reason and leave in one statement. A later
    // failure replaces the earlier reason.
    bool fail(const QString& why) {
        m_error = why;
        return false;
    }

    void write(const char* name, const QString& text) const {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }

    // Port 0 lets the system choose a free port; the probe closes on return, which leaves the port
    // for cupsd to bind.
    static int freePort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    bool admin(const QString& program, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(environment());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/usr/sbin/") + program, args);
        if (!p.waitForFinished(20000) || p.exitCode() != 0) {
            return fail(QStringLiteral("%1 %2: %3")
                            .arg(program, args.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll())));
        }
        return true;
    }
};
