// The vouchers printed by the host program on printers of a private CUPS scheduler: the job that
// arrives in the queue's folder, the printer chosen when none is named, queues that cannot take
// the job, and the counts and messages of each run.
#include "VoucherInstallation.h"
#include "tests/support/CupsTestServer.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>

#include <memory>

namespace {

// The order type the tests print. It also begins each voucher's name in a job title, as in
// A1-<number>.
const QString Type = QStringLiteral("A1");
const QString SignedIn = QStringLiteral("DS"); // the user the host program signs in

// Rounds up over the whole run, not per order, so vouchers of different orders may share a sheet:
// 5 voucher pages give (5 + 1) / 2 = 3 sheets, 4 give 2.
int sheetsOf(int voucherPages) {
    return (voucherPages + 1) / 2; // two half-page vouchers to a sheet
}

// One scheduler serves all tests, so its jobs and its default printer outlive each of them. Tests
// therefore compare against a job count taken beforehand and clear any default they set.
std::unique_ptr<CupsTestServer> cups;

// Reads the title from the PDF itself, as pdfinfo reports it, and not from the job's attributes.
// If pdfinfo cannot run or the file has no title, the result is empty.
QString pdfTitle(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    // MultilineOption lets ^ and $ match at each line of the output; without it the pattern could
    // match only a title on the very first line.
    return QRegularExpression(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption)
        .match(QString::fromUtf8(p.readAllStandardOutput()))
        .captured(1)
        .trimmed();
}

// The summary the host is expected to print, with each noun in its own singular or plural: 1, 3
// and 2 give "printed 1 voucher, 3 pages, 2 sheets".
QString printedLine(int vouchers, int pages, int sheets) {
    return QStringLiteral("printed %1 voucher%2, %3 page%4, %5 sheet%6")
        .arg(vouchers)
        .arg(vouchers == 1 ? "" : "s")
        .arg(pages)
        .arg(pages == 1 ? "" : "s")
        .arg(sheets)
        .arg(sheets == 1 ? "" : "s");
}

} // namespace

// The scheduler is shared, but each test or data row that needs an installation makes a fresh one,
// so print counts and changes to the database never carry over.
class tst_CorvanePrint : public QObject {
    Q_OBJECT
private slots:
    // When this fails, QTest runs none of the test functions, so they can use cups without
    // checking it.
    void initTestCase() {
        cups = std::make_unique<CupsTestServer>();
        QVERIFY2(cups->isRunning(), qPrintable(cups->error()));
    }
    // Ends the scheduler while the application object still exists; left to static destruction, it
    // would go only after main has returned.
    void cleanupTestCase() { cups.reset(); }

    void printersListsTheQueues() {
        QVERIFY(cups->setDefault(QStringLiteral("pdf")));
        VoucherInstallation inst(0, 4);
        const CorvaneRun r = inst.run({QStringLiteral("printers")}, cups->environment());
        // Cleared before the results are checked: a failed check returns at once and would leave
        // pdf as the default for later tests.
        QVERIFY(cups->clearDefault());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Splitting at line ends keeps the leading blanks, so the two-character margin is compared
        // as well: "* " marks the default and two blanks any other queue.
        QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{"  closed  (not accepting jobs)", "* pdf", "  stopped  (stopped)"}));
    }

    // A print server that does not answer is named, with the system's reason.
    void printersSaysWhichServerDoesNotAnswer() {
        VoucherInstallation inst(0, 4);
        QProcessEnvironment nowhere;
        // run() inserts these variables last, so this server wins over one already set in the
        // environment. Port 1 of the local machine is expected to have no listener, which makes
        // the connection fail at once as refused.
        nowhere.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("127.0.0.1:1"));
        const CorvaneRun r = inst.run({QStringLiteral("printers")}, nowhere);
        QCOMPARE(r.exitCode, 1);
        // The reason is built with strerror, so the test does not depend on one system's wording.
        // Comparing the whole text also rules out a second error line.
        QCOMPARE(r.err.trimmed(), QStringLiteral("corvane printers: CUPS at 127.0.0.1:1 does not answer: ") +
                                      QString::fromLocal8Bit(std::strerror(ECONNREFUSED)));
    }

    // The job arrives with the report's sheets, a title naming the program and the vouchers, the
    // options asked for and the signed-in user; the counts rise once, and the message gives the job.
    void aPrintIsAJobOfTheQueue_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("sides");
        QTest::newRow("as the set-up has it") << QStringList{} << 1 << "one-sided";
        QTest::newRow("two copies on both long sides")
            << QStringList{"--copies", "2", "--duplex", "long"} << 2 << "two-sided-long-edge";
        QTest::newRow("three copies, short sides")
            << QStringList{"--copies", "3", "--duplex", "short"} << 3 << "two-sided-short-edge";
    }
    // Takes the expected vouchers, the counts and the number of jobs before the run, prints with
    // the form's default selection, then checks the message, the PDF, the job's attributes and the
    // counts against them.
    void aPrintIsAJobOfTheQueue() {
        QFETCH(QStringList, options);
        QFETCH(int, copies);
        QFETCH(QString, sides);
        VoucherInstallation inst(0, 12);
        QVERIFY(inst.installed());
        // Has to be read before printing: the run raises TA025, and the same query would then no
        // longer find these orders.
        const QStringList printed = inst.unprintedConfirmed(Type);
        // With at least two vouchers, the title check below looks for two different numbers, the
        // first and the last.
        QVERIFY(printed.size() >= 2);
        const QMap<QString, int> before = inst.counts(QStringLiteral("TA025"), Type);
        // Earlier rows have left their jobs in this queue, so only the increase says anything
        // about this run.
        const int jobsBefore = int(cups->jobs(QStringLiteral("pdf")).size());

        const CorvaneRun r =
            inst.run(QStringList{"print", "--type", Type, "--printer", "pdf"} + options, cups->environment());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QList<QJsonObject> jobs = cups->waitForJobs(QStringLiteral("pdf"), jobsBefore + 1);
        QCOMPARE(jobs.size(), jobsBefore + 1);
        const QJsonObject job = jobs.last();
        const int pages = inst.voucherPages(Type, printed);
        // The job number is taken from the job that arrived, which ties the message to that job.
        // Copies and sides do not enter the pages and sheets: a run of three copies reports the
        // same figures as a run of one.
        QCOMPARE(r.out.trimmed(), QStringLiteral("%1 on the printer pdf: job pdf-%2 accepted")
                                      .arg(printedLine(int(printed.size()), pages, sheetsOf(pages)))
                                      .arg(job.value("job").toInt()));
        QCOMPARE(pdfPageCount(job.value("file").toString()), sheetsOf(pages));
        QCOMPARE(job.value("user").toString(), SignedIn);
        QCOMPARE(job.value("copies").toInt(), copies);
        QCOMPARE(job.value("options").toObject().value("sides").toString(), sides);
        QCOMPARE(job.value("options").toObject().value("media").toString(), QStringLiteral("Letter"));
        const QString title = job.value("title").toString();
        const QString program =
            inst.column(QStringLiteral("SELECT MB002 FROM ADMMB WHERE MB001 = 'ZEZE02'")).value(0);
        QVERIFY2(title.contains(program) && title.contains(Type + QLatin1Char('-') + printed.first()) &&
                     title.contains(Type + QLatin1Char('-') + printed.last()),
                 qPrintable(title));
        // The sheets are painted into the job's PDF as they are laid out, before the vouchers are
        // all known: the file's own title names the program.
        QVERIFY2(pdfTitle(job.value("file").toString()).contains(program), qPrintable(title));
        // One is added per voucher, not per copy, so three copies still count once. The whole map
        // is compared, which also shows that orders outside the selection kept their counts.
        QMap<QString, int> expected = before;
        for (const QString& n : printed)
            ++expected[n];
        QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), expected);
    }

    // A queue that cannot take the job: one line naming it and CUPS's reason, exit 1, no job,
    // nothing counted.
    void aPrinterThatCannotTakeTheJob_data() {
        // The reason is the text expected from CUPS for that queue; nosuch is a name with no queue
        // behind it.
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("reason");
        QTest::newRow("stopped") << "stopped"
                                 << "out of paper";
        QTest::newRow("refusing jobs") << "closed"
                                       << "closed for maintenance";
        QTest::newRow("not there") << "nosuch"
                                   << "does not exist";
    }
    void aPrinterThatCannotTakeTheJob() {
        QFETCH(QString, queue);
        QFETCH(QString, reason);
        VoucherInstallation inst(0, 4);
        QVERIFY(inst.installed());
        const QMap<QString, int> before = inst.counts(QStringLiteral("TA025"), Type);
        // Counted over all queues, so a job that was sent to another printer instead would be
        // noticed as well.
        const int jobsBefore = cups->jobsInAllQueues();
        // With --printed all the selection does not depend on orders that were never printed, so
        // the refusal comes from the queue and not from having nothing to print.
        const CorvaneRun r =
            inst.run({"print", "--type", Type, "--printed", "all", "--printer", queue}, cups->environment());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("\"%1\"").arg(queue)) && r.err.contains(reason),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("corvane print: the vouchers were not printed")),
                 qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Jobs reach the folder some time after they are accepted. The pause gives an unwanted one
        // time to show up before the count is compared.
        QTest::qWait(300);
        QCOMPARE(cups->jobsInAllQueues(), jobsBefore);
        QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), before);
    }

    // Without --printer and --out: the program's printer (matched in upper case), else the user's
    // or the server's default, else a clear error.
    void thePrinterWhenNoneIsNamed_data() {
        // An empty cell means that this printer is not set; an empty expected value means that the
        // run must fail. In the first row the default is the closed queue, so falling back to it
        // by mistake could not succeed.
        QTest::addColumn<QString>("programPrinter");
        QTest::addColumn<QString>("serverDefault");
        QTest::addColumn<QString>("userDefault");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the program's printer") << "PDF"
                                               << "closed"
                                               << ""
                                               << "pdf";
        QTest::newRow("the program's printer is gone: the default") << "gone"
                                                                    << "pdf"
                                                                    << ""
                                                                    << "pdf";
        QTest::newRow("the server's default") << ""
                                              << "pdf"
                                              << ""
                                              << "pdf";
        QTest::newRow("the user's default") << ""
                                            << ""
                                            << "pdf"
                                            << "pdf";
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "";
    }
    // Sets up to three sources of a printer name, prints without naming one and looks for the job
    // in the pdf queue, the only one a row expects.
    void thePrinterWhenNoneIsNamed() {
        QFETCH(QString, programPrinter);
        QFETCH(QString, serverDefault);
        QFETCH(QString, userDefault);
        QFETCH(QString, expected);
        VoucherInstallation inst(0, 4);
        QVERIFY(inst.installed());
        // The program's printer is kept in the installation's database, in the row of ZEZE02, so
        // it has to be written before the run.
        if (!programPrinter.isEmpty())
            inst.exec(
                QStringLiteral("UPDATE ADMMB SET MB004 = '%1' WHERE MB001 = 'ZEZE02'").arg(programPrinter));
        if (!serverDefault.isEmpty())
            QVERIFY(cups->setDefault(serverDefault));
        QProcessEnvironment env = cups->environment();
        // lpoptions keeps a user's default under the home folder. A home of its own keeps the
        // settings of whoever runs the tests from being read or overwritten, and the host gets the
        // same one through env.
        const QString home = inst.path(QStringLiteral("home"));
        QDir().mkpath(home);
        env.insert(QStringLiteral("HOME"), home);
        if (!userDefault.isEmpty()) {
            QProcess lpoptions;
            // The environment given to a QProcess replaces the inherited one entirely, so the
            // system's variables have to be put in first.
            QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
            all.insert(env);
            lpoptions.setProcessEnvironment(all);
            lpoptions.start(QStringLiteral("lpoptions"), {QStringLiteral("-d"), userDefault});
            QVERIFY(lpoptions.waitForFinished(20000) && lpoptions.exitCode() == 0);
        }
        const int jobsBefore = int(cups->jobs(QStringLiteral("pdf")).size());
        const CorvaneRun r = inst.run({"print", "--type", Type, "--printed", "all"}, env);
        // Waits for one more job only where a printer is expected; in the last row the count has
        // to stay as it was.
        const int jobs =
            int(cups->waitForJobs(QStringLiteral("pdf"), jobsBefore + (expected.isEmpty() ? 0 : 1)).size());
        // Before the checks, so that a failing row does not hand its default to the next.
        QVERIFY(cups->clearDefault());
        if (expected.isEmpty()) {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(QStringLiteral(
                         "no printer: name one with --printer or set a default with lpoptions -d")),
                     qPrintable(r.err));
            QCOMPARE(jobs, jobsBefore);
            return;
        }
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // arg() replaces both places of %1, giving "on the printer pdf: job pdf-"; the job number
        // after it is left open.
        QVERIFY2(r.out.contains(QStringLiteral("on the printer %1: job %1-").arg(expected)),
                 qPrintable(r.out));
        QCOMPARE(jobs, jobsBefore + 1);
    }

    // Into a folder that is not there: said before anything runs, no toolkit warning.
    void aPdfIntoAMissingFolder() {
        VoucherInstallation inst(0, 4);
        QVERIFY(inst.installed());
        const QMap<QString, int> before = inst.counts(QStringLiteral("TA025"), Type);
        const QString folder = inst.path(QStringLiteral("no such folder"));
        const CorvaneRun r = inst.run({"print", "--type", Type, "--out", folder + QStringLiteral("/a1.pdf")},
                                      cups->environment());
        QCOMPARE(r.exitCode, 1);
        // The whole error output is compared, so a warning from Qt beside this line would fail the
        // test.
        QCOMPARE(r.err.trimmed(), QStringLiteral("corvane print: the folder %1 does not exist").arg(folder));
        // The program may not create the folder on its own either.
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), before);
    }

    // A file-size limit (ulimit -f) the PDF does not fit under: the program is not ended by the
    // signal, it says what the system said, and the earlier file stays.
    void aPdfPastTheFileSizeLimit() {
        VoucherInstallation inst(0, 12);
        QVERIFY(inst.installed());
        const QString pdf = inst.path(QStringLiteral("limited.pdf"));
        // An unlimited run first, to learn how large the PDF gets. It is a full print that may
        // raise counts, so the counts to compare with are read only after it.
        const CorvaneRun measure = inst.run({"print", "--type", Type, "--printed", "all", "--out", pdf});
        QVERIFY2(measure.exitCode == 0, qPrintable(measure.err));
        const qint64 whole = QFileInfo(pdf).size();
        QFile old(pdf);
        // Replaces the measured PDF with a known text, by which the earlier file can be recognised
        // after the failed run.
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("the earlier limited.pdf");
        old.close();
        const QMap<QString, int> before = inst.counts(QStringLiteral("TA025"), Type);

        // Started by hand because run() offers no way to change the child before it starts. The
        // environment is put together as run() does it.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("CORVANE_REGISTRY"), inst.registry());
        env.insert(cups->environment());
        p.setProcessEnvironment(env);
        // Runs in the child between fork and exec, so the limit binds the host program and not the
        // test. Half the measured size is sure to be too small: a PDF of 40000 bytes gets a limit
        // of 20000. The hard limit is lowered too, so the program cannot simply raise it again.
        p.setChildProcessModifier([whole] {
            const struct rlimit limit { rlim_t(whole / 2), rlim_t(whole / 2) };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        p.start(qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/corvane"),
                {"print", "--type", Type, "--printed", "all", "--out", pdf});
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Going over the limit raises SIGXFSZ, which ends a process by default. A normal exit
        // shows that the program got past the signal and met the failed write as EFBIG.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(
            err.contains(
                QStringLiteral("Cannot write %1: %2").arg(pdf, QString::fromLocal8Bit(std::strerror(EFBIG)))),
            qPrintable(err));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the earlier limited.pdf"));
        // No partly written file may stay beside the PDF. Names that begin with a dot are listed
        // only with QDir::Hidden.
        QCOMPARE(QDir(inst.path(QString()))
                     .entryList({QStringLiteral(".limited.pdf*")}, QDir::Files | QDir::Hidden),
                 QStringList());
        QCOMPARE(inst.counts(QStringLiteral("TA025"), Type), before);
    }

    // A count the server refuses: the PDF is there and said so, and the run says which counts
    // were not raised and exits 1.
    void aPrintWhoseCountsFailedSaysSo() {
        VoucherInstallation inst(0, 16);
        QVERIFY(inst.installed());
        const QStringList printed = inst.unprintedConfirmed(Type);
        QVERIFY(printed.size() >= 2);
        // The trigger is stored in the database file, so it also acts on the host's own
        // connection. It refuses the update of a single order; the others could be raised on their
        // own.
        inst.exec(
            QStringLiteral("CREATE TRIGGER refuse_one BEFORE UPDATE OF TA025 ON MTMTA WHEN NEW.TA002 = '%1' "
                           "BEGIN SELECT RAISE(ABORT, 'voucher locked'); END")
                .arg(printed.first()));
        const QString pdf = inst.path(QStringLiteral("counted.pdf"));
        const CorvaneRun r = inst.run({"print", "--type", Type, "--out", pdf}, cups->environment());
        QCOMPARE(r.exitCode, 1);
        const int pages = inst.voucherPages(Type, printed);
        // The PDF has all its sheets although the run exits with 1: the failure concerns the
        // counts, not the printing.
        QCOMPARE(pdfPageCount(pdf), sheetsOf(pages));
        QVERIFY2(r.out.contains(QStringLiteral("%1 into %2")
                                    .arg(printedLine(int(printed.size()), pages, sheetsOf(pages)), pdf)),
                 qPrintable(r.out));
        // The counts of a run are raised together: one refused, none raised.
        QVERIFY2(r.err.contains(
                     QStringLiteral("corvane print: the print counts of %1 of %1 vouchers were not raised")
                         .arg(printed.size())),
                 qPrintable(r.err));
        // The query picks orders whose count is 0, so getting the same list again shows that not
        // one of them was raised, including those the trigger let through.
        QCOMPARE(inst.unprintedConfirmed(Type), printed);
    }

    void badPrinterOptionsAreRefused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said");
        // Each row is added to a valid print command, so the refusal can only come from the
        // options in the row.
        QTest::newRow("both a file and a printer")
            << QStringList{"--out", "x.pdf", "--printer", "pdf"} << "--out and --printer exclude each other";
        QTest::newRow("no copies") << QStringList{"--copies", "0"} << "--copies needs a number from 1 to 999";
        // A word is answered with the same text as a number outside the range.
        QTest::newRow("copies in words")
            << QStringList{"--copies", "two"} << "--copies needs a number from 1 to 999";
        QTest::newRow("sides unknown")
            << QStringList{"--duplex", "both"} << "--duplex needs long, short or none";
    }
    // Runs without an installation, so the options must be refused before one is looked for.
    // Status 2 sets a wrong command line apart from the 1 of a run that failed.
    void badPrinterOptionsAreRefused() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        const CorvaneRun r = corvane(QStringList{"print", "--type", Type} + args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
    }
};

// Creates the application object that QTest::qWait and the processes of these tests work with.
QTEST_MAIN(tst_CorvanePrint)
#include "tst_corvane_print.moc"
