// A full disk or a cancel while page pictures, a layout style or a mark file are written: every
// file is afterwards either the old one, untouched, or a whole new one, and nothing half-written
// or temporary is left. The full disk is a file-size limit (RLIMIT_FSIZE) on a child process:
// this test program run again, writing into the parent's folder.
#include "FaultFixture.h"
#include "tests/marks/MarkTestSupport.h"

#include "report/VRConvPicF.h"

#include "platform/components/Button.h"
#include "platform/components/Label.h"
#include "platform/designer/StyleStorage.h"
#include "platform/report/PageExport.h"
#include "platform/report/ReportImage.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

// First argument that makes this program act as the writing child instead of running the tests;
// main() and runChild() must agree on it.
const char* ChildOption = "--write-limited";
constexpr double Margin = 100 / 254.0 * 96; // 10 mm at 96 dpi

// One page per row as the layout tests have it; the page of `noisyRow` carries a picture of
// noise, which no encoder makes small, so its file is far larger than the others.
class TfrmNoisyFmt : public TfrmTestFmt {
public:
    // Row numbers are compared with recNo(), so 3 puts the noise on the third page. Callers that
    // want no oversized page pass 0.
    TfrmNoisyFmt(int rows, int noisyRow) : TfrmTestFmt(nullptr, rows) {
        Noise = new platform::ReportImage(this);
        Noise->setName(QStringLiteral("Noise"));
        Noise->setBand(Detail);
        Noise->setBounds(40, 100, 400, 400);
        QImage noise(400, 400, QImage::Format_RGB32);
        // The seed is fixed so that separate child processes draw the same noise. The tests
        // compare a limited run byte for byte with an earlier unlimited one.
        QRandomGenerator random(24);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xff000000u);
        Noise->setPicture(noise);
        // The base layout's handler is kept and called first, because assigning a new one replaces
        // it and its own work for the row would be lost.
        const platform::BandBeforePrintEvent own = Detail->OnBeforePrint;
        Detail->OnBeforePrint =
            platform::BandBeforePrintEvent([this, own, noisyRow](platform::ReportBand* b, bool& p) {
                own(b, p);
                // Decided anew for each row, so the picture is switched off again after the noisy
                // one.
                Noise->setEnabled(ClientDataSet1->recNo() == noisyRow);
            });
    }
    platform::ReportImage* Noise;
};

// Whether a page picture is whole and is the page it is named for: its box stands where that
// page's row puts it.
bool isPageOf(const QString& file, int page) {
    const QImage img(file);
    if (img.isNull())
        return false;
    const QColor c = img.pixelColor(int(Margin + TfrmTestFmt::BoxLeft(page) + 6), int(Margin + 16));
    return c.lightness() < 64;
}

// What one writing attempt reports back. ok starts as false, so an early return counts as a
// failure.
struct Written {
    bool ok = false;
    QStringList messages;
};

// Exports four pages, the third with noise, through the layout's own export. It fills in no
// messages, so the disk test doesn't look for a reason in the layout cases.
Written exportLayout(const QString& folder, int converterMode, bool allOrNothing,
                     std::function<void()> limit) {
    TfrmNoisyFmt layout(4, 3);
    Written w;
    if (!layout.GenerateReport())
        return w;
    // The limit comes on only after the report is generated, so that it strikes the writing of the
    // page files and not the preparation. The other writers here keep the same order.
    limit();
    TExportRun run;
    run.allOrNothing = allOrNothing;
    w.ok = layout.ExportPages(QDir(folder).filePath(QStringLiteral("page")), converterMode, &run);
    return w;
}

// The same four pages through platform::exportPages with two threads; the error text goes into the
// messages, where the parent looks for the system's reason.
Written exportPageFiles(const QString& folder, std::function<void()> limit) {
    TfrmNoisyFmt layout(4, 3);
    Written w;
    if (!layout.GenerateReport())
        return w;
    limit();
    platform::PageExportOptions o;
    o.prefix = QDir(folder).filePath(QStringLiteral("page"));
    o.format = QStringLiteral("png");
    o.threads = 2;
    const platform::PageExportResult r = platform::exportPages(*layout.QuickRep1->printer(), o);
    w.ok = r.ok;
    w.messages << r.error;
    return w;
}

// Moves the box and changes the band height before saving, so the layout differs from the one the
// constructor built. Only the save itself runs under the limit.
Written saveStyle(const QString& folder, std::function<void()> limit) {
    TfrmNoisyFmt layout(3, 0);
    layout.Box->setLeft(300);
    layout.Detail->setHeight(500);
    limit();
    platform::StyleFileError error;
    Written w;
    w.ok = platform::SaveMyFormToFile(&layout, QDir(folder).filePath(QStringLiteral("Style.dat")), &error);
    w.messages << error.message;
    return w;
}

Written saveMark(const QString& folder, std::function<void()> limit) {
    marktest::Editor editor;
    // Twenty overlapping shapes, each shifted by 5 and 3 from the last: the first stands at (10,
    // 10), the last at (105, 67).
    for (int i = 0; i < 20; ++i)
        editor.shape(QRect(10 + 5 * i, 10 + 3 * i, 60, 40));
    limit();
    Written w;
    w.ok = editor.form->SaveMarkFile(QDir(folder).filePath(QStringLiteral("Mark.mrk")));
    w.messages = editor.messages.texts();
    return w;
}

// The child: writes one kind of file into the folder under the size limit (0: none) and reports.
int writeLimited(const QString& what, qint64 limit, const QString& folder) {
    LayoutInstallation install;
    const QString bin = LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_KTBIN\\"));
    QDir().mkpath(bin);
    // Puts the converter library into the folder that stands for the installation's binary
    // directory, before any layout is exported.
    QFile::copy(QStringLiteral(CONVERTER_LIBRARY), bin + QStringLiteral("KTBmpToFile.so"));
    // Passed to the writers as a callback, so each can choose the moment when its preparation is
    // done. A limit of 0 leaves the process unrestricted, as the measuring run needs.
    const auto applyLimit = [limit] {
        if (limit <= 0)
            return;
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
        // Soft and hard limit are both lowered, and an ordinary process can't raise the hard one
        // again. This is why the work is done in a child that ends afterwards: the test process
        // keeps its own limits.
        const struct rlimit r { rlim_t(limit), rlim_t(limit) };
        setrlimit(RLIMIT_FSIZE, &r);
    };
    Written w;
    if (what == QLatin1String("layout-bmp"))
        w = exportLayout(folder, 0, false, applyLimit);
    else if (what == QLatin1String("layout-jpeg"))
        w = exportLayout(folder, 1, false, applyLimit);
    else if (what == QLatin1String("layout-tiff"))
        w = exportLayout(folder, 3, false, applyLimit);
    else if (what == QLatin1String("layout-jpeg-staged"))
        w = exportLayout(folder, 1, true, applyLimit);
    else if (what == QLatin1String("page-export"))
        w = exportPageFiles(folder, applyLimit);
    else if (what == QLatin1String("style"))
        w = saveStyle(folder, applyLimit);
    else if (what == QLatin1String("mark"))
        w = saveMark(folder, applyLimit);
    std::printf("RESULT %s\n", w.ok ? "ok" : "failed");
    // Line breaks inside a message become spaces, so each message stays on one line of the output.
    for (const QString& m : w.messages)
        std::printf("MESSAGE %s\n", qPrintable(QString(m).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    return 0;
}

// Keeps two questions apart: ran says that the child finished and reported, ok that its write
// succeeded. A full disk should give ran without ok, whereas a crash gives neither.
struct ChildRun {
    bool ran = false;
    bool ok = false;
    QString messages;
};

ChildRun runChild(const QString& what, qint64 limit, const QString& folder) {
    QProcess child;
    // The child's error output goes straight to that of the test, which leaves standard output to
    // the RESULT and MESSAGE lines.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(ChildOption), what, QString::number(limit), folder});
    ChildRun r;
    // After two minutes, a crash or a nonzero exit code, the result stays at ran = false, and the
    // caller's check fails.
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return r;
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    r.ran = out.contains(QStringLiteral("RESULT "));
    r.ok = out.contains(QStringLiteral("RESULT ok"));
    r.messages = out;
    return r;
}

// Maps each file name to its bytes. Hidden files are listed too, so a leftover temporary file with
// a leading dot shows up. A file that can't be opened still appears, with empty contents. The keys
// come out sorted, so the name lists they are compared with must be in that order as well.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile f(dir.filePath(name));
        out.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return out;
}

// Files of an earlier run at the names the run writes, each saying which it is.
void writeOldFiles(const QString& folder, const QStringList& names) {
    for (const QString& name : names) {
        QFile f(QDir(folder).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The text holds the file's own name, so old files that changed places would be noticed
        // too.
        f.write("the earlier " + name.toUtf8());
    }
}

} // namespace

// Both export tests follow one pattern: put old files at the target names, disturb the run, then
// compare the folder with what was there before. The last test does the same for a single mark
// file whose save is declined.
class tst_FileFaults : public QObject {
    Q_OBJECT

private slots:
    void aFullDiskLeavesOldOrWholeFiles_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("names"); // the files the run writes
        QTest::addColumn<int>("fitting");       // how many of them fit under the limit
        QTest::addColumn<int>("replaced");      // how many then are new
        QTest::newRow("layout pictures as BMP, the first too large")
            << "layout-bmp" << QStringList{"page1.bmp", "page2.bmp", "page3.bmp", "page4.bmp"} << 0 << 0;
        QTest::newRow("layout pictures as JPEG, the third too large")
            << "layout-jpeg" << QStringList{"page1.jpg", "page2.jpg", "page3.jpg", "page4.jpg"} << 2 << 2;
        // Two pages fit here as well, but none may replace its old file, since the run as a whole
        // fails.
        QTest::newRow("layout pictures all or nothing, the third too large")
            << "layout-jpeg-staged" << QStringList{"page1.jpg", "page2.jpg", "page3.jpg", "page4.jpg"} << 2
            << 0;
        QTest::newRow("layout pictures as JPEG, the first too large")
            << "layout-jpeg" << QStringList{"page1.jpg", "page2.jpg", "page3.jpg", "page4.jpg"} << 0 << 0;
        // Fax pages: 1-bit pictures of a few kilobytes, smaller than a write buffer.
        QTest::newRow("layout pictures as fax TIFF, the first too large")
            << "layout-tiff" << QStringList{"page1.tif", "page2.tif", "page3.tif", "page4.tif"} << 0 << 0;
        QTest::newRow("page export as PNG, the third too large")
            << "page-export" << QStringList{"page1.png", "page2.png", "page3.png", "page4.png"} << 2 << 2;
        QTest::newRow("page export as PNG, the first too large")
            << "page-export" << QStringList{"page1.png", "page2.png", "page3.png", "page4.png"} << 0 << 0;
        QTest::newRow("layout style") << "style" << QStringList{"Style.dat"} << 0 << 0;
        QTest::newRow("mark file") << "mark" << QStringList{"Mark.mrk"} << 0 << 0;
    }
    // Runs the child twice: unlimited in one folder to learn the sizes, then limited in a second
    // folder that already holds old files. What the second run leaves is compared with both.
    void aFullDiskLeavesOldOrWholeFiles() {
        QFETCH(QString, what);
        QFETCH(QStringList, names);
        QFETCH(int, fitting);
        QFETCH(int, replaced);

        // Without a limit first, for the sizes: the limit lets the fitting files through and stops the next.
        QTemporaryDir measure;
        const ChildRun free = runChild(what, 0, measure.path());
        QVERIFY2(free.ran && free.ok, qPrintable(free.messages));
        const QMap<QString, QByteArray> sizes = contents(measure.path());
        QCOMPARE(sizes.keys(), names);
        qint64 largestFitting = 0;
        for (int i = 0; i < fitting; ++i)
            largestFitting = std::max<qint64>(largestFitting, sizes.value(names[i]).size());
        // The first file that must not fit; names[fitting] has to exist, so fitting stays below
        // the number of names.
        const qint64 stopping = sizes.value(names[fitting]).size();
        // The gap keeps the midpoint strictly between the two sizes: with 1000 and 1003 the limit
        // is 1001, which lets the smaller file through and stops the larger.
        QVERIFY2(stopping > largestFitting + 2,
                 qPrintable(QStringLiteral("%1 %2").arg(stopping).arg(largestFitting)));
        // With a largest fitting file of 40000 bytes and a stopping one of 200000, the limit is
        // 120000. If nothing is to fit, half of the first file is taken, here 100000.
        const qint64 limit = fitting == 0 ? stopping / 2 : (largestFitting + stopping) / 2;

        QTemporaryDir folder;
        writeOldFiles(folder.path(), names);
        const QMap<QString, QByteArray> old = contents(folder.path());
        const ChildRun limited = runChild(what, limit, folder.path());
        QVERIFY2(limited.ran, qPrintable(limited.messages));
        // The child must notice the failed write and report it; files left intact are not enough
        // if the run claims success.
        QVERIFY2(!limited.ok, qPrintable(limited.messages));
        // Where the run says why, it says what the system said.
        if (!what.startsWith(QLatin1String("layout")))
            QVERIFY2(limited.messages.contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                     qPrintable(limited.messages));

        const QMap<QString, QByteArray> after = contents(folder.path());
        QCOMPARE(after.keys(), names); // nothing half-written or temporary beside them
        for (int i = 0; i < names.size(); ++i) {
            const QString file = folder.filePath(names[i]);
            // Pages are expected to be replaced from the first on. With replaced = 2, pages 1 and
            // 2 must equal the measured files and show the right page, while 3 and 4 must still
            // hold the old text.
            if (i < replaced) {
                QVERIFY2(after[names[i]] == sizes[names[i]], qPrintable(names[i]));
                QVERIFY2(isPageOf(file, i + 1), qPrintable(names[i]));
            } else {
                QVERIFY2(after[names[i]] == old[names[i]],
                         qPrintable(names[i] + QStringLiteral(" was changed")));
            }
        }
    }

    // Cancelled once the second page is written: the run stops with whole files only.
    void aCancelledExportLeavesOldOrWholeFiles_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("replaced");
        QTest::newRow("layout export, Cancel button") << "layout" << 2;
        QTest::newRow("layout export all or nothing, Cancel button") << "layout-staged" << 0;
        QTest::newRow("page export, cancelled by its caller") << "page-export" << 2;
    }
    // Runs in the test process itself, as no size limit is needed. The page export is cancelled
    // through its callback and the layout export through its form; the check of the folder is the
    // same for both.
    void aCancelledExportLeavesOldOrWholeFiles() {
        QFETCH(QString, how);
        QFETCH(int, replaced);
        LayoutInstallation install;
        QTemporaryDir folder;
        const QString ext =
            how == QLatin1String("page-export") ? QStringLiteral("png") : QStringLiteral("bmp");
        QStringList names;
        for (int i = 1; i <= 4; ++i)
            names << QStringLiteral("page%1.%2").arg(i).arg(ext);
        writeOldFiles(folder.path(), names);
        const QMap<QString, QByteArray> old = contents(folder.path());
        // No row carries noise here, as it is the cancel that stops the run and not the size of a
        // page.
        TfrmNoisyFmt layout(4, 0);
        QVERIFY(layout.GenerateReport());
        const QString prefix = folder.filePath(QStringLiteral("page"));
        bool cancelled = false;
        if (how == QLatin1String("page-export")) {
            platform::PageExportOptions o;
            o.prefix = prefix;
            o.format = ext;
            o.threads = 2;
            o.window = 1;
            int done = 0;
            o.progress = [&done](int d, int) { done = d; };
            // Assigns and returns in one step: with one page done it answers false, with two true.
            // The outer variable lets the test confirm later that the cancel was really asked for.
            o.cancelled = [&done, &cancelled] { return cancelled = done >= 2; };
            const platform::PageExportResult r = platform::exportPages(*layout.QuickRep1->printer(), o);
            QVERIFY(r.cancelled);
            QVERIFY(!r.ok);
            QCOMPARE(r.files.size(), replaced);
        } else {
            // A click on Cancel while the second page is shown, as a user's would be.
            auto* timer = new QTimer(&layout);
            // A zero interval fires whenever the event loop gets a turn, so the click can land
            // while ExportPages is still working and processing events.
            timer->setInterval(0);
            QObject::connect(timer, &QTimer::timeout, &layout, [&layout, &cancelled] {
                // The form is looked up on every tick, because it may not exist yet when the timer
                // starts; until it shows 2/4, a tick does nothing.
                auto* w = qobject_cast<TfrmVRConvPic*>(layout.findComponent(QStringLiteral("frmVRConvPic")));
                if (!w || w->lblState->caption() != QStringLiteral("2/4"))
                    return;
                cancelled = true;
                w->btnCancel->click();
            });
            timer->start();
            TExportRun run;
            run.allOrNothing = how == QLatin1String("layout-staged");
            // Converter mode 0 writes BMP, matching the extension of the old files; with another
            // mode the names would not meet.
            layout.ExportPages(prefix, 0, &run);
            timer->stop();
            QCOMPARE(run.files.size(), replaced);
        }
        // Without this the test could pass on a run in which the cancel never happened.
        QVERIFY(cancelled);
        const QMap<QString, QByteArray> after = contents(folder.path());
        // The same four names as before: no page is missing and no temporary file was added.
        QCOMPARE(after.keys(), names);
        for (int i = 0; i < names.size(); ++i) {
            if (i < replaced)
                QVERIFY2(isPageOf(folder.filePath(names[i]), i + 1), qPrintable(names[i]));
            else
                QVERIFY2(after[names[i]] == old[names[i]],
                         qPrintable(names[i] + QStringLiteral(" was changed")));
        }
    }

    // The mark file's save question answered Cancel: the file stays, the drawing stays changed.
    void aMarkSaveCancelledLeavesTheFile() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Mark.mrk"));
        // The bytes of the first save, against which the file is compared at the end.
        QByteArray saved;
        {
            // The first editor lives only in this block, so the second one starts fresh and knows
            // the drawing from the file alone.
            marktest::Editor first;
            first.shape(QRect(10, 10, 60, 40));
            QVERIFY(first.form->SaveMarkFile(file));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            saved = f.readAll();
        }
        marktest::Editor editor;
        QVERIFY(editor.form->LoadMarkFile(file));
        editor.shape(QRect(100, 50, 30, 30));
        editor.form->MarkModified();
        editor.messages.answer = platform::mrCancel;
        editor.form->NewDrawing();
        QCOMPARE(editor.messages.texts(), QStringList{QStringLiteral("嘜頭圖形已修改, 是否儲存?")});
        QVERIFY(editor.form->IsModified());
        // One shape from the file and one added since: after Cancel the drawing was neither
        // cleared nor reloaded.
        QCOMPARE(editor.page()->Entities().size(), 2);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Mark.mrk")});
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Fixes the resolution at 96 dpi, the value that Margin and the pixel check in isPageOf()
    // count on.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // The five arguments are the program, the option, the kind, the limit and the folder, in the
    // order runChild() passes them. The child returns here and never reaches the tests, so it
    // can't start children of its own.
    if (argc == 5 && qstrcmp(argv[1], ChildOption) == 0)
        return writeLimited(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong(),
                            QString::fromLocal8Bit(argv[4]));
    tst_FileFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filefaults.moc"
