// The call contract of the picture converter library: where it is looked for, what it is handed,
// what comes back, and each way the call can fail.
#include "LayoutFixture.h"

#include "report/BmpToFileCall.h"

#include "platform/components/MessageDialog.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPrinter.h"

#include <QFile>
#include <QImage>

#include <memory>

// Drives a TfrmTestFmt layout, and once BmpToFileCall directly, against a real shared library
// copied into the C_KTBIN folder. The converter library writes its arguments into the header lines
// of the PPM file, so a test learns what was passed by reading the picture back. The other
// evidence is the list of files in m_out, the name handed back and the box texts in m_messages.
// QtTest runs init and cleanup around each data row, so m_out and m_messages start empty every
// time.
class tst_BmpToFileCall : public QObject {
    Q_OBJECT
    std::unique_ptr<LayoutInstallation> m_install;
    std::unique_ptr<QTemporaryDir> m_out;
    QStringList m_messages;

    // File names are appended to this directly, so the path has to end in a separator.
    QString binFolder() const { return LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_KTBIN\\")); }

    // A failed QVERIFY in here returns from this helper only; the calling test runs on with the
    // failure recorded.
    void installLibrary(const QString& source) {
        QDir().mkpath(binFolder());
        // QFile::copy refuses to overwrite, so a library already in place has to go first.
        QFile::remove(binFolder() + QStringLiteral("KTBmpToFile.so"));
        QVERIFY(QFile::copy(source, binFolder() + QStringLiteral("KTBmpToFile.so")));
    }

    QStringList outFiles() const { return QDir(m_out->path()).entryList(QDir::Files, QDir::Name); }

private slots:
    void init() {
        m_install = std::make_unique<LayoutInstallation>();
        m_out = std::make_unique<QTemporaryDir>();
        m_messages.clear();
        // Answering mrOk at once keeps a message box from waiting for a user, and the recorded
        // text lets tests check both what was said and that nothing was said.
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            m_messages << r.text;
            return int(platform::mrOk);
        });
    }
    void cleanup() {
        // The responder captures this test object, so it is taken away before the members it works
        // beside are torn down.
        platform::setMessageDialogResponder({});
        m_out.reset();
        m_install.reset();
    }

    void thePictureGoesOutAndTheNameComesBack() {
        installLibrary(QStringLiteral(CONVERTER_LIBRARY));
        TfrmTestFmt layout(nullptr, 2);
        QVERIFY(layout.GenerateReport());
        const QString prefix = m_out->filePath(QStringLiteral("pic"));
        QVERIFY(layout.ExportPages(prefix, 1));
        QCOMPARE(outFiles(), (QStringList{QStringLiteral("pic1.ppm"), QStringLiteral("pic2.ppm")}));
        QVERIFY(m_messages.isEmpty());

        // The library saw the 24-bit page as RenderPage draws it, with the mode, the resolution
        // and the 256-byte buffer.
        QFile file(m_out->filePath(QStringLiteral("pic2.ppm")));
        // The second header line holds the arguments, so the PPM's first line is read and dropped.
        QVERIFY(file.open(QIODevice::ReadOnly));
        file.readLine();
        // bpl is the bytes in a row: a Letter page at 96 dpi is 816 pixels wide, and 816 * 3 =
        // 2448, already a multiple of 4, so row alignment adds nothing.
        QCOMPARE(file.readLine().trimmed(), QByteArray("# mode=1 dpi=96 bpl=2448 size=256"));
        file.close();
        const QImage written(file.fileName(), "PPM");
        platform::PageImageOptions page;
        page.page = 2;
        const QImage expected = platform::renderPageImage(*layout.QuickRep1->printer(), page);
        // Both sides are brought to RGB888 because QImage equality also depends on the pixel
        // format, which the PPM reader chooses for itself.
        QCOMPARE(written.convertToFormat(QImage::Format_RGB888),
                 expected.convertToFormat(QImage::Format_RGB888));
    }

    void renderPageTakesTheNameTheLibraryWrote() {
        installLibrary(QStringLiteral(CONVERTER_LIBRARY));
        TfrmTestFmt layout(nullptr, 1);
        QVERIFY(layout.GenerateReport());
        layout.Resolution = 200;
        QString name = m_out->filePath(QStringLiteral("fax"));
        // The name goes in without an extension and is overwritten with the one the library wrote.
        // Turning is allowed here, but a portrait page of 1700 x 2200 stays upright.
        QVERIFY(layout.RenderPage(name, 3, 1, true));
        QCOMPARE(name, m_out->filePath(QStringLiteral("fax.ppm")));
        QCOMPARE(QImage(name, "PPM").size(), QSize(1700, 2200));
    }

    void failedCallsFailThePage_data() {
        QTest::addColumn<QString>("library"); // what stands in C_KTBIN: nothing, garbage, or a library
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<QString>("message"); // the start of the error box, empty for none
        QTest::newRow("no library") << "" << 1 << 20
                                    << "Can't found DLL file C:\\ERP\\C_KTBIN\\KTBmpToFile.dll";
        QTest::newRow("library that does not load") << "garbage" << 1 << 20 << "Load DLL Error ";
        // Only a missing or unloadable library brings a box; the remaining rows fail the export
        // silently, hence their empty message.
        QTest::newRow("no BMPToFile entry") << QStringLiteral(NOENTRY_LIBRARY) << 1 << 20 << "";
        QTest::newRow("the library answers an error") << QStringLiteral(CONVERTER_LIBRARY) << 9 << 20 << "";
        // One character over the limit; the passing side of it is tested at 250.
        QTest::newRow("name over 250 characters") << QStringLiteral(CONVERTER_LIBRARY) << 1 << 251 << "";
    }
    void failedCallsFailThePage() {
        QFETCH(QString, library);
        QFETCH(int, mode);
        QFETCH(int, nameLength);
        QFETCH(QString, message);
        if (library == QLatin1String("garbage")) {
            QDir().mkpath(binFolder());
            QFile f(binFolder() + QStringLiteral("KTBmpToFile.so"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file object ends with this block, which flushes and closes it before the layout
            // tries to load the library.
            f.write("not a shared object");
        } else if (!library.isEmpty()) {
            installLibrary(library);
        }
        TfrmTestFmt layout(nullptr, 3);
        QVERIFY(layout.GenerateReport());
        const QString base = m_out->path() + QLatin1Char('/');
        // nameLength counts the page digit too, and three pages need one digit. With a base of 30
        // characters, 251 gives 220 fill characters: 30 + 220 + 1 = 251. If the base is already
        // longer than nameLength the count is negative, QString makes an empty string, and the
        // prefix ends at the slash.
        const QString prefix = base + QString(nameLength - base.size() - 1, QLatin1Char('n'));
        QVERIFY(!layout.ExportPages(prefix, mode));
        QVERIFY(outFiles().isEmpty());
        if (message.isEmpty()) {
            QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        } else {
            // The export stops at the first page: one box only.
            QCOMPARE(m_messages.size(), 1);
            QVERIFY2(m_messages.first().startsWith(message), qPrintable(m_messages.first()));
            // The rest of the text must be a non-zero error number; toInt gives 0 for anything
            // that is not a number.
            if (library == QLatin1String("garbage"))
                QVERIFY(m_messages.first().mid(message.size()).toInt() != 0);
        }
    }

    void aNameOf250CharactersStillGoesOut() {
        installLibrary(QStringLiteral(CONVERTER_LIBRARY));
        TfrmTestFmt layout(nullptr, 1);
        QVERIFY(layout.GenerateReport());
        const QString base = m_out->path() + QLatin1Char('/');
        // RenderPage adds no page number, so the name itself is filled to the full 250 characters.
        QString name = base + QString(250 - base.size(), QLatin1Char('n'));
        QCOMPARE(name.size(), 250);
        QVERIFY(layout.RenderPage(name, 1, 1, false));
        // The library appended ".ppm": 250 + 4 = 254, which with a terminating zero still fits the
        // 256-byte buffer.
        QCOMPARE(name.size(), 254);
        QVERIFY(QFile::exists(name));
    }

    void exportCallsTheLibraryWithEachPagesNameOnOneThread_data() {
        QTest::addColumn<int>("nameLength"); // of prefix + page, as the library is handed it
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("added"); // what the library puts in front of the file's name
        QTest::newRow("a short name") << 40 << 1 << "";
        QTest::newRow("236 characters") << 236 << 1 << "";
        QTest::newRow("243 characters") << 243 << 1 << "";
        QTest::newRow("250 characters") << 250 << 1 << "";
        QTest::newRow("a library that names the files itself") << 60 << 7 << "conv_";
        // The longest result again: 245 + 5 for "conv_" + 4 for ".ppm" = 254.
        QTest::newRow("named by the library, 245 characters") << 245 << 7 << "conv_";
    }
    void exportCallsTheLibraryWithEachPagesNameOnOneThread() {
        QFETCH(int, nameLength);
        QFETCH(int, mode);
        QFETCH(QString, added);
        installLibrary(QStringLiteral(CONVERTER_LIBRARY));
        TfrmTestFmt layout(nullptr, 12);
        QVERIFY(layout.GenerateReport());
        const QString base = m_out->path() + QLatin1Char('/');
        // With a base of 30 characters, 40 gives 8 fill characters: 30 + 8 + 2 = 40.
        const QString stem = QString(nameLength - base.size() - 2, QLatin1Char('n')); // two digits a page
        TExportRun run;
        QVERIFY(layout.ExportPages(base + stem, mode, &run));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QStringList expected;
        for (int page = 1; page <= 12; ++page)
            expected << added + stem + QStringLiteral("%1.ppm").arg(page, 2, 10, QLatin1Char('0'));
        // The zero-padded numbers make the order by name the page order, so the sorted folder
        // listing can be compared directly.
        QCOMPARE(outFiles(), expected);
        QStringList listed;
        for (const QString& file : run.files)
            listed << QFileInfo(file).fileName();
        // run.files must hold the names the library chose, "conv_" included, in page order.
        QCOMPARE(listed, expected);
        // Every call came on the thread that runs the export.
        for (const QString& name : expected) {
            QFile file(m_out->filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            file.readLine();
            file.readLine();
            // On Linux the main thread's id equals the process id, and the test itself runs on the
            // main thread.
            QCOMPARE(file.readLine().trimmed(),
                     QStringLiteral("# thread=%1").arg(QCoreApplication::applicationPid()).toLatin1());
        }
    }

    void theLibraryIsFoundWhateverTheCaseOfItsName() {
        QDir().mkpath(binFolder());
        QVERIFY(
            QFile::copy(QStringLiteral(CONVERTER_LIBRARY), binFolder() + QStringLiteral("ktbmptofile.so")));
        report::BmpToFileCall call;
        call.libraryFolder = QStringLiteral("C:\\ERP\\C_KTBIN\\");
        // Ten RGB pixels are 30 bytes, but QImage aligns rows to 4 bytes and keeps 32, so these
        // rows carry padding, unlike those of the 816-pixel page.
        QImage picture(10, 4, QImage::Format_RGB888);
        picture.fill(Qt::red);
        QString name = m_out->filePath(QStringLiteral("small"));
        // 0 is the success answer, and name now holds the file the library wrote.
        QCOMPARE(call.convert(picture, 96, 2, name), 0);
        // Pure red would come back blue if the channel order were swapped on the way.
        QCOMPARE(QImage(name, "PPM").pixelColor(3, 2), QColor(Qt::red));
    }
};

QTEST_MAIN(tst_BmpToFileCall)
#include "tst_bmptofilecall.moc"
