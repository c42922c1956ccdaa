// The module's main job measured against the bare limit on the same work: a demo installation of
// many mold orders; for each count N the first N orders of type A1 (all states) go from the
// query into one PDF through `corvane print --out`, and the bare voucher painter
// (voucher_bench_bare.cpp) reads the same rows with one SQLite query and paints the same vouchers
// into a PDF by hand. Both run as processes of their own, so that peak memory is each one's own;
// runs alternate and the median of each side is printed.

#include "voucher_bench_bare.h"
#include "voucher_bench_run.h"

#include "host/data/Database.h"
#include "host/data/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

const char* const kUsage =
    "usage: voucher_bench [--vouchers N[,N...]] [--orders M] [--runs R] [--export]\n"
    "\n"
    "  --vouchers N,...  voucher counts to measure (default 1000,10000,100000)\n"
    "  --orders M        orders of the demo installation (default: three order types of the\n"
    "                    largest count, at least 100000)\n"
    "  --runs R          runs of each side per count, interleaved; medians are printed (default 1)\n"
    "  --export          also export each count's pages as 96-dpi PNG pictures and show the\n"
    "                    export's time and peak memory\n"
    "\n"
    "main job: `corvane print --out` from the start of the query to its closing line; bare: the\n"
    "bare voucher painter from its query to the closed PDF. Peak memory is each process's own.\n";

// Both sides get this type: the engine through --type, the bare painter as the first bound value
// of its query.
const QString Type = QStringLiteral("A1");

// parse() fills this over the defaults. orders = 0 means that the option was not given; parse()
// rejects a typed 0, so main() can take 0 as the sign to derive the number from the largest count.
struct Options {
    QList<int> vouchers{1000, 10000, 100000};
    int orders = 0;
    int runs = 1;
    bool exportPictures = false;
};

// The figures of one run of one side. main() reuses the same two objects for all runs of a count:
// times and peaks are collected after each run for the median, while pdfBytes and sheets are
// printed as the last run left them.
struct Side {
    double ms = 0;
    double peakMb = 0;
    qint64 pdfBytes = 0;
    int sheets = 0;
};

// Runs pdfinfo and reads its page line. If the tool cannot be started or prints no such line, the
// answer is -1, which then shows in the sheets column and does not stop the benchmark.
int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(120000);
    // The wanted line is not the first that pdfinfo prints, so ^ has to match at line starts too,
    // which it does only with MultilineOption.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Takes a copy, so that sorting leaves the caller's vector alone. An even number of runs gives the
// upper of the two middle values, not their mean: for 10, 20, 30, 40 the index is 4 / 2 = 2 and
// the answer 30.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Answers false on an unknown option, a missing value or a number that is not positive. The
// options may be half changed by then, so the caller must not use them after a false.
bool parse(const QStringList& args, Options& o) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--export")) {
            o.exportPictures = true;
            continue;
        }
        // ok starts as "a value follows". An option that needs a value but stands last therefore
        // matches none of the branches below and ends in the rejecting else.
        bool ok = i + 1 < args.size();
        const QString value = ok ? args[i + 1] : QString();
        if (a == QLatin1String("--vouchers") && ok) {
            // The list given replaces the defaults, and a repeated --vouchers replaces the earlier
            // one.
            o.vouchers.clear();
            for (const QString& n : value.split(u',')) {
                // An empty piece, as in 1000,,5000, does not convert and rejects the whole command
                // line.
                const int v = n.toInt(&ok);
                if (!ok || v <= 0)
                    return false;
                o.vouchers << v;
            }
        } else if (a == QLatin1String("--orders") && ok) {
            // The left side of && runs first, so toInt has already written ok when the right side
            // reads it. "x" fails by its 0, "-5" converts but fails the comparison.
            ok = (o.orders = value.toInt(&ok)) > 0 && ok;
        } else if (a == QLatin1String("--runs") && ok) {
            ok = (o.runs = value.toInt(&ok)) > 0 && ok;
        } else {
            ok = false;
        }
        if (!ok)
            return false;
        ++i;
    }
    return !o.vouchers.isEmpty();
}

// The bare side in a process of its own: database, type, first and last number, PDF; prints its
// figures.
int sideBare(const QStringList& args) {
    // The five arguments are read unchecked; main() comes here only after counting them. Their
    // order is the one in which runBare() passes them.
    const bench::BareRun run = bench::paintVouchersBare(args[0], args[1], args[2], args[3], args[4]);
    if (!run.ok)
        return 1;
    // Read after the painting, so that the peak covers all of it. On Linux ru_maxrss is in
    // kilobytes, which runBare() divides by 1024.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Five words separated by blanks, the first a fixed mark. runBare() picks them by position, so
    // the two must change together.
    std::printf("bare %.3f %d %lld %ld\n", run.ms, run.sheets, static_cast<long long>(run.pdfBytes),
                usage.ru_maxrss);
    return 0;
}

// Starts this same program again with --side-bare and reads its one line of figures. A child that
// does not start, crashes, ends with another code than 0 or prints something else gives false.
bool runBare(const QString& db, const QString& first, const QString& last, const QString& pdf, Side& side) {
    QProcess child;
    // Only the child's error output goes to the terminal; its standard output stays with QProcess,
    // to be read below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--side-bare"), db, Type, first, last, pdf});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return false;
    const QStringList f =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (f.size() != 5 || f[0] != QLatin1String("bare"))
        return false;
    side.ms = f[1].toDouble();
    // Counted with pdfinfo as for the engine, and not taken from the child's own third word, so
    // that both sheet columns are measured alike. It has to happen before the file is removed.
    side.sheets = pdfPages(pdf);
    side.pdfBytes = f[3].toLongLong();
    side.peakMb = f[4].toDouble() / 1024;
    QFile::remove(pdf);
    return true;
}

// The time runs from the first "query" step to the last line, so the start of the process is left
// out: a query at 300 ms and a last line at 2300 ms give 2000 ms. Without a query step there is no
// start to subtract, and the run counts as failed.
bool runEngine(const QString& corvane, const QStringList& conditions, const QString& pdf, Side& side) {
    const bench::TimedRun print =
        bench::runOnTerminal(corvane, QStringList{QStringLiteral("print")} + conditions +
                                          QStringList{QStringLiteral("--out"), pdf});
    const bench::StepTimes query = print.steps.value(QStringLiteral("query"));
    if (print.exitCode != 0 || query.firstMs < 0) {
        std::fprintf(stderr, "voucher_bench: corvane print failed:\n%s", qPrintable(print.output));
        return false;
    }
    side.ms = print.lastLineMs - query.firstMs;
    side.peakMb = double(print.peakKb) / 1024;
    side.sheets = pdfPages(pdf);
    side.pdfBytes = QFileInfo(pdf).size();
    QFile::remove(pdf);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // QGuiApplication chooses its platform plugin while it is constructed, so the variable must be
    // set before. A value from the user's environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Has to come before parse(), which does not know --side-bare and would reject it.
    if (args.size() == 6 && args[0] == QLatin1String("--side-bare"))
        return sideBare(args.mid(1));
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Options o;
    if (!parse(args, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const int largest = *std::max_element(o.vouchers.begin(), o.vouchers.end());
    // For a largest count of 100000 this gives 300003 orders; for 1000 the 3003 stay below the
    // floor, so 100000 are installed.
    if (o.orders == 0)
        o.orders = std::max(100000, 3 * largest + 3);

    const QString corvane = QCoreApplication::applicationDirPath() + QStringLiteral("/corvane");
    // Holds the installation, the PDFs and the pictures; its destructor removes them when main()
    // returns.
    QTemporaryDir dir;
    const QString inst = dir.filePath(QStringLiteral("inst"));
    std::printf("voucher_bench: installing %d orders ...\n", o.orders);
    std::fflush(stdout);
    const bench::TimedRun install = bench::runOnTerminal(
        corvane, {QStringLiteral("install"), inst, QStringLiteral("--orders"), QString::number(o.orders)});
    if (install.exitCode != 0) {
        std::fprintf(stderr, "voucher_bench: corvane install failed:\n%s", qPrintable(install.output));
        return 1;
    }
    // Set in this process's own environment, from which child processes inherit it, and only once
    // the installation exists.
    qputenv("CORVANE_REGISTRY", QFile::encodeName(inst + QStringLiteral("/registry.ini")));
    const QString database = inst + QStringLiteral("/S_DATA/SDTest.db");
    // A server that answers a query in one piece needs room for the largest count's rows.
    {
        QFile ini(inst + QStringLiteral("/CorvaneS.ini"));
        QByteArray text;
        if (ini.open(QIODevice::ReadOnly))
            text = ini.readAll();
        ini.close();
        // The two tests on the text come before open(), because opening with Truncate empties the
        // file at once. A file that could not be read, lacks the section or already has the
        // setting is thus left as it is.
        if (text.contains("[Application Server]\n") && !text.contains("MaxAnswerSize") &&
            ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ini.write(
                text.replace("[Application Server]\n", "[Application Server]\nMaxAnswerSize=4294967295\n"));
    }

    // The widths here must agree with those of the result line below: 10 characters stand over
    // %9.2f and its "s".
    std::printf("\n%9s | %10s %10s %7s | %9s %9s | %10s %10s %7s | %7s %7s\n", "vouchers", "main job", "bare",
                "ratio", "peak MB", "bare MB", "PDF KB", "bare KB", "ratio", "sheets", "bare");
    for (const int n : o.vouchers) {
        QString first;
        QString last;
        int found = 0;
        {
            host::Database db(database);
            host::Statement s =
                db.prepare(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = ?1 ORDER BY TA002"));
            s.bind(1, Type);
            for (; found < n && s.step(); ++found)
                (found == 0 ? first : last) = s.text(0);
        }
        // Happens when --orders is too small for the count asked for; the benchmark then ends
        // instead of measuring fewer vouchers under the wrong number.
        if (found < n) {
            std::fprintf(stderr, "voucher_bench: %d orders of type %s, fewer than %d\n", found,
                         qPrintable(Type), n);
            return 1;
        }
        // The bare query filters by type and number alone, so confirmed and printed must be "all"
        // here for both sides to work on the same rows.
        const QStringList conditions{QStringLiteral("--type"),      Type,
                                     QStringLiteral("--numbers"),   first + QLatin1Char(':') + last,
                                     QStringLiteral("--confirmed"), QStringLiteral("all"),
                                     QStringLiteral("--printed"),   QStringLiteral("all")};
        const QString pdf = dir.filePath(QStringLiteral("vouchers.pdf"));
        std::vector<double> engineMs, bareMs, engineMb, bareMb;
        Side engine, bare;
        for (int r = 0; r < o.runs; ++r) {
            if (!runEngine(corvane, conditions, pdf, engine))
                return 1;
            if (!runBare(database, first, last, pdf, bare)) {
                std::fprintf(stderr, "voucher_bench: the bare painter failed\n");
                return 1;
            }
            engineMs.push_back(engine.ms);
            bareMs.push_back(bare.ms);
            engineMb.push_back(engine.peakMb);
            bareMb.push_back(bare.peakMb);
        }
        const double e = median(engineMs);
        const double b = median(bareMs);
        // The time ratio divides the two medians: 5 s against 2 s prints 2.50x. A bare time or
        // size of zero prints 0.00 instead of dividing by it.
        std::printf("%9d | %9.2fs %9.2fs %6.2fx | %9.1f %9.1f | %10.1f %10.1f %6.2fx | %7d %7d\n", n,
                    e / 1000, b / 1000, b > 0 ? e / b : 0.0, median(engineMb), median(bareMb),
                    double(engine.pdfBytes) / 1024, double(bare.pdfBytes) / 1024,
                    bare.pdfBytes > 0 ? double(engine.pdfBytes) / bare.pdfBytes : 0.0, engine.sheets,
                    bare.sheets);
        std::fflush(stdout);

        // Done once per count, whatever --runs says. Its time is endMs as it stands, with no query
        // start subtracted, so it does not compare directly with the main job's.
        if (o.exportPictures) {
            const QString pictures = dir.filePath(QStringLiteral("pictures"));
            QDir().mkpath(pictures);
            const bench::TimedRun exported = bench::runOnTerminal(
                corvane, QStringList{QStringLiteral("export")} + conditions +
                             QStringList{QStringLiteral("--prefix"), pictures + QStringLiteral("/page"),
                                         QStringLiteral("--kind"), QStringLiteral("png"),
                                         QStringLiteral("--dpi"), QStringLiteral("96")});
            int files = 0;
            for (QDirIterator it(pictures, QDir::Files); it.hasNext(); it.next())
                ++files;
            // Emptied before the exit code is looked at, so that the next count does not include
            // these pictures in its tally.
            QDir(pictures).removeRecursively();
            if (exported.exitCode != 0) {
                std::fprintf(stderr, "voucher_bench: corvane export failed:\n%s",
                             qPrintable(exported.output));
                return 1;
            }
            std::printf("%9s   export: %d PNG pictures in %.2f s, peak %.1f MB\n", "", files,
                        exported.endMs / 1000, double(exported.peakKb) / 1024);
        }
    }
    return 0;
}
