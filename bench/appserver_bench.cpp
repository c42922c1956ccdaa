// Runs the mold-order report query of the first dialect through the application server's adapter
// over a demo database, and prints rows per second and the adapter's share of the time.
//
//   appserver_bench [--orders N] [--repeat R]
#include "host/appserver/AppServerSession.h"
#include "host/data/Database.h"
#include "host/data/DemoData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The column list ends in a blank and From0 opens with FROM, so the parts join by plain
// concatenation. Both keep the report's own dialect, with + joining text and $$ before table
// names, so main() sends the text through the adapter before it queries the database itself.
const QString Select0 = QStringLiteral(
    "SELECT MTMTA.*,MTMTB.*,TB009+'-'+TB010+'-'+TB011 AS TB009C,TA031+TA032 AS TA031C,TA020+TA033 AS TA020C,"
    "MB002 AS MTMMB002,MB003 AS MTMMB003,MB004 AS MTMMB004,MB005 AS MTMMB005,MB006 AS MTMMB006,MA002 AS "
    "COPMA002,"
    "MA008 AS COPMA008,MQ002 AS CMSMQ002,MTMTA.CREATOR AS M_CREATOR, ADMMF.MF002 AS ADMMF002,TA029+'-'+TA030 "
    "AS TA029C ,"
    "MB022,A.MF002 AS AMF002 ");
const QString From0 = QStringLiteral("FROM $$MTMTA MTMTA LEFT JOIN $$MTMTB MTMTB ON TA001=TB001 AND "
                                     "TA002=TB002 LEFT JOIN $$CMSMQ CMSMQ ON TA001=MQ001 "
                                     "LEFT JOIN $$COPMA COPMA ON TA007=MA001 LEFT JOIN $$MTMMB MTMMB ON "
                                     "TA006=MB001 LEFT JOIN $$ADMMF ADMMF ON "
                                     "TA028=MF001 LEFT JOIN $$ADMMF A ON MTMTA.CREATOR=A.MF001 ");

// arg() binds to the WHERE literal alone, before the parts are joined, so it never scans the
// column list. The type is put between the quotes as it stands: query("A1") ends in (TA001='A1').
QString query(const QString& type) {
    return Select0 + From0 + QStringLiteral(" WHERE (1=1  and (TA001='%1')) ").arg(type);
}

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int orders = 100000;
    int repeat = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::printf("usage: appserver_bench [--orders N] [--repeat R]\n"
                        "  Builds a demo database of N orders (default 100000) and times the mold-order\n"
                        "  report query through the application server's adapter, R times (default 1).\n");
            return 0;
        }
        // ok stays false when the option is the last argument, so a missing value is refused by
        // the same test as text that is no number, and 0 or less.
        bool ok = false;
        const int value = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
        if ((a != QLatin1String("--orders") && a != QLatin1String("--repeat")) || !ok || value < 1) {
            std::fprintf(stderr, "appserver_bench: %s needs a whole number above 0 (see --help)\n",
                         qPrintable(a));
            return 2;
        }
        (a == QLatin1String("--orders") ? orders : repeat) = value;
        // Steps over the value just taken; the loop's own increment then reaches the next option.
        ++i;
    }

    // The directory is deleted with this object at the end of main(). The session is declared
    // later and so is destroyed first, before its database file goes.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("SDTest.db"));
    QElapsedTimer t;
    t.start();
    host::DemoSummary sum;
    {
        // The block destroys the writing connection before the session below is set up on the same
        // file, and the build time printed afterwards includes that closing.
        host::Database db(file, host::Database::Mode::ReadWriteCreate);
        host::DemoOptions o;
        o.orders = orders;
        sum = host::DemoData::generate(db, o);
    }
    std::printf("demo database: %d orders, %d payment stages, built in %.0f ms\n", sum.orders, sum.stages,
                ms(t.nsecsElapsed()));

    host::AppServerSettings settings;
    settings.databaseName = QStringLiteral("SDTest.db");
    settings.databaseFile = file;
    host::AppServerSession session(settings);
    session.connect(QStringLiteral("ZEZE02"), QStringLiteral("KT"), QStringLiteral("SDTest"),
                    QStringLiteral("SDTest"), QStringLiteral("MTMTA"));

    // The full road of a report request: adapt, run, read every cell as the answer carries it.
    qint64 adaptNs = 0, runNs = 0, rows = 0, cells = 0;
    for (int r = 0; r < repeat; ++r) {
        for (const QString& type : {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}) {
            const QString sql = query(type);
            // Building the text stays outside both clocks. adaptNs gets the adapter call alone,
            // and runNs gets the query together with the callback that visits each row.
            t.restart();
            const QString adapted = session.adapter().adaptText(sql);
            adaptNs += t.nsecsElapsed();
            t.restart();
            session.database().query(adapted, {}, [&](const QList<platform::Variant>& row) {
                ++rows;
                // Looking at each cell makes the reading of values part of the measured time, and
                // the count of non-null cells shows how much data came back.
                for (const platform::Variant& v : row)
                    cells += v.isNull() ? 0 : 1;
            });
            runNs += t.nsecsElapsed();
        }
    }
    const double total = ms(adaptNs + runNs);
    std::printf("dialect-0 query, 3 order types x %d: %lld rows (%lld non-null cells) in %.1f ms\n", repeat,
                static_cast<long long>(rows), static_cast<long long>(cells), total);
    std::printf("  rows per second: %.0f\n", double(rows) / (total / 1000.0));
    // Both sums cover three queries per repeat, so --repeat 2 divides the adapter time by 6. The
    // share compares two raw sums and needs no divisor.
    std::printf("  adapter: %.3f ms per query, %.3f%% of the time\n", ms(adaptNs) / (3.0 * repeat),
                100.0 * double(adaptNs) / double(adaptNs + runNs));

    // The adapter alone, many times, for a steadier per-query figure.
    const QString one = query(QStringLiteral("A1"));
    t.restart();
    const int loops = 2000;
    qint64 length = 0;
    for (int i = 0; i < loops; ++i)
        length += session.adapter().adaptText(one).size();
    // Nanoseconds become microseconds and are then divided by the runs: 5,000,000 ns over 2000
    // runs is 2.5 us. The summed length puts the result of every call to use.
    std::printf("  adapter alone: %.1f us per query (%d runs, %lld characters out)\n",
                double(t.nsecsElapsed()) / 1e3 / loops, loops, static_cast<long long>(length));

    // The data request as the report sends it, answer built, for one month of orders.
    const QString month =
        Select0 + From0 +
        QStringLiteral(" WHERE (1=1  and (TA001='A2') and  (TA003 Between '20040201' and '20040229') ) ");
    t.restart();
    // Unlike the loop above, this hands over the unadapted text, so the time covers the whole
    // request and not just the query.
    const platform::Variant packet = session.dataRequest(month);
    const double packetMs = ms(t.nsecsElapsed());
    const int packetRows = packet.at(3).toInt(); // the row count of the packet
    std::printf("data request (answer built), one month of A2: %d rows in %.1f ms, %.0f rows per second\n",
                packetRows, packetMs, packetRows / (packetMs / 1000.0));
    return 0;
}
