/*
 * Checks that a PageStore hands back pages byte for byte, from its memory window or from its spool
 * file, and that a failure is reported without losing pages already taken. The tests drive the
 * store directly through append() and page(), and also through the printer of a ReportFixture.
 * pageBytes() recomputes the expected content from the page number, so nothing has to be
 * remembered between writing and reading. openFilesIn() finds the spool file through /proc, since
 * a folder listing cannot show it.
 */
#include "PageRecorder.h"
#include "ReportFixture.h"

#include "platform/report/PageStore.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPrinter.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// The length cycles with n % 7 and the filler letter with n % 26, so a mixed-up page shows in its
// content. Page 6 is "page 6" and 600 times 'g' (606 bytes), page 7 has no filler, page 27 has 600
// times 'b'.
QByteArray pageBytes(int n) {
    // Pages of different lengths, each telling its number.
    return QByteArray("page ") + QByteArray::number(n) + QByteArray(n % 7 * 100, char('a' + n % 26));
}

// Open descriptors of this process that name a file in folder, as the kernel shows them.
QStringList openFilesIn(const QString& folder) {
    QStringList out;
    // The kernel shows resolved paths, so the folder is resolved too. It must exist:
    // canonicalPath() gives an empty string otherwise, and a bare "/" would match files in any
    // folder.
    const QString prefix = QDir(folder).canonicalPath() + u'/';
    const QString fds = QStringLiteral("/proc/self/fd");
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        // readlink() writes no terminating zero, so only its returned length bounds the name. A
        // descriptor closed since the listing gives -1, hence an empty name that does not match
        // the prefix.
        const ssize_t n = ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), target, sizeof target);
        const QString name = n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
        if (name.startsWith(prefix))
            out << name;
    }
    return out;
}

void fill(PageStore& store, int pages) {
    for (int n = 1; n <= pages; ++n)
        store.append(pageBytes(n));
}

} // namespace

class TestPageStore : public QObject {
    Q_OBJECT
private slots:
    void pagesReadBackInAnyOrder_data();
    void pagesReadBackInAnyOrder();
    void spoolFileHasNoNameAndGoesWithTheStore();
    void spoolFileIsGoneAfterACrash();
    void missingFolderFailsTheRun();
    void fullDiskFailsWithItsReason();
    void damagedSpoolIsReported();
    void threadsReadAtOnce();
    void longReportKeepsFewPagesInMemory();
};

void TestPageStore::pagesReadBackInAnyOrder_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("spooled");
    QTest::newRow("short report stays in memory") << 8 << 8 << false;
    QTest::newRow("one page past the window") << 8 << 9 << true;
    QTest::newRow("long report") << 4 << 500 << true;
}

void TestPageStore::pagesReadBackInAnyOrder() {
    QFETCH(int, window);
    QFETCH(int, pages);
    QFETCH(bool, spooled);
    QTemporaryDir dir;
    PageStore store(window, dir.path());
    fill(store, pages);
    QCOMPARE(store.count(), pages);
    QCOMPARE(store.spooled(), spooled);
    // pageBytes(6) carries the longest filler, so it serves as the page size in the bound: 8 * 606
    // = 4848 bytes for a window of 8.
    QVERIFY(store.memoryBytes() <= window * qint64(pageBytes(6).size()));

    QList<int> order;
    for (int n = pages; n >= 1; --n)
        order << n;
    for (int i = 0; i < pages; ++i)
        order << 1 + int(QRandomGenerator::global()->bounded(pages));
    for (int n : order)
        QCOMPARE(store.page(n), pageBytes(n));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.page(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.page(pages + 1));

    // Cleared, it starts afresh and keeps a new run apart from the old one.
    store.clear();
    QCOMPARE(store.count(), 0);
    QVERIFY(!store.spooled());
    store.append("again");
    QCOMPARE(store.page(1), QByteArray("again"));
}

void TestPageStore::spoolFileHasNoNameAndGoesWithTheStore() {
    QTemporaryDir dir;
    {
        auto store = std::make_unique<PageStore>(2, dir.path());
        fill(*store, 50);
        QVERIFY(store->spooled());
        QVERIFY(store->spoolBytes() > 0);
        // The file exists only as an open descriptor: nothing in the folder, one deleted file open.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        const QStringList open = openFilesIn(dir.path());
        QCOMPARE(open.size(), 1);
        QVERIFY2(open[0].endsWith(QLatin1String("(deleted)")), qPrintable(open[0]));
        // clear() has to close the descriptor at once, not only when the store dies; the next fill
        // then opens just one new file.
        store->clear();
        QVERIFY(openFilesIn(dir.path()).isEmpty());
        fill(*store, 50);
        QCOMPARE(openFilesIn(dir.path()).size(), 1);
    }
    QVERIFY(openFilesIn(dir.path()).isEmpty());

    // The report's printer keeps its pages the same way: freeing the report frees the file.
    auto f = std::make_unique<ReportFixture>(QList<GroupSpec>{{"A1", "0001", 100}});
    f->report->printer()->pageStore().setFolder(dir.path());
    f->report->printer()->pageStore().setMemoryPages(2);
    QVERIFY(f->report->generate());
    QVERIFY(f->report->printer()->pageStore().spooled());
    QCOMPARE(openFilesIn(dir.path()).size(), 1);
    f.reset();
    QVERIFY(openFilesIn(dir.path()).isEmpty());
}

void TestPageStore::spoolFileIsGoneAfterACrash() {
    // A copy of this test program spools a report, tells which file it spools to, and dies.
    QTemporaryDir dir;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--spool-and-crash"), dir.path()});
    QVERIFY(child.waitForFinished(60000));
    // A child that cannot generate its report returns 1, a normal exit, so this check also catches
    // a run that never reached abort().
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    QVERIFY2(said.startsWith(QDir(dir.path()).canonicalPath()) && said.endsWith(QLatin1String("(deleted)")),
             qPrintable(said));
    // abort() runs no destructors, so the empty folder shows that removal does not depend on the
    // store's cleanup.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestPageStore::missingFolderFailsTheRun() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone"));
    PageStore store(2, missing);
    // Two pages fill the window without touching the folder, so the missing folder first matters
    // at the third append.
    fill(store, 2);
    try {
        store.append("three");
        QFAIL("a spool file in a missing folder was made");
    } catch (const ReportError& e) {
        QCOMPARE(e.text(),
                 QStringLiteral("Cannot make a page spool file in \"%1\": No such file or directory")
                     .arg(missing));
    }

    // A report whose pages cannot be kept fails with that text rather than losing pages.
    ReportFixture f({{"A1", "0001", 40}});
    f.report->printer()->pageStore().setFolder(missing);
    f.report->printer()->pageStore().setMemoryPages(2);
    QVERIFY(!f.report->generate());
    QCOMPARE(f.report->printer()->status(), PrinterStatus::Failed);
    QVERIFY2(f.report->printer()->errorText().startsWith(QLatin1String("Cannot make a page spool file")),
             qPrintable(f.report->printer()->errorText()));
}

void TestPageStore::fullDiskFailsWithItsReason() {
    // A file-size limit stands in for a full disk: writes past it fail as they would there.
    // Random pages, which deflating cannot shrink.
    QTemporaryDir dir;
    PageStore store(1, dir.path());
    QList<QByteArray> pages;
    for (int n = 0; n < 200; ++n) {
        QByteArray p(1000, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(p.data()), p.size() / 4);
        pages << p;
    }
    rlimit old{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG, which gives
    // the "File too large" text.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit goes down, since an unprivileged process could not raise a lowered hard
    // limit again.
    small.rlim_cur = 64 * 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    QString error;
    int appended = 0;
    try {
        for (const QByteArray& p : pages) {
            store.append(p);
            ++appended;
        }
    } catch (const ReportError& e) {
        error = e.text();
    }
    // Restored before the checks, because a failing QCOMPARE returns from the test at once and
    // would leave the limit on for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(error,
             QStringLiteral("Cannot write the page spool file in \"%1\": File too large").arg(dir.path()));
    // The pages before the failure are still there.
    QCOMPARE(store.count(), appended);
    // 64 KiB would hold 65 raw pages of 1000 bytes; asking for 50 leaves room for whatever the
    // store adds to each.
    QVERIFY(appended >= 50);
    for (int n = 1; n <= appended; ++n)
        QCOMPARE(store.page(n), pages[n - 1]);

    // A window that cannot move to the file stays in memory, every page of it.
    PageStore windowed(100, dir.path());
    // These pages make 100000 bytes, over the 65536 allowed later, so the append that has to write
    // the window out must fail. The count then stays 100: the refused page is not kept.
    for (int n = 0; n < 100; ++n)
        windowed.append(pages[n]);
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY_THROWS_EXCEPTION(ReportError, windowed.append(pages[100]));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!windowed.spooled());
    QCOMPARE(windowed.count(), 100);
    for (int n = 1; n <= 100; ++n)
        QCOMPARE(windowed.page(n), pages[n - 1]);
}

void TestPageStore::damagedSpoolIsReported() {
    QTemporaryDir dir;
    // With a window of one, page 1 is in the file and page 20 in memory, so the damage can hit the
    // one and not the other.
    PageStore store(1, dir.path());
    fill(store, 20);
    // Scribble over the spool file through the descriptor the kernel shows for it.
    const QStringList open = openFilesIn(dir.path());
    QCOMPARE(open.size(), 1);
    QString descriptor;
    for (const QString& fd :
         QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::AllEntries)) {
        char target[4096];
        const ssize_t n =
            ::readlink(QFile::encodeName("/proc/self/fd/" + fd).constData(), target, sizeof target);
        if (n > 0 && QFile::decodeName(QByteArray(target, int(n))) == open[0])
            descriptor = "/proc/self/fd/" + fd;
    }
    QFile spool(descriptor);
    // Opening the /proc entry reaches the nameless file with a file position of its own, so the
    // store's position does not move. ReadWrite without Truncate keeps the rest of the content.
    QVERIFY(spool.open(QIODevice::ReadWrite));
    QVERIFY(spool.seek(8));
    QVERIFY(spool.write(QByteArray(64, 'z')) == 64);
    spool.close();
    try {
        store.page(1);
        QFAIL("a damaged page was read back");
    } catch (const ReportError& e) {
        QCOMPARE(e.text(), QStringLiteral("Cannot read page 1 back from the page spool file: it is damaged"));
    }
    QCOMPARE(store.page(20), pageBytes(20)); // the page still in memory
}

void TestPageStore::threadsReadAtOnce() {
    QTemporaryDir dir;
    PageStore store(4, dir.path());
    fill(store, 400);
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        readers.emplace_back([&store, &wrong, t] {
            for (int i = 0; i < 2000; ++i) {
                // 37 shares no factor with 400, so 2000 steps take each reader five times through
                // pages 1 to 400; t * 101 starts the readers apart, at pages 1, 102, 203 and so
                // on. Pages still being appended are not asked for.
                const int n = 1 + (i * 37 + t * 101) % 400;
                if (store.page(n) != pageBytes(n))
                    ++wrong;
            }
        });
    }
    // Appending goes on while the readers read.
    for (int n = 401; n <= 600; ++n)
        store.append(pageBytes(n));
    for (std::thread& r : readers)
        r.join();
    QCOMPARE(wrong.load(), 0);
    QCOMPARE(store.page(600), pageBytes(600));
}

void TestPageStore::longReportKeepsFewPagesInMemory() {
    QTemporaryDir dir;
    ReportFixture f({{"A1", "0001", 400}, {"A1", "0002", 30}});
    PageStore& store = f.report->printer()->pageStore();
    store.setFolder(dir.path());
    store.setMemoryPages(4);
    QVERIFY(f.report->generate());
    ReportPrinter& pr = *f.report->printer();
    QCOMPARE(pr.pageCount(), 55); // eight rows a page; the group footers push one page each
    QVERIFY(store.spooled());
    // Four sheets in memory at most, and the spool far smaller than the sheets it holds.
    const qint64 sheetBytes = pr.pageData(1).size();
    QVERIFY(store.memoryBytes() <= 4 * sheetBytes * 11 / 10);
    QVERIFY(store.spoolBytes() < pr.pageCount() * sheetBytes / 4);
    // Sheets read back from the spool, last first, carry their own rows.
    for (int s = pr.pageCount(); s >= 1; s -= 6) {
        const SheetRecord rec = recordSheet(pr, s);
        QVERIFY(rec.find(QStringLiteral("P%1").arg(s)));
    }
    // 400 rows fill pages 1 to 50. Page 51 repeats the header of group 0001 for its footer alone,
    // then takes the header of 0002 and R401 to R406; three full pages end with R430 on page 54,
    // leaving the last footer for page 55.
    QVERIFY(recordSheet(pr, 1).find("R1"));
    QVERIFY(recordSheet(pr, 50).find("R400"));
    QVERIFY(recordSheet(pr, 51).find("R401"));
    QVERIFY(recordSheet(pr, 54).find("R430"));
    QCOMPARE(recordSheet(pr, 55).textList(), (QStringList{"HEADER", "G:0002", "END", "P55"}));
}

// Stands in place of QTEST_MAIN because the same program must also act as the crashing child,
// which has to be decided before the test runner sees the arguments.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--spool-and-crash") == 0) {
        ReportFixture f({{"A1", "0001", 60}});
        f.report->printer()->pageStore().setFolder(QString::fromLocal8Bit(argv[2]));
        f.report->printer()->pageStore().setMemoryPages(2);
        if (!f.report->generate())
            return 1;
        // value(0) gives an empty string when no file is open, which the parent's prefix check
        // then rejects.
        const QStringList open = openFilesIn(QString::fromLocal8Bit(argv[2]));
        std::printf("%s\n", qPrintable(open.value(0)));
        // abort() need not flush stdio, so without this the parent might read nothing.
        std::fflush(stdout);
        std::abort();
    }
    TestPageStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pagestore.moc"
