// Where a print goes: a job of a CUPS queue (a private scheduler whose queues keep their jobs in
// folders) with the set-up's choices as job options, refused with CUPS's reason by a queue that
// cannot take it; or a PDF file that appears whole or not at all.
#include "ReportFixture.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PdfInfo.h"

#include "platform/report/AtomicPdf.h"
#include "platform/report/ReportPrintOut.h"
#include "platform/report/ReportPrinter.h"
#include "platform/system/PrintJob.h"
#include "platform/system/Printers.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace platform;

namespace {

// The scheduler that the slots below share. It is a pointer so that it can start in initTestCase,
// after main() has made the QApplication, and end in cleanupTestCase rather than during static
// destruction.
std::unique_ptr<CupsTestServer> cups;

// Runs pdfinfo on the file and picks the value from its "Title:" line. A missing title, an
// unreadable file or a tool that does not start gives an empty string, which fails the caller's
// comparison.
QString pdfTitle(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    // MultilineOption lets ^ and $ match at each line of the output; without it the pattern would
    // be tied to the start and end of the whole text.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.captured(1).trimmed();
}

// A file that does not open reads as empty, so a caller that must tell the two apart has to check
// the size, as the damage test does.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds when the file opens and write() takes every byte; a short count or the -1 of an error
// gives false.
bool writeBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name. The queues, the jobs
// they keep and the default printer outlast a slot, so the slots count jobs from a starting number
// and clear a default they have set.
class TestPrintDevices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The order matters: the server has to run before its address can be used, and CUPS_SERVER
        // has to be set before the first printing call, or the calls would go to the machine's
        // usual scheduler.
        cups = std::make_unique<CupsTestServer>();
        QVERIFY2(cups->isRunning(), qPrintable(cups->error()));
        qputenv("CUPS_SERVER", cups->server().toUtf8());
    }
    void cleanupTestCase() { cups.reset(); }

    // The names are compared as an ordered list, and other tests count printer indexes in that
    // order: closed 0, pdf 1, stopped 2.
    void queuesAreListedWithTheDefaultMarked() {
        QString error;
        QList<PrintQueue> queues = printQueues(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList names;
        for (const PrintQueue& q : queues)
            names << q.name;
        QCOMPARE(names, (QStringList{"closed", "pdf", "stopped"}));
        QCOMPARE(printerNames(), names);
        // This needs a scheduler that starts without a default printer; it is the state the test
        // puts back at its end.
        QVERIFY(defaultPrinterName().isEmpty());
        QVERIFY(cups->setDefault(QStringLiteral("pdf")));
        QCOMPARE(defaultPrinterName(), QStringLiteral("pdf"));
        // Checks both directions: pdf is marked and the other two queues are not.
        for (const PrintQueue& q : printQueues())
            QCOMPARE(q.isDefault, q.name == QLatin1String("pdf"));
        const std::optional<PrintQueue> stopped = printQueue(QStringLiteral("stopped"));
        QVERIFY(stopped);
        QVERIFY(stopped->stopped);
        QCOMPARE(stopped->stateMessage, QStringLiteral("out of paper"));
        const std::optional<PrintQueue> closed = printQueue(QStringLiteral("closed"));
        // Refusing jobs and being stopped are separate states: this queue turns jobs away although
        // its printer is not stopped.
        QVERIFY(closed && !closed->accepting && !closed->stopped);
        // The error text was empty after the first call, so any text found now comes from this
        // lookup.
        QVERIFY(!printQueue(QStringLiteral("nosuch"), &error));
        QVERIFY2(!error.isEmpty(), "a queue CUPS does not know says why");
        // A default left behind would give the later case without any printer a queue to print to.
        QVERIFY(cups->clearDefault());
        QVERIFY(defaultPrinterName().isEmpty());
    }

    // The job arrives whole, with the report's sheets, and every choice of the set-up as a job
    // option; the print gives the job ID CUPS answered.
    void aJobCarriesTheSetUpsChoices_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<int>("duplex");
        QTest::addColumn<QString>("paper");
        // A range of 0 to 0 stands for the whole report: the rows that use it expect all three
        // sheets.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QString>("media");
        QTest::newRow("one copy, one side, the report's letter paper")
            << 1 << true << int(PrintOptions::Duplex::None) << "" << 0 << 0 << 3 << "one-sided"
            << "Letter";
        // Three copies still expect 3 sheets in the document, not 9.
        QTest::newRow("three collated copies on both long sides of A4")
            << 3 << true << int(PrintOptions::Duplex::LongSide) << "A4" << 0 << 0 << 3
            << "two-sided-long-edge"
            << "A4";
        // Pages 2 to 3 of the three leave two sheets, both of them in the one document.
        QTest::newRow("two copies sheet by sheet, short sides, pages 2 to 3")
            << 2 << false << int(PrintOptions::Duplex::ShortSide) << "A5" << 2 << 3 << 2
            << "two-sided-short-edge"
            << "A5";
    }
    void aJobCarriesTheSetUpsChoices() {
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(int, duplex);
        QFETCH(QString, paper);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, sheets);
        QFETCH(QString, sides);
        QFETCH(QString, media);
        // Twenty rows at eight to a page make three sheets, of 8, 8 and 4 rows. The sheet counts
        // in the table rest on this.
        ReportFixture f({{"A1", "0001", 20}});
        QVERIFY(f.report->generate());
        QCOMPARE(f.report->printer()->pageCount(), 3);
        PrintOptions o;
        o.printerName = QStringLiteral("pdf");
        o.copies = copies;
        o.collate = collate;
        o.duplex = PrintOptions::Duplex(duplex);
        o.fromPage = from;
        o.toPage = to;
        // An empty paper leaves pageSize unset, and the report's own letter paper has to come
        // through. Any name other than A4 becomes A5 here, so a table row with a further paper
        // needs a branch of its own.
        if (!paper.isEmpty())
            o.pageSize = QPageSize(paper == QLatin1String("A4") ? QPageSize::A4 : QPageSize::A5);
        f.report->printer()->setPrintOptions(o);
        // The queue still holds the jobs of earlier rows, so the new job is recognised by the
        // count growing by one.
        const int before = int(cups->jobs(QStringLiteral("pdf")).size());

        PrintDelivery delivery;
        delivery.title = QStringLiteral("ZEZE02 A1-0001");
        delivery.user = QStringLiteral("KT");
        QString error;
        QVERIFY2(ReportPrintOut::printToSystem(*f.report, &error, &delivery), qPrintable(error));
        QCOMPARE(delivery.queue, QStringLiteral("pdf"));
        QVERIFY(delivery.jobId > 0);
        // A print goes to a queue or to a file; the file name stays empty when a queue took the
        // job.
        QVERIFY(delivery.file.isEmpty());

        // The scheduler works through a job after the print call has returned, so the folder is
        // waited on instead of being read at once.
        const QList<QJsonObject> jobs = cups->waitForJobs(QStringLiteral("pdf"), before + 1);
        QCOMPARE(jobs.size(), before + 1);
        const QJsonObject job = jobs.last();
        // Ties the last listed job to this print: the ID the print reported must be the one the
        // queue recorded.
        QCOMPARE(job.value("job").toInt(), delivery.jobId);
        QCOMPARE(job.value("user").toString(), QStringLiteral("KT"));
        QCOMPARE(job.value("title").toString(), QStringLiteral("ZEZE02 A1-0001"));
        QCOMPARE(job.value("copies").toInt(), copies);
        const QJsonObject options = job.value("options").toObject();
        QCOMPARE(options.value("sides").toString(), sides);
        QCOMPARE(options.value("media").toString(), media);
        // Collation means nothing for a single copy, so the option is checked from two copies up.
        if (copies > 1)
            QCOMPARE(options.value("multiple-document-handling").toString(),
                     collate ? QStringLiteral("separate-documents-collated-copies")
                             : QStringLiteral("separate-documents-uncollated-copies"));
        // CUPS makes the copies: the document holds each chosen sheet once.
        QCOMPARE(pdfPageCount(job.value("file").toString()), sheets);
        // The title has to be inside the PDF too, not just among the job's attributes.
        QCOMPARE(pdfTitle(job.value("file").toString()), QStringLiteral("ZEZE02 A1-0001"));
    }

    // A queue that cannot take the job: the error names it and gives CUPS's reason, and nothing
    // reaches any queue.
    void aQueueThatCannotTakeTheJobSaysWhy_data() {
        QTest::addColumn<QString>("queue");
        // Each listed fragment has to occur in the error: first the queue's name with its state,
        // then the reason.
        QTest::addColumn<QStringList>("said");
        QTest::newRow("stopped") << "stopped" << QStringList{"\"stopped\" is stopped", "out of paper"};
        QTest::newRow("refusing jobs")
            << "closed" << QStringList{"\"closed\" does not accept jobs", "closed for maintenance"};
        QTest::newRow("not there") << "nosuch" << QStringList{"\"nosuch\" is not available", "not"};
    }
    void aQueueThatCannotTakeTheJobSaysWhy() {
        QFETCH(QString, queue);
        QFETCH(QStringList, said);
        ReportFixture f({{"A1", "0001", 4}});
        QVERIFY(f.report->generate());
        PrintOptions o;
        o.printerName = queue;
        f.report->printer()->setPrintOptions(o);
        // Counted over all queues, so a job sent to another queue in place of the refused one is
        // noticed as well.
        const int before = cups->jobsInAllQueues();
        PrintDelivery delivery;
        QString error;
        QVERIFY(!ReportPrintOut::printToSystem(*f.report, &error, &delivery));
        for (const QString& s : said)
            QVERIFY2(error.contains(s), qPrintable(error));
        QCOMPARE(delivery.jobId, 0);
        // A job would arrive with a delay; counting at once could miss one that was sent by
        // mistake.
        QTest::qWait(500);
        QCOMPARE(cups->jobsInAllQueues(), before);
        // lpstat lists a job as the queue name, a hyphen and a number. A job accepted by a stopped
        // queue would wait there, so the scheduler itself is asked too.
        QVERIFY2(!cups->lpstat({QStringLiteral("-o"), queue}).contains(queue + QLatin1Char('-')),
                 "no job waits in the queue");
    }

    // Without a chosen printer the report's printer index counts in CUPS's list, then the default;
    // with neither the print says how to name one.
    void withoutAChosenPrinter_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("defaultQueue");
        QTest::addColumn<QString>("expected");
        // Index 1 is the second name in the list closed, pdf, stopped. The value -1 in the other
        // rows means that no index is chosen.
        QTest::newRow("the report's printer index") << 1 << ""
                                                    << "pdf";
        QTest::newRow("the default printer") << -1 << "pdf"
                                             << "pdf";
        QTest::newRow("none") << -1 << ""
                              << "";
    }
    void withoutAChosenPrinter() {
        QFETCH(int, index);
        QFETCH(QString, defaultQueue);
        QFETCH(QString, expected);
        if (!defaultQueue.isEmpty())
            QVERIFY(cups->setDefault(defaultQueue));
        ReportFixture f({{"A1", "0001", 4}});
        QVERIFY(f.report->generate());
        f.report->setPrinterIndex(index);
        // The queue named beforehand and the queue that takes the job below have to be the same.
        QCOMPARE(ReportPrintOut::chosenPrinter(*f.report), expected);
        PrintDelivery delivery;
        QString error;
        const bool printed = ReportPrintOut::printToSystem(*f.report, &error, &delivery);
        QCOMPARE(printed, !expected.isEmpty());
        // The queue stays empty when there is no printer, which matches the empty expected value
        // of the last row.
        QCOMPARE(delivery.queue, expected);
        if (expected.isEmpty())
            QCOMPARE(error, QStringLiteral(
                                "no printer: name one with --printer or set a default with lpoptions -d"));
        // The default belongs to this row alone; the row named "none" needs a scheduler without
        // one.
        QVERIFY(cups->clearDefault());
    }

    // The print set-up lists CUPS's queues; the one chosen becomes the report's printer, counted
    // in the same list the program's printer is matched in.
    void thePrintSetUpListsTheQueues() {
        ReportFixture f({{"A1", "0001", 4}});
        QVERIFY(f.report->generate());
        QStringList listed;
        // printSetup runs a modal dialog and returns when it closes, so the handler must be queued
        // first. It fires in the dialog's own event loop, picks a queue and accepts; without it
        // the call would wait for a user.
        QTimer::singleShot(0, [&listed] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The box is found by its object name inside the toolkit's dialog, so a toolkit that
            // names it otherwise fails on the next line.
            QComboBox* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY(printers);
            for (int i = 0; i < printers->count(); ++i)
                listed << printers->itemText(i);
            printers->setCurrentIndex(printers->findText(QStringLiteral("stopped")));
            dialog->accept();
        });
        QVERIFY(ReportPrintOut::printSetup(*f.report));
        // Tests that the queues are contained, not that the lists are equal, because the dialog
        // may add entries of its own such as printing to a file.
        for (const QString& queue : printerNames())
            QVERIFY2(listed.contains(queue), qPrintable(listed.join(QLatin1Char(','))));
        QCOMPARE(f.report->printer()->printOptions().printerName, QStringLiteral("stopped"));
        // With the three queues in their order, "stopped" gives index 2.
        QCOMPARE(f.report->printerIndex(), int(printerNames().indexOf(QStringLiteral("stopped"))));
    }

    // Into a file: an earlier file of the name is replaced whole; into a missing folder nothing is
    // written and the message says which folder is missing; no temporary file stays.
    void aPdfFileAppearsWholeOrNotAtAll() {
        ReportFixture f({{"A1", "0001", 20}});
        QVERIFY(f.report->generate());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(writeBytes(pdf, "an earlier file"));
        // Narrow permissions make a replacement by a fresh file with default permissions visible.
        // Qt also reports the current user's rights as User bits, which the comparison further
        // down masks away.
        QFile::setPermissions(pdf, QFile::ReadOwner | QFile::WriteOwner);
        PrintOptions o;
        o.outputFileName = pdf;
        f.report->printer()->setPrintOptions(o);
        PrintDelivery delivery;
        QString error;
        QVERIFY2(ReportPrintOut::printToSystem(*f.report, &error, &delivery), qPrintable(error));
        QCOMPARE(delivery.file, pdf);
        QCOMPARE(pdfPageCount(pdf), 3);
        // The earlier file's permissions stay.
        QCOMPARE(QFile::permissions(pdf) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        // Hidden files are listed as well, so a leftover temporary file whose name starts with a
        // dot would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});

        const QString missing = dir.filePath(QStringLiteral("no such folder/out.pdf"));
        o.outputFileName = missing;
        f.report->printer()->setPrintOptions(o);
        // From here to the end of this test any logged warning is a failure.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral(".*"))); // the message says it; the toolkit does not
        QVERIFY(!ReportPrintOut::printToSystem(*f.report, &error));
        QVERIFY2(error.contains(
                     QStringLiteral("the folder %1 does not exist").arg(dir.filePath("no such folder"))),
                 qPrintable(error));
        // The missing folder must not be created as a side effect of the attempt.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no such folder"))));
    }

    // The check a written PDF passes before it replaces the file: any byte lost on the way, at
    // the end or inside, is seen.
    void aPdfWithAnyWriteLostIsNotWhole_data() {
        QTest::addColumn<QString>("damage");
        // The undamaged row shows that the check accepts a good file, so the other rows do not
        // pass by refusing everything.
        QTest::newRow("whole") << "none";
        QTest::newRow("cut in the middle") << "half";
        QTest::newRow("trailer missing") << "tail";
        QTest::newRow("a block lost inside") << "hole";
        QTest::newRow("the last byte missing") << "last";
        QTest::newRow("empty") << "empty";
    }
    void aPdfWithAnyWriteLostIsNotWhole() {
        QFETCH(QString, damage);
        ReportFixture f({{"A1", "0001", 20}});
        QVERIFY(f.report->generate());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("whole.pdf"));
        QString error;
        QVERIFY2(ReportPrintOut::writePdf(*f.report->printer(), pdf, {}, &error), qPrintable(error));
        QByteArray data = readAll(pdf);
        // Also catches a failed read, which gives no bytes. Above 4096 bytes the 512-byte hole
        // lies well inside the file: a third of 4097 is 1365, and the cut ends at 1877.
        QVERIFY(data.size() > 4096);
        if (damage == QLatin1String("half"))
            data.truncate(data.size() / 2);
        else if (damage == QLatin1String("tail"))
            data.truncate(data.lastIndexOf("trailer"));
        else if (damage == QLatin1String("hole"))
            data.remove(data.size() / 3, 512);
        else if (damage == QLatin1String("last"))
            data.chop(1);
        else if (damage == QLatin1String("empty"))
            data.clear();
        // The undamaged bytes take the same way through memory into a second file, so the rows
        // differ by the damage alone.
        const QString damaged = dir.filePath(QStringLiteral("damaged.pdf"));
        QVERIFY(writeBytes(damaged, data));
        QString why;
        QCOMPARE(pdfIsWhole(damaged, &why), damage == QLatin1String("none"));
        // A reason is given exactly when the file is refused.
        QCOMPARE(why.isEmpty(), damage == QLatin1String("none"));
    }
};

// moc's output is included below because the Q_OBJECT class stands in a .cpp file and has no
// header to generate it from.
QTEST_MAIN(TestPrintDevices)
#include "tst_printdevices.moc"
