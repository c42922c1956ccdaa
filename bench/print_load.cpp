// The print run under load, from the host: many `corvane print` processes at once, each printing
// a window of mold orders into a PDF, the windows overlapping so that every voucher is printed by
// several runs at the same time. Four cases: the server in-process and behind `corvane serve` on
// loopback, on SQLite and on PostgreSQL, and the in-process one printing on a queue of a private
// CUPS scheduler. Afterwards every process must have exited 0, every PDF (every job in the queue's
// folder, found by the job ID its run gave) must hold the pages a lone run of its window makes,
// and every print count must have risen once per run that printed its voucher.
//
//   print_load [--clients N] [--vouchers V] [--windows W] [--orders O] [--postgres URL | --sqlite-only]
//              [--no-cups]
#include "print_load_run.h"

#include "host/data/Database.h"
#include "host/data/Statement.h"
#include "tests/support/CupsTestServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace printload;

namespace {

// This text is itself the format string of a printf, so a percent sign must be doubled: the reader
// sees window i % W.
const char* const Usage =
    "usage: print_load [--clients N] [--vouchers V] [--windows W] [--orders O] [--postgres URL | "
    "--sqlite-only] [--no-cups]\n"
    "\n"
    "  --clients N    print runs at once, each a `corvane print` process (default 50)\n"
    "  --vouchers V   order numbers of one run (default 20)\n"
    "  --windows W    distinct number windows, each overlapping the next by half (default 10);\n"
    "                 client i prints window i %% W\n"
    "  --orders O     orders of the demo installations (default 600, three order types)\n"
    "  --postgres URL admin URL of a PostgreSQL cluster to create the database in; without it a\n"
    "                 throw-away cluster is started (scripts/pg-test-cluster)\n"
    "  --sqlite-only  no PostgreSQL cases\n"
    "  --no-cups      no case printing on a CUPS queue (it starts a private cupsd, which needs root)\n"
    "\n"
    "The TCP cases run `corvane serve` on 127.0.0.2 and a client installation that names it; the\n"
    "in-process cases run every print on the server installation itself, on one database.\n"
    "Latency is one process from start to exit; the server's rate counts the requests its\n"
    "session log lines report.\n";

// With these defaults 50 clients share 10 windows, so five processes print each window at once,
// and neighbouring windows add to the overlap. sqliteOnly wins over a given postgres URL, which is
// then not used.
struct Options {
    int clients = 50;
    int vouchers = 20;
    int windows = 10;
    int orders = 600;
    QString postgres;
    bool sqliteOnly = false;
    bool noCups = false;
};

// Returns false at the first argument it can't use, after naming it. Options read up to then are
// already stored, which does no harm because main() ends with code 2. An option given twice keeps
// its last value.
bool parse(const QStringList& args, Options& o) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // The two switches take no value, so they are handled before the code below that consumes
        // the next argument as a number.
        if (a == QLatin1String("--sqlite-only")) {
            o.sqliteOnly = true;
            continue;
        }
        if (a == QLatin1String("--no-cups")) {
            o.noCups = true;
            continue;
        }
        if (a == QLatin1String("--postgres") && i + 1 < args.size()) {
            o.postgres = args[++i];
            continue;
        }
        int* target = a == QLatin1String("--clients")    ? &o.clients
                      : a == QLatin1String("--vouchers") ? &o.vouchers
                      : a == QLatin1String("--windows")  ? &o.windows
                      : a == QLatin1String("--orders")   ? &o.orders
                                                         : nullptr;
        // ok stays false when no argument follows, so a missing value is refused like a word or a
        // 0, and the default is not overwritten.
        bool ok = false;
        const int v = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
        if (!target || !ok || v < 1) {
            std::fprintf(stderr, "print_load: %s needs a whole number above 0 (see --help)\n", qPrintable(a));
            return false;
        }
        *target = v;
        ++i;
    }
    return true;
}

// The order matters: main() cuts its windows out of this list as runs of neighbours, and the
// overlap of two windows depends on their positions in it.
QStringList orderNumbers(const QString& databaseFile) {
    QStringList numbers;
    host::Database db(databaseFile);
    host::Statement st =
        db.prepare(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = ?1 ORDER BY TA002"));
    st.bind(1, VoucherType);
    while (st.step())
        numbers << st.text(0);
    return numbers;
}

// Expects a list already sorted in rising order and gives 0 for an empty one. The position is cut
// to a whole number and capped at the last entry: of 50 values p90 is entry 45 and p99 is entry
// 49, the largest.
double percentile(QList<double> sorted, double p) {
    return sorted.isEmpty() ? 0.0
                            : sorted[std::min<qsizetype>(sorted.size() - 1, qsizetype(p * sorted.size()))];
}

// Sorts a copy of the latencies, since the percentiles and the maximum rely on the order. A
// negative serverRequests means there is no figure for the case, which shows as a dash. The rates
// divide by the wall time of the whole case.
void printRow(const CaseResult& r) {
    QList<double> l = r.latenciesMs;
    std::sort(l.begin(), l.end());
    const QString server =
        r.serverRequests < 0 ? QStringLiteral("-") : QString::number(r.serverRequests / r.seconds, 'f', 0);
    std::printf("| %-22s | %5d | %6.2f | %7.2f | %8.1f | %7.0f | %7.0f | %7.0f | %7.0f | %8s | %s |\n",
                qPrintable(r.name), r.runs, r.seconds, r.runs / r.seconds, r.vouchers / r.seconds,
                percentile(l, 0.5), percentile(l, 0.9), percentile(l, 0.99), l.isEmpty() ? 0.0 : l.last(),
                qPrintable(server), r.faults.isEmpty() ? "pass" : "FAULTS");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Looked for before parsing, so help is shown even beside options that parse() would refuse.
    if (app.arguments().contains(QStringLiteral("--help")) ||
        app.arguments().contains(QStringLiteral("-h"))) {
        std::printf(Usage);
        return 0;
    }
    Options o;
    if (!parse(app.arguments(), o))
        return 2;

    QTemporaryDir dir;
    QString error;
    // Returns the exit code, so a caller can print the reason and leave main() in one statement.
    const auto fail = [&](const QString& what) {
        std::fprintf(stderr, "print_load: %s\n", qPrintable(what));
        return 1;
    };
    // The client installation is created with 0 orders. It serves the TCP case, where its prints
    // go to the server installation's data.
    Installation sqliteServer, sqliteClient;
    if (!sqliteServer.create(dir.filePath(QStringLiteral("server-sqlite")), o.orders, {}, &error) ||
        !sqliteClient.create(dir.filePath(QStringLiteral("client-sqlite")), 0, {}, &error))
        return fail(error);

    const QStringList numbers = orderNumbers(sqliteServer.database);
    // Half a window, and at least 1: for --vouchers 1 the half would be 0 and every window would
    // start at the same number.
    const int step = std::max(1, o.vouchers / 2);
    QList<Window> windows;
    // Only full windows are made. With 20 vouchers and a step of 10, window 0 holds entries 0 to
    // 19 and window 1 entries 10 to 29, so ten windows need 110 numbers. Fewer numbers give fewer
    // windows, not shorter ones. The product is computed in the wider type so that large options
    // can't overflow an int.
    for (int w = 0; w < o.windows && qsizetype(w) * step + o.vouchers <= numbers.size(); ++w)
        windows.append({numbers.mid(qsizetype(w) * step, o.vouchers)});
    // The steps below take the first window without asking, so at least one must exist.
    if (windows.isEmpty())
        return fail(QStringLiteral("%1 orders of type %2 hold no window of %3 (raise --orders)")
                        .arg(numbers.size())
                        .arg(VoucherType)
                        .arg(o.vouchers));

    // The pages of each window, from a run of its own; it must count each of its vouchers once.
    std::printf(
        "%d clients at once, %lld windows of %d orders of %lld (step %d), demo databases of %d orders\n",
        o.clients, static_cast<long long>(windows.size()), o.vouchers, static_cast<long long>(numbers.size()),
        step, o.orders);
    QList<double> alone;
    for (qsizetype w = 0; w < windows.size(); ++w) {
        // One client and one window per run, so nothing competes with it and its PDF is always
        // client-0.pdf in a folder of its own.
        const CaseResult lone =
            runCase({QStringLiteral("alone"), &sqliteServer, sqliteServer.database, nullptr}, {windows[w]}, 1,
                    dir.filePath(QStringLiteral("alone-%1").arg(w)));
        const int pages = pdfPages(dir.filePath(QStringLiteral("alone-%1/client-0.pdf").arg(w)));
        // The page count becomes the yardstick for every later case, so a doubtful one ends the
        // program here. Each voucher must have given at least one page: 20 numbers need 20 pages
        // or more.
        if (!lone.faults.isEmpty() || pages < windows[w].numbers.size())
            return fail(QStringLiteral("the lone run of window %1 failed (%2 pages): %3")
                            .arg(w)
                            .arg(pages)
                            .arg(lone.faults.join(QStringLiteral("; "))));
        windows[w].pages = pages;
        alone << lone.latenciesMs;
    }
    // percentile() needs sorted input, and the latencies were gathered in window order.
    std::sort(alone.begin(), alone.end());
    std::printf("a lone run: %.0f ms (median of %lld), %d pages in the first window\n",
                percentile(alone, 0.5), static_cast<long long>(alone.size()), windows.first().pages);

    // Stays empty with --sqlite-only, so no cluster is touched then. It is declared before serve
    // and therefore destroyed after it, so the server process object goes before the cluster it
    // may still use.
    std::optional<PostgresCluster> cluster;
    Installation pgServer, pgClient;
    QString pgDatabase;
    if (!o.sqliteOnly) {
        cluster.emplace();
        if (o.postgres.isEmpty()) {
            if (!cluster->start(dir.filePath(QStringLiteral("pg")), &error))
                return fail(QStringLiteral("no PostgreSQL cluster could be started (give --postgres URL or "
                                           "--sqlite-only): ") +
                            error);
        } else {
            cluster->useAdminUrl(o.postgres);
        }
        // The process ID separates runs that share a cluster. The server role gets the same prefix
        // because PostgreSQL roles belong to the whole cluster, not to one database.
        const QString name = QStringLiteral("print_load_%1").arg(QCoreApplication::applicationPid());
        pgDatabase = cluster->createDatabase(name, &error);
        if (pgDatabase.isEmpty() ||
            !pgServer.create(dir.filePath(QStringLiteral("server-pg")), o.orders,
                             {QStringLiteral("--database"), pgDatabase, QStringLiteral("--server-role"),
                              name + QStringLiteral("_server")},
                             &error) ||
            !pgClient.create(dir.filePath(QStringLiteral("client-pg")), 0, {}, &error))
            return fail(error);
        // The cases read their counters from the installation's database field, so it has to name
        // the PostgreSQL database here.
        pgServer.database = pgDatabase;
    }

    const QString loopback = QStringLiteral("127.0.0.2");
    ServeProcess serve;
    QList<CaseResult> results;
    // In-process on the server installation, then its `corvane serve` reached from the client one.
    const auto bothWays = [&](const QString& database, const Installation& server, const Installation& client,
                              const QString& folder) {
        // The null pointer at the end of the case says that no serve process takes part.
        results << runCase({database + QStringLiteral(", in-process"), &server, server.database, nullptr},
                           windows, o.clients, dir.filePath(folder + QStringLiteral("-inprocess")));
        // The order is fixed: the port is known only once the server has started, and the client
        // installation can be pointed at it only then. If either step fails, the reason is in
        // error and the TCP case is left out.
        if (!serve.start(server, loopback, &error) ||
            !client.pointAt(loopback, serve.port(), server.sharedKey, &error))
            return false;
        // The client installation does the printing, but the database named for the case is still
        // the server's, as that is where the counts rise.
        results << runCase({database + QStringLiteral(", TCP"), &client, server.database, &serve}, windows,
                           o.clients, dir.filePath(folder + QStringLiteral("-tcp")));
        return true;
    };
    if (!o.noCups) {
        // The scheduler lives only for this block: it outlasts the case that holds a pointer to it
        // and is gone before the cases that follow are timed.
        CupsTestServer cups;
        if (!cups.isRunning())
            return fail(
                QStringLiteral("no CUPS scheduler could be started (--no-cups leaves the case out): ") +
                cups.error());
        Case onQueue{QStringLiteral("SQLite, CUPS queue"), &sqliteServer, sqliteServer.database, nullptr};
        onQueue.cups = &cups;
        results << runCase(onQueue, windows, o.clients, dir.filePath(QStringLiteral("sqlite-cups")));
    }
    // The conditions stop at the first failure, so PostgreSQL is not tried after SQLite failed,
    // and error still holds the reason that is printed.
    if (!bothWays(QStringLiteral("SQLite"), sqliteServer, sqliteClient, QStringLiteral("sqlite")) ||
        (!o.sqliteOnly && !bothWays(QStringLiteral("PostgreSQL"), pgServer, pgClient, QStringLiteral("pg"))))
        return fail(error);

    std::printf("\n| %-22s | %5s | %6s | %7s | %8s | %7s | %7s | %7s | %7s | %8s | %s |\n", "case", "runs",
                "wall s", "runs/s", "vouch/s", "p50 ms", "p90 ms", "p99 ms", "max ms", "srv rq/s", "checks");
    std::printf("|%s|\n",
                QByteArray("------------------------|-------|--------|---------|----------|---------|"
                           "---------|---------|---------|----------|--------")
                    .constData());
    bool ok = true;
    // The whole table comes first and the faults after it, so that long messages don't break up
    // the rows.
    for (const CaseResult& r : results)
        printRow(r);
    for (const CaseResult& r : results) {
        for (const QString& f : r.faults)
            std::printf("%s: %s\n", qPrintable(r.name), qPrintable(f));
        // One fault in any case is enough for exit code 1, but the loop goes on so that the faults
        // of every case are listed.
        ok = ok && r.faults.isEmpty();
    }
    return ok ? 0 : 1;
}
