// corvane serve [--listen ADDR:PORT] [--database URL|FILE]: runs the application server on the network
// in the foreground until SIGTERM or SIGINT.
#include "host/client/Command.h"

#include "host/appserver/AppServerOptions.h"
#include "host/appserver/AppServerSettings.h"
#include "host/appserver/NetworkAppServer.h"
#include "host/data/PostgresConnection.h"
#include "host/data/SqlConnection.h"

#include "platform/automation/AutomationObject.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHostAddress>
#include <QMutex>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using corvane::err;
using corvane::out;

// Kept at file scope because a signal handler gets no context of its own. The handler writes to
// [1] and the event loop reads from [0].
int signalPipe[2] = {-1, -1};

// Only write is called here, as it is one of the few functions allowed inside a signal handler.
// Logging and stopping the server wait for the notifier in the event loop.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void logLine(const QString& line) {
    // One mutex for all callers, because this function is also given to the server as its log
    // callback. Lines written from different threads do not mix.
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    err(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) + line);
}

const QString Usage = QStringLiteral("[--listen ADDR:PORT] [--database URL|FILE]");

int serve(const QStringList& args) {
    QString listen, database;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out(QStringLiteral("usage: corvane serve ") + Usage);
            out(QStringLiteral(
                "  Runs the application server on the network until SIGTERM. Settings come from the "
                "\"Application Server\" section of the installation's CorvaneS.ini; --listen and "
                "--database take the place of its Listen and Database."));
            return 0;
        }
        if ((a == QLatin1String("--listen") || a == QLatin1String("--database"))) {
            if (i + 1 >= args.size()) {
                err(QStringLiteral("corvane serve: %1 needs a value").arg(a));
                return 2;
            }
            (a == QLatin1String("--listen") ? listen : database) = args[++i];
        } else {
            err(QStringLiteral("corvane serve: unexpected argument \"%1\" (usage: corvane serve %2)")
                    .arg(a, Usage));
            return 2;
        }
    }

    host::AppServerOptions options;
    host::AppServerSettings settings;
    try {
        options = host::AppServerOptions::fromConfiguration();
        if (!listen.isEmpty() &&
            !host::AppServerOptions::parseListen(listen, &options.listenAddress, &options.listenPort)) {
            err(QStringLiteral("corvane serve: --listen needs ADDR:PORT, not \"%1\"").arg(listen));
            return 2;
        }
        if (database.isEmpty() || host::isPostgresUrl(database)) {
            settings = host::AppServerSettings::fromConfiguration();
            if (!database.isEmpty())
                options.database = database;
        } else {
            if (!QFileInfo(database).isFile()) {
                err(QStringLiteral("corvane serve: no database file \"%1\"").arg(database));
                return 1;
            }
            settings.databaseFile = QFileInfo(database).absoluteFilePath();
            settings.databaseName = QFileInfo(database).fileName();
            options.database.clear();
        }
        // A database that cannot be opened is told now, not at the first client's Connect.
        host::openSqlConnection(options.database.isEmpty() ? settings.databaseFile : options.database);
    } catch (const platform::AutomationError& e) {
        err(QStringLiteral("corvane serve: %1").arg(e.text()));
        return 1;
    } catch (const host::DatabaseError& e) {
        err(QStringLiteral("corvane serve: %1").arg(e.text()));
        return 1;
    }

    auto server = host::makeNetworkAppServer(settings, options, &logLine);
    QString error;
    if (!server->start(QHostAddress(options.listenAddress), options.listenPort, &error)) {
        err(QStringLiteral("corvane serve: %1").arg(error));
        return 1;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        err(QStringLiteral("corvane serve: cannot set up signal handling"));
        return 1;
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        logLine(QStringLiteral("stopping: %1 sessions open").arg(server->sessionCount()));
        server->stop();
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    const QString where = options.database.isEmpty()
                              ? QStringLiteral("SQLite ") + settings.databaseFile
                              : host::PostgresConnection::redactedUrl(options.database);
    logLine(QStringLiteral("serving %1 on %2:%3 (%4), database %5")
                .arg(QLatin1String("VazeruvI.Class1"), server->serverAddress().toString())
                .arg(server->serverPort())
                .arg(options.certificateFile.isEmpty() ? QStringLiteral("plain TCP") : QStringLiteral("TLS"),
                     where));
    if (options.certificateFile.isEmpty() && !server->serverAddress().isLoopback())
        logLine(QStringLiteral("warning: listening on %1 without TLS: passwords and data cross the network "
                               "readable; set Certificate= and PrivateKey=")
                    .arg(server->serverAddress().toString()));
    const int code = QCoreApplication::exec();
    logLine(QStringLiteral("stopped"));
    return code;
}

const corvane::CommandRegistration registration({
    QStringLiteral("serve"),
    Usage,
    QStringLiteral("runs the application server on the network in the foreground until SIGTERM"),
    serve,
});

} // namespace
