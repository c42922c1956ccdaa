// The memory of the main job as the vouchers grow: a demo installation of many mold orders, the
// first N orders of type A1 printed into one PDF by `corvane print --out` with the installation's
// default settings, the peak memory (RSS) of that process as the kernel counted it. Beside it the
// bare limit of the data: a process that reads the same rows with one SQLite query, row by row,
// and keeps nothing.

#include "host/appserver/AppServer.h"
#include "host/data/Database.h"
#include "host/data/Statement.h"

#include "platform/report/ClientDataSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

const char* const kUsage =
    "usage: stream_bench [--orders N] [--vouchers V,V,...] [--installation DIR]\n"
    "\n"
    "  --orders N          orders of the demo installation (default 300000: 100000 of type A1)\n"
    "  --vouchers V,...    the runs: the first V orders of type A1 each (default 1000,10000,100000)\n"
    "  --installation DIR  a demo installation made before by corvane install (kept), instead\n"
    "                      of a new one in a temporary folder\n"
    "\n"
    "Each run is one `corvane print --out` process; its peak memory is its own. The bare limit\n"
    "reads the same rows with the query the module composes, straight from the SQLite file; two\n"
    "more processes read them through the in-process server into a client dataset, all held and\n"
    "forward-only.\n";

const QString Type = QStringLiteral("A1");

// Result of one child process. exitCode stays -1 when the process could not be forked or waited
// for, or was ended by a signal; peakKb is in KB, as Linux reports it.
struct Run {
    int exitCode = -1;
    double seconds = 0;
    long peakKb = 0;
    QString output;
};

// Runs the program with the environment given, its output into a file; waits and counts.
Run runChild(const QString& program, const QStringList& args, const QString& registry) {
    // The log lives in this folder, which is deleted on return, so the output is read into the
    // result before that.
    QTemporaryDir dir;
    const QByteArray log = dir.filePath(QStringLiteral("out.log")).toLocal8Bit();
    std::vector<QByteArray> argv{program.toLocal8Bit()};
    for (const QString& a : args)
        argv.push_back(a.toLocal8Bit());
    // The pointers refer into the byte arrays of argv, so they are taken once argv is complete,
    // and argv must live until execv. The closing null pointer is how execv finds the end of the
    // list.
    std::vector<char*> raw;
    for (QByteArray& a : argv)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    // Built before the fork because putenv keeps the pointer instead of copying the text. The
    // child's own copy of this array stays in place until execv.
    const QByteArray env = "CORVANE_REGISTRY=" + registry.toLocal8Bit();
    QElapsedTimer t;
    t.start();
    // Text still buffered here would be copied into the child by fork and written a second time
    // when the child reopens its stdout.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::freopen(log.constData(), "w", stdout);
        // Standard error joins the same file, so the output also holds the child's error messages.
        if (!out || dup2(fileno(stdout), STDERR_FILENO) < 0)
            _exit(127);
        putenv(const_cast<char*>(env.constData()));
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execv(raw[0], raw.data());
        // Reached only when execv failed. _exit skips destructors and exit handlers, which would
        // otherwise run in the child too and delete the parent's temporary folder.
        _exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    // wait4 hands back the resource usage of this one child. getrusage with RUSAGE_CHILDREN would
    // give the largest peak of all children waited for so far, so one big run would hide the
    // smaller ones after it.
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
    }
    // Wall time from just before the fork, so starting the program is included.
    run.seconds = double(t.nsecsElapsed()) / 1e9;
    QFile f(QString::fromLocal8Bit(log));
    if (f.open(QIODevice::ReadOnly))
        run.output = QString::fromUtf8(f.readAll());
    return run;
}

// The side process of the bare limit: steps through the rows of the query, keeping none.
int bareRead(const QString& database, const QString& sql) {
    host::Database db(database);
    host::Statement st = db.prepare(sql);
    qint64 rows = 0, cells = 0;
    // Only two counters outlive a step, so memory does not grow here with the number of rows. The
    // null test looks at every column of the row.
    while (st.step()) {
        ++rows;
        for (int c = 0; c < st.columnCount(); ++c)
            cells += st.isNull(c) ? 0 : 1;
    }
    std::printf("rows %lld cells %lld\n", static_cast<long long>(rows), static_cast<long long>(cells));
    return 0;
}

// The side process of the dataset alone: the rows through the in-process server into a client
// dataset as the layout opens them (forward-only letting go of each voucher, or all held), every
// value read once.
int datasetAlone(const QString& database, const QString& sql, bool forwardOnly) {
    host::AppServerSettings settings;
    settings.databaseName = QStringLiteral("SDTest");
    settings.databaseFile = database;
    auto server = std::make_shared<host::AppServer>(settings);
    server->call(QStringLiteral("Connect"),
                 {platform::Variant(QList<platform::Variant>{"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
    platform::ClientDataSet ds;
    ds.setRemoteServer(platform::Variant(platform::AutomationPtr(server)));
    ds.setProviderName(QStringLiteral("Provider1"));
    // Without this branch the dataset keeps its default settings; with it, rows are asked for in
    // packets of 2000 and finished ones can be let go below.
    if (forwardOnly) {
        ds.setUniDirectional(true);
        ds.setPacketRecords(2000);
    }
    ds.dataRequest(sql);
    ds.open();
    qint64 cells = 0;
    QString voucher;
    for (; !ds.eof(); ds.next()) {
        // Asks for the text of every field, so that the cost of producing the values is part of
        // the measurement in both modes.
        for (int c = 0; c < ds.fields().size(); ++c)
            cells += ds.displayText(c).isEmpty() ? 0 : 1;
        const QString key = ds.displayText(QStringLiteral("TA002"));
        // A changed TA002 means that the previous voucher is finished. If rows 1 to 3 belong to
        // one voucher and row 4 begins the next, the rows before 4 are released at row 4. This
        // relies on the query delivering the rows of a voucher together.
        if (forwardOnly && key != voucher)
            ds.releaseRowsBefore(ds.recNo());
        voucher = key;
    }
    std::printf("rows %d cells %lld\n", ds.recordCount(), static_cast<long long>(cells));
    return 0;
}

// Takes the number after "Pages:" from pdfinfo's output; -1 when pdfinfo does not finish in 60
// seconds or prints no such line.
int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(60000))
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // The program starts itself again with these arguments for the side measurements. They are
    // handled before the option loop, which would reject them as unknown.
    if (args.size() == 3 && args[0] == QLatin1String("--side-bare"))
        return bareRead(args[1], args[2]);
    if (args.size() == 4 && args[0] == QLatin1String("--side-dataset"))
        return datasetAlone(args[1], args[2], args[3] == QLatin1String("forward"));
    int orders = 300000;
    QList<int> vouchers{1000, 10000, 100000};
    QString installation;
    for (int i = 0; i < args.size(); ++i) {
        // value() gives an empty string past the end of the list, so an option without its value
        // falls through to the usage branch. So does "--orders 0" or a number that does not parse.
        const QString value = args.value(i + 1);
        if (args[i] == QLatin1String("--orders") && value.toInt() > 0) {
            orders = value.toInt();
            ++i;
        } else if (args[i] == QLatin1String("--vouchers") && !value.isEmpty()) {
            // A given list replaces the defaults. Parts that are not positive numbers are dropped:
            // "1000,x,0,500" leaves 1000 and 500.
            vouchers.clear();
            for (const QString& v : value.split(QLatin1Char(',')))
                if (v.toInt() > 0)
                    vouchers << v.toInt();
            ++i;
        } else if (args[i] == QLatin1String("--installation") && !value.isEmpty()) {
            installation = value;
            ++i;
        } else {
            std::fputs(kUsage, args[i] == QLatin1String("--help") ? stdout : stderr);
            return args[i] == QLatin1String("--help") ? 0 : 2;
        }
    }
    const QString bin = QCoreApplication::applicationDirPath();
    const QString corvane = bin + QStringLiteral("/corvane");
    // Holds the PDF and, unless one was given, the installation; everything in it is deleted when
    // main returns. An installation passed by option lies outside it and is kept.
    QTemporaryDir temp;
    if (installation.isEmpty()) {
        installation = temp.filePath(QStringLiteral("inst"));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(corvane, {QStringLiteral("install"), installation, QStringLiteral("--orders"),
                                QString::number(orders)});
        // -1 turns off the time limit, because creating several hundred thousand orders can take
        // longer than the 30 seconds waitForFinished allows by default.
        if (!install.waitForFinished(-1) || install.exitCode() != 0) {
            std::fprintf(stderr, "stream_bench: corvane install failed:\n%s", install.readAll().constData());
            return 1;
        }
    }
    const QString registry = installation + QStringLiteral("/registry.ini");
    const QString database = installation + QStringLiteral("/S_DATA/SDTest.db");

    std::printf("main job: corvane print --out of the first V orders of type %s, default settings\n",
                qPrintable(Type));
    std::printf("%9s %8s %7s %9s %9s %11s %12s %12s %s\n", "vouchers", "rows", "sheets", "seconds", "peak MB",
                "bare MB", "rows held", "forward-only", "here / bare");
    for (int v : vouchers) {
        QString first, last;
        {
            // The block destroys the statement and the database object before the child processes
            // open the same file.
            host::Database db(database);
            // Sorted by TA002, so that the first and last numbers read can serve as the two ends
            // of the --numbers range.
            host::Statement s =
                db.prepare(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = ?1 ORDER BY TA002"));
            s.bind(1, Type);
            for (int n = 0; n < v && s.step(); ++n)
                (n == 0 ? first : last) = s.text(0);
        }
        if (last.isEmpty()) {
            std::printf("%9d  fewer orders of type %s in the installation\n", v, qPrintable(Type));
            continue;
        }
        // Shared by the query and print commands, so that the side measurements read the rows of
        // the same vouchers the print covers.
        const QStringList conditions{QStringLiteral("--type"),      Type,
                                     QStringLiteral("--numbers"),   first + QLatin1Char(':') + last,
                                     QStringLiteral("--confirmed"), QStringLiteral("all"),
                                     QStringLiteral("--printed"),   QStringLiteral("all")};
        const Run query = runChild(corvane, QStringList{QStringLiteral("query")} + conditions, registry);
        // This copy goes straight to SQLite and has the $$ marks taken out. The in-process server
        // gets the text with the marks, as the query command printed it.
        const QString sql = query.output.trimmed().replace(QStringLiteral("$$"), QString());
        // Each measurement is a process of its own, so that memory one of them holds cannot add to
        // the next.
        const Run bare = runChild(QCoreApplication::applicationFilePath(),
                                  {QStringLiteral("--side-bare"), database, sql}, registry);
        const QString text = query.output.trimmed();
        const Run held =
            runChild(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--side-dataset"), database, text, QStringLiteral("all")}, registry);
        const Run forward =
            runChild(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--side-dataset"), database, text, QStringLiteral("forward")}, registry);
        const QString pdf = temp.filePath(QStringLiteral("vouchers.pdf"));
        const Run print = runChild(corvane,
                                   QStringList{QStringLiteral("print")} + conditions +
                                       QStringList{QStringLiteral("--out"), pdf},
                                   registry);
        // The row count is taken from the print's own output, for example 5230 from "of 5230
        // rows". Without such a text the column stays blank.
        const QRegularExpressionMatch rows =
            QRegularExpression(QStringLiteral("of (\\d+) rows")).match(print.output);
        // Shows the last line of the output as the reason and goes on with the next size, so one
        // failed run does not cost the rest of the table.
        if (print.exitCode != 0) {
            std::printf("%9d  failed: %s\n", v, qPrintable(print.output.trimmed().split(u'\n').last()));
            continue;
        }
        // The peaks are divided by 1024 to get MB. A print of 81920 KB beside a bare read of 20480
        // KB shows 80.0, 20.0 and 4.0x. The lower bound of 1 avoids a division by zero when the
        // bare read gave no peak.
        std::printf("%9d %8s %7d %9.1f %9.1f %11.1f %12.1f %12.1f %.1fx\n", v, qPrintable(rows.captured(1)),
                    pdfPages(pdf), print.seconds, print.peakKb / 1024.0, bare.peakKb / 1024.0,
                    held.peakKb / 1024.0, forward.peakKb / 1024.0,
                    double(print.peakKb) / std::max(1L, bare.peakKb));
        // Every round writes to the same name, so the file is removed once its pages are counted,
        // which also frees the space.
        QFile::remove(pdf);
    }
    std::printf(
        "peak MB: the print; bare MB: the rows read straight from the file, nothing kept; rows held:\n"
        "the rows into the client dataset as a preview holds them; forward-only: the same read packet by\n"
        "packet, each finished voucher let go of\n");
    // The targets are printed for the reader to compare with the table; the exit code does not
    // depend on them.
    std::printf("targets: peak under 100 MB at 10,000 vouchers, under 150 MB at 100,000\n");
    return 0;
}
