// The module's main job measured from the host: a demo installation of many mold orders, the
// vouchers of a range of order numbers printed into a PDF and exported as 96-dpi pictures by
// `corvane`, each run on a terminal of its own so that its progress bars time the query, the
// generation and the output. Beside it the bare painter of report_bench paints the same number
// of PDF pages and pictures straight onto the devices: the limit the engine is measured against.

#include "voucher_bench_run.h"

#include "host/data/Database.h"
#include "host/data/Statement.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace bench {
// Creates a demo installation, picks a range of order numbers from its database, and runs
// `corvane` to query, print and export that range, one process after another. The time marks of
// the print and export runs are then split into phases and set beside the bare painter's time per
// page. That painter runs in a second process of this same executable, reached through a private
// first argument, so its memory peak stays apart. The registry variable and the server's ini file
// must be set up before the query run, and each output is measured and deleted before the next
// step.
int runBare(int pages, int picturePages, bool vectorBackground);
} // namespace bench

namespace {

// Goes to standard output for a help request and to standard error for bad arguments. The defaults
// quoted here repeat those in Options, so the two must be changed together.
const char* const kUsage =
    "usage: voucher_bench [--orders N] [--vouchers V] [--kind png|bmp|jpeg] [--bare-pictures M]\n"
    "\n"
    "  --orders N         orders of the demo installation (default 100000, three order types)\n"
    "  --vouchers V       the first V orders of type A1 are printed and exported (default 10000)\n"
    "  --kind K           the picture kind of the export (default png: 96-dpi BMP files of\n"
    "                     10,000 vouchers take some 40 GB)\n"
    "  --bare-pictures M  the bare painter's picture steps run on M pages (default 500) and are\n"
    "                     counted per page; its PDF takes as many pages as the engine's\n"
    "\n"
    "Each run is one `corvane` process on a pseudo-terminal: start (module loaded, option form\n"
    "opened, conditions written) until the query begins, the query until its rows are read,\n"
    "generation until the last page is laid out, output until the closing line, then teardown.\n"
    "Peak memory is each process's own. The bare painter's pages are full Letter pages with 30\n"
    "texts and a vector background; a voucher picture is half a Letter page. The installation's\n"
    "server answers up to 1 GB (MaxAnswerSize) so that one query holds every row.\n";

// Used both in the database lookup and as the --type condition, so the number range and the runs
// refer to the same order type.
const QString Type = QStringLiteral("A1");

struct Options {
    int orders = 100000;
    int vouchers = 10000;
    QString kind = QStringLiteral("png");
    int barePictures = 500;
};

// msPerPage is keyed by the step names the child prints, such as pdf or pngN. ok stays false
// unless the child exits normally with 0.
struct Bare {
    QMap<QString, double> msPerPage;
    long peakKb = 0;
    bool ok = false;
};

Bare runBareChild(int pages, int pictures) {
    QProcess child;
    // Standard output is kept for parsing, while error messages go straight through to the user's
    // terminal.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--side-bare"), QString::number(pages), QString::number(pictures)});
    Bare bare;
    // The -1 waits without a time limit, since the run grows with the number of pages.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return bare;
    for (const QString& line : QString::fromLocal8Bit(child.readAllStandardOutput()).split(u'\n')) {
        // A line "step pdf 500 1250.000" has four parts and is stored as 2.5 ms a page. Of the
        // value lines only peak_kb is kept, so output_peak_kb is passed over.
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        if (f.size() == 4 && f[0] == QLatin1String("step"))
            bare.msPerPage[f[1]] = f[3].toDouble() / std::max(1, f[2].toInt());
        else if (f.size() == 3 && f[0] == QLatin1String("value") && f[1] == QLatin1String("peak_kb"))
            bare.peakKb = long(f[2].toDouble());
    }
    bare.ok = true;
    return bare;
}

// Returns -1 when no page count can be read, which includes the case that pdfinfo cannot be
// started.
int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(60000);
    // The multiline option lets ^ match at the start of every line, as the count is not on the
    // first one.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Counts only the files directly inside the folder. A folder that does not exist gives 0 bytes and
// 0 files.
qint64 folderBytes(const QString& folder, int& files) {
    qint64 bytes = 0;
    files = 0;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        it.next();
        bytes += it.fileInfo().size();
        ++files;
    }
    return bytes;
}

// With 5000 ms of a 20,000 ms total, 1000 pages and a bare 2 ms, it prints 5.00 s, 25.0%, 5.000 ms
// a page, 2.000 and 2.5x. Zero pages print 0.000 a page, and a bare figure of zero or less prints
// dashes.
void line(const char* what, double ms, double total, int pages, double bareMsPerPage = -1) {
    std::printf("  %-38s %9.2f %6.1f%% %9.3f", what, ms / 1000, total > 0 ? 100 * ms / total : 0.0,
                pages > 0 ? ms / pages : 0.0);
    if (bareMsPerPage > 0)
        std::printf(" %9.3f %8.1fx\n", bareMsPerPage, ms / pages / bareMsPerPage);
    else
        std::printf(" %9s %9s\n", "-", "-");
}

// The phases of a run by its progress steps; false when a step never showed.
bool phases(const bench::TimedRun& run, const QString& output, int pages, double bareMsPerPage,
            const char* outputName) {
    const auto query = run.steps.value(QStringLiteral("query"));
    const auto generate = run.steps.value(QStringLiteral("generate"));
    // A negative time stands for a moment that was never seen; without all of these marks the
    // phases cannot be told apart.
    if (query.firstMs < 0 || query.doneMs < 0 || generate.doneMs < 0 || !run.steps.contains(output)) {
        std::fprintf(stderr, "voucher_bench: the run showed no %s step:\n%s\n", qPrintable(output),
                     qPrintable(run.output));
        return false;
    }
    // The first five rows are adjacent and add up to the total. Marks at 800, 2800, 12,800, 17,800
    // and an end at 18,000 ms give 0.8, 2, 10, 5 and 0.2 seconds.
    const double total = run.endMs;
    line("start (module, form, conditions)", query.firstMs, total, 0);
    line("query", query.doneMs - query.firstMs, total, pages);
    line("generation", generate.doneMs - query.doneMs, total, pages);
    line(outputName, run.lastLineMs - generate.doneMs, total, pages, bareMsPerPage);
    line("teardown", run.endMs - run.lastLineMs, total, 0);
    line("total", total, total, pages);
    // This row overlaps the ones above, 17 seconds in that example, and compares the query and
    // generation as well as the output with the bare painter.
    line("query to output (the main job)", run.lastLineMs - query.firstMs, total, pages, bareMsPerPage);
    std::printf("  %-38s %9.1f MB\n", "peak memory", double(run.peakKb) / 1024);
    return true;
}

// Options come in pairs of name and value. On false, o may already hold some of the new values, so
// the caller must not go on with it.
bool parse(const QStringList& args, Options& o) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // ok first means that a value follows; the matching branch then replaces it with whether
        // that value is acceptable.
        bool ok = i + 1 < args.size();
        const QString value = ok ? args[i + 1] : QString();
        // toInt sets ok before the right side of && reads it, so "12x", which converts to 0, and a
        // plain 0 are both refused.
        if (a == QLatin1String("--orders") && ok)
            ok = (o.orders = value.toInt(&ok)) > 0 && ok;
        else if (a == QLatin1String("--vouchers") && ok)
            ok = (o.vouchers = value.toInt(&ok)) > 0 && ok;
        else if (a == QLatin1String("--bare-pictures") && ok)
            ok = (o.barePictures = value.toInt(&ok)) > 0 && ok;
        else if (a == QLatin1String("--kind") && ok)
            ok = QStringList{QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("jpeg")}.contains(
                o.kind = value);
        else
            ok = false;
        if (!ok)
            return false;
        ++i;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed. A
    // value already in the environment is left alone.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Handled before the normal options, because parse would reject this name. The two numbers are
    // the PDF pages and the picture pages.
    if (args.size() == 3 && args[0] == QLatin1String("--side-bare"))
        return bench::runBare(args[1].toInt(), args[2].toInt(), true);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    Options o;
    if (!parse(args, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    const QString corvane = QCoreApplication::applicationDirPath() + QStringLiteral("/corvane");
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
    // Set after the installation exists and before the query, print and export runs, since child
    // processes take over the environment by default.
    qputenv("CORVANE_REGISTRY", QFile::encodeName(inst + QStringLiteral("/registry.ini")));
    // The answer of 10,000 vouchers (some 60,000 rows) is larger than the server's default limit.
    {
        // An unreadable file leaves text empty, so it ends in the same error as a file without the
        // section.
        QFile ini(inst + QStringLiteral("/CorvaneS.ini"));
        QByteArray text;
        if (ini.open(QIODevice::ReadOnly))
            text = ini.readAll();
        ini.close();
        if (!text.contains("[Application Server]\n") ||
            !ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "voucher_bench: no server section in %s\n", qPrintable(ini.fileName()));
            return 1;
        }
        // Placing the key directly after the header keeps it inside that section, and the rest of
        // the text is written back unchanged. The number is 1024 x 1024 x 1024 bytes.
        ini.write(text.replace("[Application Server]\n", "[Application Server]\nMaxAnswerSize=1073741824\n"));
    }

    QString first;
    QString last;
    {
        host::Database db(inst + QStringLiteral("/S_DATA/SDTest.db"));
        // Ordering by number makes the rows read the lowest ones of the type, so that a from:to
        // range can describe them.
        host::Statement s =
            db.prepare(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = ?1 ORDER BY TA002"));
        s.bind(1, Type);
        for (int n = 0; n < o.vouchers && s.step(); ++n)
            (n == 0 ? first : last) = s.text(0);
        if (last.isEmpty()) {
            std::fprintf(stderr, "voucher_bench: fewer than %d orders of type %s\n", o.vouchers,
                         qPrintable(Type));
            return 1;
        }
    }
    // One list serves the query, print and export runs, which keeps all three on the same
    // selection.
    const QStringList conditions{QStringLiteral("--type"),      Type,
                                 QStringLiteral("--numbers"),   first + QLatin1Char(':') + last,
                                 QStringLiteral("--confirmed"), QStringLiteral("all"),
                                 QStringLiteral("--printed"),   QStringLiteral("all")};

    // Only the end time of this run is used, for the line on composing the query alone.
    const bench::TimedRun query =
        bench::runOnTerminal(corvane, QStringList{QStringLiteral("query")} + conditions);
    const QString pdf = dir.filePath(QStringLiteral("vouchers.pdf"));
    const bench::TimedRun print =
        bench::runOnTerminal(corvane, QStringList{QStringLiteral("print")} + conditions +
                                          QStringList{QStringLiteral("--out"), pdf});
    if (print.exitCode != 0) {
        std::fprintf(stderr, "voucher_bench: corvane print failed:\n%s", qPrintable(print.output));
        return 1;
    }
    const int sheets = pdfPages(pdf);
    // The size has to be read before the PDF is deleted, and deleting it frees the disk for the
    // pictures.
    const qint64 pdfBytes = QFileInfo(pdf).size();
    QFile::remove(pdf);

    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    const bench::TimedRun exported = bench::runOnTerminal(
        corvane,
        QStringList{QStringLiteral("export")} + conditions +
            QStringList{QStringLiteral("--prefix"), pictures + QStringLiteral("/page"),
                        QStringLiteral("--kind"), o.kind, QStringLiteral("--dpi"), QStringLiteral("96")});
    if (exported.exitCode != 0) {
        std::fprintf(stderr, "voucher_bench: corvane export failed:\n%s", qPrintable(exported.output));
        return 1;
    }
    // Set by folderBytes on the next line; it becomes the divisor for the export's times and
    // limits the bare painter's pictures.
    int files = 0;
    const qint64 pictureBytes = folderBytes(pictures, files);
    QDir(pictures).removeRecursively();
    const int rows = print.steps.value(QStringLiteral("generate")).total;

    // The PDF takes the same number of sheets as the engine's, while the pictures stop at the
    // smaller count: 20 exported files and a limit of 500 give 20.
    const Bare bare = runBareChild(sheets, std::min(o.barePictures, files));
    if (!bare.ok) {
        std::fprintf(stderr, "voucher_bench: the bare painter failed\n");
        return 1;
    }
    // PNG export is compared with the multithreaded bare step. The bare side has no jpeg step, so
    // for that kind the lookup gives 0 and the table shows dashes.
    const QString bareKind = o.kind == QLatin1String("png") ? QStringLiteral("pngN") : o.kind;

    std::printf("\nvoucher_bench: %d vouchers (%s %s..%s) of %d orders: %d rows, %d voucher pages, "
                "%d PDF sheets (%.1f KB a sheet), %d %s files (%.1f KB each)\n",
                o.vouchers, qPrintable(Type), qPrintable(first), qPrintable(last), o.orders, rows, files,
                sheets, sheets > 0 ? double(pdfBytes) / sheets / 1024 : 0.0, files, qPrintable(o.kind),
                files > 0 ? double(pictureBytes) / files / 1024 : 0.0);
    std::printf("  composing the query alone (corvane query, nothing run): %.2f s\n\n", query.endMs / 1000);
    std::printf("  %-38s %9s %7s %9s %9s %9s\n", "", "seconds", "share", "ms/page", "bare", "vs bare");
    std::printf("print into a PDF (ms per PDF sheet)\n");
    // Times are divided by PDF sheets here and by picture files in the export table, so the two
    // ms/page columns use different units.
    if (!phases(print, QStringLiteral("print"), sheets, bare.msPerPage.value(QStringLiteral("pdf")),
                "output (PDF)"))
        return 1;
    std::printf("export as 96-dpi %s pictures (ms per picture)\n", qPrintable(o.kind));
    if (!phases(exported, QStringLiteral("export"), files, bare.msPerPage.value(bareKind),
                "output (pictures)"))
        return 1;
    std::printf("bare painter (report_bench's bare side, Letter pages, vector background)\n");
    // Bare figures are per full Letter page. A kind without a bare file step appears here as
    // -1.000.
    std::printf("  PDF %.3f ms a page over %d pages; pictures in memory %.3f, %s files %.3f ms a page "
                "over %d pages; peak memory %.1f MB\n",
                bare.msPerPage.value(QStringLiteral("pdf")), sheets,
                bare.msPerPage.value(QStringLiteral("pictures")), qPrintable(bareKind),
                bare.msPerPage.value(bareKind, -1), std::min(o.barePictures, files),
                double(bare.peakKb) / 1024);
    return 0;
}
