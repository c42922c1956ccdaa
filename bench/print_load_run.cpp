/*
 * Starts a number of `corvane print` processes at once, waits for the last to end, and then judges
 * the run by what it left behind. The print counts are read from the database before the first
 * start and again after all clients have ended, so the difference belongs to this run. In between,
 * each client's exit state, log and PDF are checked, and for a CUPS case the PDF is found through
 * the queue's job. A networked server is stopped once the clients are done, because its log is
 * read from that call. Problems do not abort the run: they are gathered as texts in the result's
 * faults.
 */
#include "print_load_run.h"

#include "host/data/SqlConnection.h"
#include "tests/support/CupsTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>

#include <memory>
#include <vector>

using platform::Variant;

namespace printload {

// Maps each TA002 of the voucher type to its TA025. A NULL count is read as 0, so a voucher never
// counted and one counted zero times compare as equal.
QHash<QString, qint64> printCounts(const QString& database) {
    QHash<QString, qint64> counts;
    const host::SqlConnectionPtr db = host::openSqlConnection(database);
    db->query(QStringLiteral("SELECT TA002, COALESCE(TA025, 0) FROM MTMTA WHERE TA001 = ?1"), {VoucherType},
              [&](const QList<Variant>& row) { counts.insert(row[0].toText(), row[1].toInteger()); });
    return counts;
}

// Runs the external pdfinfo and takes the number after "Pages:", so a line "Pages:   12" gives 12.
// A timeout, a non-zero exit code or output without that line gives -1.
int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

namespace {

// What one client process needs from its start to the checks. ms stays -1 until the finished
// signal sets it, which is how a process that never started is told apart later.
struct Run {
    int window = 0;
    QString pdf;
    QString log;
    std::unique_ptr<QProcess> process;
    QElapsedTimer clock;
    double ms = -1;
};

// Gives at most the first 600 bytes of a log as one line, with line breaks turned into " | ", so
// that it fits into a fault text.
QString firstLines(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.read(600)).trimmed().replace(QLatin1Char('\n'), QStringLiteral(" | "));
}

} // namespace

// Needs at least one window, and at least one number in each, because the window is picked by
// remainder and the range is built from the first and last number.
CaseResult runCase(const Case& c, const QList<Window>& windows, int clients, const QString& folder) {
    CaseResult result;
    result.name = c.name;
    result.runs = clients;
    QDir().mkpath(folder);
    const QHash<QString, qint64> before = printCounts(c.database);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_REGISTRY"), c.client->registry);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (c.cups)
        env.insert(c.cups->environment());
    const QString queue = QStringLiteral("pdf");
    // The queue may already hold jobs from earlier cases, so the later wait asks for this number
    // plus one job per client.
    const int jobsBefore = c.cups ? int(c.cups->jobs(queue).size()) : 0;
    // Sized once and never grown: the signal handlers below keep references to its elements, which
    // a reallocation would leave dangling.
    std::vector<Run> runs(clients);
    int running = clients;
    QEventLoop loop;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < clients; ++i) {
        Run& r = runs[i];
        // Clients take the windows in turn. With 3 clients and 2 windows, clients 0 and 2 print
        // window 0 and client 1 prints window 1.
        r.window = i % windows.size();
        const QStringList& numbers = windows[r.window].numbers;
        r.pdf = QStringLiteral("%1/client-%2.pdf").arg(folder).arg(i);
        r.log = QStringLiteral("%1/client-%2.log").arg(folder).arg(i);
        // A PDF left from an earlier run in the same folder would otherwise be counted as this
        // client's output.
        QFile::remove(r.pdf);
        r.process = std::make_unique<QProcess>();
        r.process->setProcessEnvironment(env);
        r.process->setStandardInputFile(QProcess::nullDevice());
        r.process->setProcessChannelMode(QProcess::MergedChannels);
        // Output goes straight to a file, so the parent need not drain a pipe while many clients
        // run.
        r.process->setStandardOutputFile(r.log);
        // The loop is the context object and is destroyed before running and runs, so no handler
        // can fire into them during cleanup.
        QObject::connect(r.process.get(), &QProcess::finished, &loop, [&r, &running, &loop] {
            r.ms = double(r.clock.nsecsElapsed()) / 1e6;
            if (--running == 0)
                loop.quit();
        });
        // A process that fails to start emits no finished signal, so it is counted off here. Other
        // errors are passed over: a crash also emits finished, and counting both would lower
        // running twice.
        QObject::connect(r.process.get(), &QProcess::errorOccurred, &loop,
                         [&r, &running, &loop](QProcess::ProcessError e) {
                             if (e != QProcess::FailedToStart)
                                 return;
                             if (--running == 0)
                                 loop.quit();
                         });
        // Started before the process, so the latency includes launching the program.
        r.clock.start();
        QStringList args{QStringLiteral("print"),
                         QStringLiteral("--type"),
                         VoucherType,
                         QStringLiteral("--numbers"),
                         numbers.first() + u':' + numbers.last(),
                         QStringLiteral("--confirmed"),
                         QStringLiteral("all"),
                         QStringLiteral("--printed"),
                         QStringLiteral("all")};
        args << (c.cups ? QStringLiteral("--printer") : QStringLiteral("--out")) << (c.cups ? queue : r.pdf);
        r.process->start(corvane(), args);
    }
    // Start failures may be reported during start() itself. If that has already brought running to
    // 0, the quit is past and exec() would wait forever.
    if (running > 0)
        loop.exec();
    result.seconds = double(wall.nsecsElapsed()) / 1e9;
    if (c.server) {
        const QString log = c.server->stop();
        result.serverRequests = ServeProcess::requestsInLog(log);
        const QStringList refused = log.split(u'\n').filter(QStringLiteral(" refused "));
        if (!refused.isEmpty())
            result.faults << QStringLiteral("the server refused %1 times, first: %2")
                                 .arg(refused.size())
                                 .arg(refused.first());
    }

    // On a queue, each run's job is found in the queue's folder by the job ID the run gave.
    QHash<int, QJsonObject> jobs;
    if (c.cups)
        for (const QJsonObject& job : c.cups->waitForJobs(queue, jobsBefore + clients, 120000))
            jobs.insert(job.value(QStringLiteral("job")).toInt(), job);
    // The captured number is the job ID, 17 for "job pdf-17 accepted". Without a match the
    // conversion gives 0, which the check on id below reports.
    static const QRegularExpression accepted(QStringLiteral("on the printer pdf: job pdf-(\\d+) accepted"));

    // Every process ended well and made its pages; every voucher counted once per run printing it.
    QHash<QString, qint64> expected;
    for (int i = 0; i < clients; ++i) {
        const Run& r = runs[i];
        const Window& w = windows[r.window];
        // Counted before the exit check, so a failed client still adds its vouchers to the
        // expectation. Two clients on the same window make each of its vouchers expect a rise of
        // 2.
        result.vouchers += w.numbers.size();
        for (const QString& n : w.numbers)
            ++expected[n];
        result.latenciesMs << r.ms;
        // A process that never started still reports a normal exit with code 0, so only the
        // negative time gives it away.
        if (r.process->exitStatus() != QProcess::NormalExit || r.process->exitCode() != 0 || r.ms < 0) {
            result.faults << QStringLiteral("client %1 exited %2: %3")
                                 .arg(i)
                                 .arg(r.process->exitStatus() == QProcess::NormalExit ? r.process->exitCode()
                                                                                      : -1)
                                 .arg(firstLines(r.log));
            continue;
        }
        QString pdf = r.pdf;
        if (c.cups) {
            QFile out(r.log);
            out.open(QIODevice::ReadOnly);
            const int id = accepted.match(QString::fromUtf8(out.readAll())).captured(1).toInt();
            const QJsonObject job = jobs.value(id);
            if (id <= 0 || job.isEmpty()) {
                result.faults << QStringLiteral("client %1: job %2 is not in the queue's folder: %3")
                                     .arg(i)
                                     .arg(id)
                                     .arg(firstLines(r.log));
                continue;
            }
            const QString title = job.value(QStringLiteral("title")).toString();
            // The title must name both ends of the range, which ties the job to the window this
            // client asked for.
            if (!title.contains(VoucherType + u'-' + w.numbers.first()) ||
                !title.contains(VoucherType + u'-' + w.numbers.last()))
                result.faults << QStringLiteral("client %1: job %2 is titled %3").arg(i).arg(id).arg(title);
            pdf = job.value(QStringLiteral("file")).toString();
        }
        const int pages = pdfPages(pdf);
        // A negative page number in the window means that none is known, and the comparison is
        // left out.
        if (w.pages >= 0 && pages != w.pages)
            result.faults << QStringLiteral("client %1: %2 has %3 pages, not %4")
                                 .arg(i)
                                 .arg(pdf)
                                 .arg(pages)
                                 .arg(w.pages);
        QFile log(r.log);
        log.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(log.readAll());
        // A client can exit with 0 and still have shown a message, so the log is searched as well.
        if (text.contains(QLatin1String("message: ")))
            result.faults
                << QStringLiteral("client %1 was shown a message: %2").arg(i).arg(firstLines(r.log));
    }
    const QHash<QString, qint64> after = printCounts(c.database);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // A voucher missing from either reading counts as 0. Going from 4 to 6 is a rise of 2,
        // which is right only if exactly two clients printed it.
        const qint64 rose = after.value(it.key()) - before.value(it.key());
        if (rose != it.value())
            result.faults << QStringLiteral("print count of %1-%2 rose by %3, not %4")
                                 .arg(VoucherType, it.key())
                                 .arg(rose)
                                 .arg(it.value());
    }
    // The opposite check: vouchers outside all printed windows must keep the count they had.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!expected.contains(it.key()) && it.value() != before.value(it.key()))
            result.faults << QStringLiteral("print count of %1-%2 rose though no run printed it")
                                 .arg(VoucherType, it.key());
    return result;
}

} // namespace printload
