// Measures the report engine beside a bare QPainter doing the same work: Letter pages with a
// background picture and 30 texts of one row each. For every size it runs the engine and the
// bare painter in child processes of their own (so each peak of memory is the run's own) and
// prints milliseconds a page for each step, the engine / bare ratio, the peak memory, the PDF
// bytes a page, and at the end how memory and the generation rate change with the size.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <cstdio>

namespace bench {
// Plays two roles in one program. Started normally, main acts as the parent: for each size it
// starts the same executable again with --side engine and --side bare, reads the figures they
// print on standard output, and turns them into table rows. Started with --side, it hands over to
// one of these two functions and returns its result as the exit code. The text lines parsed in
// runChild are therefore the contract between the two roles, and the step and value names must
// match the keys main looks up.
int runEngine(int pages, int picturePages, bool vectorBackground);
int runBare(int pages, int picturePages, bool vectorBackground);
} // namespace bench

namespace {

// --side, which runChild passes to the child processes, is accepted by main but not listed here.
const char* const kUsage =
    "usage: report_bench [--pages N] [--picture-pages M] [--repeat R] [--vector-background]\n"
    "\n"
    "  --pages N            one report of N pages instead of 100, 1,000 and 10,000\n"
    "  --picture-pages M    picture steps on the first M pages of each report (default 500;\n"
    "                       0 leaves them out, as for a 1,000,000-page run of generation and PDF)\n"
    "  --repeat R           run each side R times, engine and bare in turn, and keep the best\n"
    "                       time of each step (default 1), against a busy machine\n"
    "  --vector-background  the background as a vector picture rather than a decoded image\n"
    "\n"
    "Steps: generation; PDF; 96-dpi pictures in memory; BMP files; PNG files on one thread\n"
    "and on every core; 200-dpi 1-bit fax pictures. Times are milliseconds a page; the last\n"
    "column is engine / bare. Peak memory is each child process's own, through generation and\n"
    "PDF and then with the picture steps (whose threads hold a page each); \"rows of data\" is\n"
    "what the report's dataset takes before the engine starts.\n";

// What one child reported, by name. A name the child did not print reads as 0 in the tables. ok is
// set after the output has been parsed; otherwise error holds the reason.
struct Run {
    QMap<QString, double> ms; // step -> ms a page
    QMap<QString, int> pages; // step -> pages measured
    QMap<QString, double> value;
    bool ok = false;
    QString error;
};

// Waits without a time limit, since large sizes can run long. A crash or a non-zero exit code
// discards whatever the child had printed.
Run runChild(const QString& side, int pages, int picturePages, bool vector) {
    QProcess child;
    QStringList args{QStringLiteral("--side"),          side,
                     QStringLiteral("--pages"),         QString::number(pages),
                     QStringLiteral("--picture-pages"), QString::number(picturePages)};
    if (vector)
        args << QStringLiteral("--vector-background");
    // The child's error output goes straight to the terminal, which leaves standard output for the
    // figures alone.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), args);
    Run run;
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        run.error = QStringLiteral("the %1 run failed").arg(side);
        return run;
    }
    // Two line forms are understood: "step NAME PAGES MS" with the total time, and "value NAME
    // NUMBER". "step pdf 100 250" gives 2.5 ms a page over 100 pages. Lines of another shape are
    // ignored.
    for (const QString& line : QString::fromLocal8Bit(child.readAllStandardOutput()).split(u'\n')) {
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        if (f.size() == 4 && f[0] == QLatin1String("step")) {
            run.pages[f[1]] = f[2].toInt();
            // The lower bound of 1 avoids dividing by zero when a step measured no pages.
            run.ms[f[1]] = f[3].toDouble() / std::max(1, f[2].toInt());
        } else if (f.size() == 3 && f[0] == QLatin1String("value")) {
            run.value[f[1]] = f[2].toDouble();
        }
    }
    run.ok = true;
    return run;
}

// The faster time of each step; memory and sizes of the first run.
Run best(Run a, const Run& b) {
    // A step missing from a takes b's time, because the default passed to value() is b's own. With
    // 2.5 in a and 2.1 in b the result is 2.1.
    for (auto it = b.ms.begin(); it != b.ms.end(); ++it)
        a.ms[it.key()] = std::min(a.ms.value(it.key(), it.value()), it.value());
    return a;
}

// A bare time of 0 means there is nothing to compare with: dashes are printed and no division is
// made. Engine 3 against bare 2 gives 1.50x.
void row(const char* what, double engine, double bare) {
    if (bare > 0)
        std::printf("  %-34s %12.3f %12.3f %10.2fx\n", what, engine, bare, engine / bare);
    else
        std::printf("  %-34s %12.3f %12s %11s\n", what, engine, "-", "-");
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication is constructed, which is when Qt picks its platform plugin.
    // Offscreen lets the bench run without a display, and a value set by the user is kept. Child
    // processes inherit it.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    // The defaults for a plain run. --pages replaces the whole list with one size, and that is how
    // a child gets its page count in sizes[0].
    QList<int> sizes{100, 1000, 10000};
    int picturePages = 500;
    int repeat = 1;
    bool vector = false;
    QString side;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == QLatin1String("--pages") && i + 1 < args.size()) {
            // The ++i consumes the value, so the loop does not take it for an option. Text that is
            // no number clears ok, and zero or negative pages are refused as well.
            sizes = {args[++i].toInt(&ok)};
            ok = ok && sizes[0] > 0;
        } else if (a == QLatin1String("--picture-pages") && i + 1 < args.size()) {
            picturePages = args[++i].toInt(&ok);
            ok = ok && picturePages >= 0;
        } else if (a == QLatin1String("--repeat") && i + 1 < args.size()) {
            repeat = args[++i].toInt(&ok);
            ok = ok && repeat > 0;
        } else if (a == QLatin1String("--vector-background")) {
            vector = true;
        } else if (a == QLatin1String("--side") && i + 1 < args.size()) {
            side = args[++i];
        } else {
            // Reached by an unknown option and also by one that needs a value but stands last.
            // Both print the usage and exit with 2.
            ok = false;
        }
        if (!ok) {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // The child role ends here, before any table is printed. Picture pages are capped at the
    // report's length: 100 pages with the default of 500 gives 100.
    if (side == QLatin1String("engine"))
        return bench::runEngine(sizes[0], std::min(picturePages, sizes[0]), vector);
    if (side == QLatin1String("bare"))
        return bench::runBare(sizes[0], std::min(picturePages, sizes[0]), vector);

    struct Size {
        int pages;
        Run engine;
        Run bare;
    };
    QList<Size> done;
    for (int pages : sizes) {
        const int pictures = std::min(picturePages, pages);
        std::printf("%d pages, %d texts and a %s background a page; pictures of the first %d pages\n", pages,
                    30, vector ? "vector" : "image", pictures);
        std::printf("  %-34s %12s %12s %11s\n", "ms a page", "engine", "bare", "engine/bare");
        // Output to a pipe or file is buffered, so without the flush the heading would not show
        // until long after the children had started.
        std::fflush(stdout);
        Size s{pages, {}, {}};
        // The two sides alternate within each repeat, so a slow spell of the machine tends to
        // touch both rather than one.
        for (int r = 0; r < repeat; ++r) {
            const Run engine = runChild(QStringLiteral("engine"), pages, pictures, vector);
            const Run bare = runChild(QStringLiteral("bare"), pages, pictures, vector);
            // One failed child ends the whole bench with exit code 1, since a ratio needs both
            // sides.
            if (!engine.ok || !bare.ok) {
                std::fprintf(stderr, "report_bench: %s\n", qPrintable(engine.ok ? bare.error : engine.error));
                return 1;
            }
            // The first run is taken whole, with its memory and sizes; later runs can only lower
            // the step times. Calling best() on the empty initial Run would lose the values, as it
            // merges times alone.
            s.engine = r == 0 ? engine : best(s.engine, engine);
            s.bare = r == 0 ? bare : best(s.bare, bare);
        }
        const Run& e = s.engine;
        const Run& b = s.bare;
        // The 0 makes row() print dashes, as generation is not compared with the bare painter.
        row("generation", e.ms["generate"], 0);
        row("PDF output", e.ms["pdf"], b.ms["pdf"]);
        // Both engine steps together stand against the bare PDF step: 1 ms of generation and 2 ms
        // of PDF against 2 ms give 1.50x.
        row("generation + PDF", e.ms["generate"] + e.ms["pdf"], b.ms["pdf"]);
        if (pictures > 0) {
            row("96-dpi pictures in memory", e.ms["pictures"], b.ms["pictures"]);
            row("BMP files, one thread", e.ms["bmp"], b.ms["bmp"]);
            row("PNG files, one thread", e.ms["png1"], b.ms["png1"]);
            const QString cores = QStringLiteral("PNG files, %1 threads").arg(QThread::idealThreadCount());
            row(qPrintable(cores), e.ms["pngN"], b.ms["pngN"]);
            row("200-dpi 1-bit fax pictures", e.ms["fax"], b.ms["fax"]);
        }
        // The values arrive in kilobytes and are shown in megabytes, so 51200 prints as 50.0. The
        // ratio needs no conversion.
        auto memory = [&](const char* what, const char* key) {
            std::printf("  %-34s %12.1f %12.1f %10.2fx\n", what, e.value[key] / 1024, b.value[key] / 1024,
                        e.value[key] / b.value[key]);
        };
        memory("peak memory to the PDF, MB", "output_peak_kb");
        std::printf("  %-34s %12.1f\n", "  of it rows of data, MB", e.value["data_kb"] / 1024);
        if (pictures > 0)
            memory("peak memory with pictures, MB", "peak_kb");
        std::printf("  %-34s %12.0f %12.0f %10.2fx\n", "PDF bytes a page", e.value["pdf_bytes_per_page"],
                    b.value["pdf_bytes_per_page"],
                    e.value["pdf_bytes_per_page"] / b.value["pdf_bytes_per_page"]);
        std::printf("  %-34s %12.0f\n", "spool file bytes a page", e.value["spool_bytes_per_page"]);
        std::printf("\n");
        std::fflush(stdout);
        done << s;
    }

    // With a single size there is nothing to compare, so this table is left out.
    if (done.size() > 1) {
        const Size& first = done.first();
        const double firstPeak = first.engine.value["output_peak_kb"];
        // Taking off the rows of data leaves the part of the peak that comes from the rest of the
        // process: a peak of 60000 KB with 20000 KB of data leaves 40000.
        const double firstEnginePart = firstPeak - first.engine.value["data_kb"];
        std::printf("engine by size, generation and PDF (against %d pages)\n", first.pages);
        std::printf("  %10s %12s %8s %16s %8s %14s %8s\n", "pages", "peak MB", "ratio", "without data MB",
                    "ratio", "generate ms/p", "ratio");
        // Each ratio is against the first size, whose own row reads 1.00x. A peak of 50 MB at 100
        // pages and 75 MB at 1000 shows 1.50x. Generation is already in time per page, so a ratio
        // near 1 there means the total time grows in step with the pages.
        for (const Size& s : done) {
            const double peak = s.engine.value["output_peak_kb"];
            const double part = peak - s.engine.value["data_kb"];
            std::printf("  %10d %12.1f %7.2fx %16.1f %7.2fx %14.3f %7.2fx\n", s.pages, peak / 1024,
                        peak / firstPeak, part / 1024, part / firstEnginePart, s.engine.ms["generate"],
                        s.engine.ms["generate"] / first.engine.ms["generate"]);
        }
    }
    return 0;
}
