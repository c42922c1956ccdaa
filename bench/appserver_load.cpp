// Load test of the application server: many clients at once making the server calls of a print
// run over overlapping vouchers (the mold-order data request, UpdatePrintCount per voucher, a
// send-log insert per voucher through RunFreeSQL), in-process and over TCP on loopback, on SQLite
// and on PostgreSQL; over TCP every client signs in with a password, and a user limited by data
// rights and without the amount right reads through the server's rights views. Checks afterwards that every
// print count and send-log row is exact, and prints requests per second and latency percentiles beside the
// bare database's own rate.
//
//   appserver_load [--clients N] [--vouchers V] [--rounds R] [--orders O] [--postgres URL]
#include "host/appserver/AppServer.h"
#include "host/appserver/NetworkAppServer.h"
#include "host/appserver/PasswordStore.h"
#include "host/data/Database.h"
#include "host/data/DemoData.h"
#include "host/data/PostgresInstall.h"
#include "host/data/SqlConnection.h"
#include "platform/network/RemoteObject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <latch>

using platform::Variant;

namespace {

// With these defaults a client makes 1 Connect and 2 rounds of 1 data request plus 10 vouchers x 2
// calls, which is 43 requests, so a case of 50 clients makes 2150. An empty postgres makes main()
// start a cluster of its own.
struct Options {
    int clients = 50;
    int vouchers = 10;
    int rounds = 2;
    int orders = 200;
    QString postgres;
};

// run() puts this key into the server's options and into each client's endpoint, so the two sides
// agree whatever options the caller passes in.
const QString SharedKey = QStringLiteral("load-test-key");
// main() stores this one password for both users, and each TCP client signs in with it.
const QString Password = QStringLiteral("load-test-password");

// The order type is fixed to A1 because main() picks its vouchers from that type. %1 and %2 are
// inclusive bounds, so a single request covers the whole voucher list.
const QString MoldQuery = QStringLiteral(
    "SELECT MTMTA.*,MTMTB.*,TB009+'-'+TB010+'-'+TB011 AS TB009C,TA031+TA032 AS TA031C,TA020+TA033 AS TA020C,"
    "MB002 AS MTMMB002,MA002 AS COPMA002,MA008 AS COPMA008,MQ002 AS CMSMQ002,ADMMF.MF002 AS ADMMF002 "
    "FROM $$MTMTA MTMTA LEFT JOIN $$MTMTB MTMTB ON TA001=TB001 AND TA002=TB002 LEFT JOIN $$CMSMQ CMSMQ ON "
    "TA001=MQ001 LEFT JOIN $$COPMA COPMA ON TA007=MA001 LEFT JOIN $$MTMMB MTMMB ON TA006=MB001 LEFT JOIN "
    "$$ADMMF ADMMF ON TA028=MF001 WHERE (1=1 and (TA001='A1') and (TA002 BETWEEN '%1' AND '%2'))");

// An empty failure is what marks a case as passed: print() and the exit code go by it alone.
// requests is the number of latencies gathered, so a call that threw is not in it.
struct Result {
    QString name;
    qint64 requests = 0;
    double seconds = 0;
    QList<qint64> latenciesUs;
    QList<qint64> connectUs; // per client: connecting (and signing in) before its first request
    QString failure;
};

// One client's print runs: Connect once, then per round the data request and, per voucher, the
// print count and a send-log row.
void printRuns(platform::AutomationObject& server, const QString& user, const QStringList& vouchers,
               int rounds, int client, QList<qint64>& latencies) {
    QElapsedTimer t;
    // A call that throws adds no latency and ends this client's whole run, because nothing here
    // catches it; the handler in run() records it.
    auto timed = [&](const QString& name, QList<Variant> args) {
        t.restart();
        server.call(name, args);
        latencies.append(t.nsecsElapsed() / 1000);
    };
    // The five values travel as one argument that is itself a list, hence the Variant around the
    // QList. Connect is timed like the other calls and adds one request per client.
    timed(QStringLiteral("Connect"), {Variant(QList<Variant>{"ZEZE02", user, "SDTest", "SDTest", "MTMTA"})});
    for (int r = 0; r < rounds; ++r) {
        // The first and last voucher serve as the bounds, so the list must be sorted and must not
        // be empty; main() sees to both.
        timed(QStringLiteral("AS_DataRequest"),
              {"Provider1", MoldQuery.arg(vouchers.first(), vouchers.last())});
        for (const QString& v : vouchers) {
            // All clients raise the counter of the same rows, so they compete for each voucher. An
            // increment lost between two of them shows up in the comparison at the end of run().
            timed(QStringLiteral("UpdatePrintCount"),
                  {Variant(QList<Variant>{"$$MTMTA", "TA025",
                                          QStringLiteral("TA001='A1' and TA002='%1'").arg(v)})});
            // arg() replaces the lowest number still present, so the calls fill %1 with the
            // voucher, %2 with the client and %3 with the user, although %3 comes first in the
            // text. The LOAD value is what run() counts these rows by.
            timed(QStringLiteral("RunFreeSQL"),
                  {QStringLiteral(
                       "INSERT INTO $$ADMTA (COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG,TA001,TA002,"
                       "TA003,TA004,TA005,TA006) VALUES ('SDTest','%3','ADMIN','20240101','1','LOAD',"
                       "'A1-%1','%2','Send e-Mail Complete !','10:00:00','20240101')")
                       .arg(v)
                       .arg(client)
                       .arg(user)});
        }
    }
}

// The network server in a thread of its own, with the event loop that accepts connections.
class ServerThread : public QThread {
public:
    ServerThread(host::AppServerSettings settings, host::AppServerOptions options)
        : m_settings(std::move(settings)), m_options(std::move(options)) {}
    // port stays 0 when the start fails. The thread writes port and error before it releases
    // ready, so another thread may read them only after acquiring it.
    quint16 port = 0;
    QSemaphore ready;
    QString error;

protected:
    // The server is created, started and stopped in this thread, whose event loop serves it.
    // Asking for port 0 lets the system choose a free one. ready is released after a failed start
    // as well, or the caller would wait forever.
    void run() override {
        auto server = host::makeNetworkAppServer(m_settings, m_options, {});
        if (server->start(QHostAddress::LocalHost, 0, &error))
            port = server->serverPort();
        ready.release();
        // The loop lasts until quit() is called from outside. Without a port there is nothing to
        // serve, so the thread goes straight on to its end.
        if (port)
            exec();
        server->stop();
    }

private:
    host::AppServerSettings m_settings;
    host::AppServerOptions m_options;
};

// Runs one case and judges it by differences: it reads the counters, lets the clients work, then
// reads them again. Cases can therefore follow one another on the same database without a reset.
// target must name the database that settings and options lead the server to, or the check would
// read counters that the clients never touched.
Result run(const QString& name, const QString& user, const QString& target,
           const host::AppServerSettings& settings, host::AppServerOptions options, bool tcp,
           const Options& o, const QStringList& vouchers) {
    Result result;
    result.name = name;
    options.sharedKey = SharedKey;
    // Leaves room for 8 connections beyond the clients, so that the limit itself turns none of
    // them away.
    options.maxConnections = o.clients + 8;
    const auto db = host::openSqlConnection(target);
    // The number alone is enough as the key, because the query admits a single order type. It is
    // called once before and once after the load.
    const auto counts = [&] {
        QHash<QString, qint64> c;
        db->query(QStringLiteral("SELECT TA002, TA025 FROM MTMTA WHERE TA001 = 'A1'"), {},
                  [&](const QList<Variant>& row) { c.insert(row[0].toText(), row[1].toInteger()); });
        return c;
    };
    const QHash<QString, qint64> before = counts();
    const qint64 logBefore =
        host::queryScalar(*db, QStringLiteral("SELECT count(*) FROM ADMTA WHERE TA001 = 'LOAD'"));

    std::unique_ptr<ServerThread> serverThread;
    if (tcp) {
        serverThread = std::make_unique<ServerThread>(settings, options);
        serverThread->start();
        serverThread->ready.acquire();
        if (!serverThread->port) {
            result.failure = serverThread->error;
            // Without a port the thread never entered its event loop, so it ends by itself and
            // needs no quit() first.
            serverThread->wait();
            return result;
        }
    }
    std::atomic<int> failures{0};
    QString firstFailure;
    QMutex failureMutex;
    // There is one slot per client from the start, so each thread fills its own without a lock and
    // the list never grows under them. The slots are read only after all threads have been waited
    // for.
    QList<QList<qint64>> latencies(o.clients);
    QList<QThread*> threads;
    QList<qint64> connectUs(o.clients);
    // Every client connects first; the requests of all of them are timed together.
    std::latch connected(o.clients + 1);
    QElapsedTimer wall;
    for (int c = 0; c < o.clients; ++c) {
        threads << QThread::create([&, c] {
            bool arrived = false;
            try {
                QElapsedTimer connecting;
                connecting.start();
                std::shared_ptr<platform::AutomationObject> server;
                if (tcp) {
                    platform::RemoteEndpoint e;
                    e.host = QStringLiteral("127.0.0.1");
                    e.port = serverThread->port;
                    e.progId = QString::fromLatin1(host::AppServer::ProgId);
                    e.sharedKey = SharedKey;
                    e.user = user;
                    e.password = Password;
                    server = platform::RemoteObject::connect(e);
                } else {
                    // In-process, each client has a server object of its own and gives no
                    // password; what the clients share is the database.
                    server = std::make_shared<host::AppServer>(settings, options);
                }
                connectUs[c] = connecting.nsecsElapsed() / 1000;
                arrived = true;
                connected.arrive_and_wait();
                printRuns(*server, user, vouchers, o.rounds, c, latencies[c]);
            } catch (const std::exception& e) {
                // A client that fails before the meeting point must still arrive there, or main
                // and the other clients would wait forever. One that fails later has already
                // arrived and must not be counted twice.
                if (!arrived)
                    connected.arrive_and_wait();
                ++failures;
                // The counter is atomic, but the text needs the lock. Only the first message is
                // kept, as later ones often follow from it.
                QMutexLocker lock(&failureMutex);
                if (firstFailure.isEmpty())
                    firstFailure = QString::fromUtf8(e.what());
            }
        });
        threads.last()->start();
    }
    // The main thread is the extra party of the latch: 50 clients make 51 arrivals. The clock
    // therefore starts once every client has connected or failed, and connecting stays out of the
    // requests per second.
    connected.arrive_and_wait();
    wall.start();
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    result.connectUs = connectUs;
    result.seconds = double(wall.nsecsElapsed()) / 1e9;
    if (serverThread) {
        // quit() ends the event loop, after which the thread stops its server. Waiting for it here
        // means the counters are read with the server already gone.
        serverThread->quit();
        serverThread->wait();
    }
    for (const QList<qint64>& l : latencies)
        result.latenciesUs += l;
    result.requests = result.latenciesUs.size();
    if (failures > 0) {
        result.failure =
            QStringLiteral("%1 clients failed, first: %2").arg(failures.load()).arg(firstFailure);
        // A client that broke off leaves its counts short, so comparing them would only bury the
        // real cause under follow-on messages.
        return result;
    }
    // Every print counted once per client and round, every send-log row written.
    const QHash<QString, qint64> after = counts();
    // With the defaults this is 50 x 2 = 100 prints per voucher, and 100 x 10 = 1000 send-log rows
    // over all ten.
    const qint64 expected = qint64(o.clients) * o.rounds;
    for (const QString& v : vouchers)
        if (after.value(v) - before.value(v) != expected)
            result.failure += QStringLiteral("print count of A1-%1 rose by %2, not %3; ")
                                  .arg(v)
                                  .arg(after.value(v) - before.value(v))
                                  .arg(expected);
    const qint64 logRows =
        host::queryScalar(*db, QStringLiteral("SELECT count(*) FROM ADMTA WHERE TA001 = 'LOAD'")) - logBefore;
    if (logRows != expected * vouchers.size())
        result.failure +=
            QStringLiteral("%1 send-log rows, not %2").arg(logRows).arg(expected * vouchers.size());
    return result;
}

// The database alone: the same counter UPDATE in a loop on one connection, no server around it.
double bareUpdatesPerSecond(const QString& target, const QStringList& vouchers) {
    // The clock is checked only between full passes over the vouchers, so the loop can run past
    // one second; the rate divides by the time really taken. The updates raise TA024, not the
    // TA025 that run() compares.
    const auto db = host::openSqlConnection(target);
    QElapsedTimer t;
    t.start();
    int n = 0;
    while (t.elapsed() < 1000) {
        for (const QString& v : vouchers) {
            db->execute(
                QStringLiteral(
                    "UPDATE MTMTA SET TA024 = COALESCE(TA024, 0) + 1 WHERE TA001 = 'A1' AND TA002 = ?1"),
                {v});
            ++n;
        }
    }
    return n / (double(t.nsecsElapsed()) / 1e9);
}

void print(const Result& r) {
    if (!r.failure.isEmpty()) {
        std::printf("%-30s FAILED: %s\n", qPrintable(r.name), qPrintable(r.failure));
        return;
    }
    QList<qint64> l = r.latenciesUs;
    std::sort(l.begin(), l.end());
    // Takes the sorted value at position p x size, cut to a whole number: for 2150 latencies p99
    // is entry 2128. The cap keeps the index inside the list, and the division turns microseconds
    // into milliseconds.
    const auto pct = [&](double p) {
        return l.isEmpty() ? 0.0
                           : double(l[std::min<qsizetype>(l.size() - 1, qsizetype(p * l.size()))]) / 1000.0;
    };
    std::printf("%-30s %7lld requests %6.2f s %8.0f req/s  p50 %7.2f  p90 %7.2f  p99 %8.2f  max %8.2f ms  "
                "counts exact\n",
                qPrintable(r.name), static_cast<long long>(r.requests), r.seconds, r.requests / r.seconds,
                pct(0.5), pct(0.9), pct(0.99), l.isEmpty() ? 0.0 : double(l.last()) / 1000.0);
    QList<qint64> c = r.connectUs;
    std::sort(c.begin(), c.end());
    if (!c.isEmpty())
        std::printf("%-30s connecting a client: p50 %7.2f  max %8.2f ms (before the requests' clock)\n", "",
                    double(c[c.size() / 2]) / 1000.0, double(c.last()) / 1000.0);
}

// Writes to value only on success, so an option that is refused leaves the default as it was.
bool wholeNumber(const QString& text, int* value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 1)
        return false;
    *value = v;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::printf(
                "usage: appserver_load [--clients N] [--vouchers V] [--rounds R] [--orders O] [--postgres "
                "URL]\n"
                "  N clients (default 50) each make R print runs (default 2) over the same V vouchers\n"
                "  (default 10) of a demo database of O orders (default 200): in-process and over TCP,\n"
                "  on SQLite and on PostgreSQL. --postgres names an admin URL of a cluster to create the\n"
                "  test database in; without it a throw-away cluster is started.\n");
            return 0;
        }
        int* target = a == QLatin1String("--clients")    ? &o.clients
                      : a == QLatin1String("--vouchers") ? &o.vouchers
                      : a == QLatin1String("--rounds")   ? &o.rounds
                      : a == QLatin1String("--orders")   ? &o.orders
                                                         : nullptr;
        // This option takes text, so it is dealt with before the branch that demands a number from
        // all the others.
        if (a == QLatin1String("--postgres") && i + 1 < args.size()) {
            o.postgres = args[++i];
        } else if (!target || i + 1 >= args.size() || !wholeNumber(args[i + 1], target)) {
            std::fprintf(stderr, "appserver_load: %s needs a whole number above 0 (see --help)\n",
                         qPrintable(a));
            return 2;
        } else {
            ++i;
        }
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SDTest.db"));
    {
        host::Database db(file, host::Database::Mode::ReadWriteCreate);
        host::DemoOptions demo;
        demo.orders = o.orders;
        host::DemoData::generate(db, demo);
    }
    {
        // KT sees everything; AMY is limited to order type A1 and sees no amounts.
        const auto db = host::openSqlConnection(file);
        host::PasswordStore::ensureTable(*db);
        for (const char* user : {"KT", "AMY"})
            host::PasswordStore::set(*db, QString::fromLatin1(user), Password);
    }
    QStringList vouchers;
    {
        host::Database db(file);
        // The sorting is what lets printRuns() use the first and last entry as bounds. LIMIT may
        // give fewer vouchers than asked for, so later steps go by the size of the list, not by
        // the option.
        host::Statement st =
            db.prepare(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = 'A1' ORDER BY TA002 LIMIT ?1"));
        st.bind(1, o.vouchers);
        while (st.step())
            vouchers << st.text(0);
    }
    if (vouchers.isEmpty()) {
        std::fprintf(stderr, "appserver_load: the demo database holds no A1 orders\n");
        return 1;
    }
    std::printf("%d clients x %d print runs over the same %lld vouchers, demo database of %d orders\n",
                o.clients, o.rounds, static_cast<long long>(vouchers.size()), o.orders);

    // PostgreSQL: the given cluster, or a throw-away one.
    const QString cluster = QStringLiteral(CORVANE_SOURCE_DIR "/scripts/pg-test-cluster");
    // The state of a throw-away cluster lies inside the temporary directory; the address to
    // connect to is read from its url file.
    const QString state = dir.filePath(QStringLiteral("pg"));
    bool ownCluster = false;
    if (o.postgres.isEmpty()) {
        if (QProcess::execute(cluster, {QStringLiteral("start"), state}) != 0) {
            std::fprintf(stderr,
                         "appserver_load: no PostgreSQL cluster could be started (give --postgres URL)\n");
            return 1;
        }
        QFile url(state + QStringLiteral("/url"));
        url.open(QIODevice::ReadOnly);
        o.postgres = QString::fromUtf8(url.readAll()).trimmed();
        ownCluster = true;
    }
    QString pgUrl;
    try {
        // The process ID keeps runs on a shared cluster apart. The drop clears what an earlier
        // process with the same ID may have left, since CREATE DATABASE fails on an existing name.
        const QString name = QStringLiteral("appserver_load_%1").arg(QCoreApplication::applicationPid());
        const auto admin = host::openSqlConnection(o.postgres);
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        admin->exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        QUrl u(o.postgres);
        // Only the path is exchanged, so the host, port and sign-in of the admin URL carry over to
        // the new database.
        u.setPath(QLatin1Char('/') + name);
        pgUrl = u.toString();
        host::Database source(file);
        const auto target = host::openSqlConnection(pgUrl);
        // Copying the SQLite data, instead of generating it again, gives both databases the same
        // orders, so the voucher list read above fits both.
        host::PostgresInstall::copyDatabase(source, *target);
    } catch (const host::DatabaseError& e) {
        std::fprintf(stderr, "appserver_load: %s\n", qPrintable(e.text()));
        return 1;
    }

    host::AppServerSettings settings;
    settings.databaseName = QStringLiteral("SDTest.db");
    settings.databaseFile = file;
    host::AppServerOptions sqlite, postgres;
    postgres.database = pgUrl;

    std::printf("bare database, one connection, counter UPDATE: SQLite %.0f/s, PostgreSQL %.0f/s\n",
                bareUpdatesPerSecond(file, vouchers), bareUpdatesPerSecond(pgUrl, vouchers));
    const QString kt = QStringLiteral("KT"), amy = QStringLiteral("AMY");
    // A braced list is evaluated from left to right, so the cases run one after another in the
    // order written and do not load the machine together.
    const QList<Result> results = {
        run(QStringLiteral("SQLite, in-process"), kt, file, settings, sqlite, false, o, vouchers),
        run(QStringLiteral("SQLite, TCP"), kt, file, settings, sqlite, true, o, vouchers),
        run(QStringLiteral("SQLite, TCP, rights views"), amy, file, settings, sqlite, true, o, vouchers),
        run(QStringLiteral("PostgreSQL, in-process"), kt, pgUrl, settings, postgres, false, o, vouchers),
        run(QStringLiteral("PostgreSQL, TCP"), kt, pgUrl, settings, postgres, true, o, vouchers),
        run(QStringLiteral("PostgreSQL, TCP, rights views"), amy, pgUrl, settings, postgres, true, o,
            vouchers),
    };
    bool ok = true;
    for (const Result& r : results) {
        print(r);
        ok = ok && r.failure.isEmpty();
    }
    // Only a cluster started here is stopped; one named by --postgres keeps running.
    if (ownCluster)
        QProcess::execute(cluster, {QStringLiteral("stop"), state});
    return ok ? 0 : 1;
}
