// A print run killed at any moment: the print counts of its vouchers are afterwards all raised once
// or all as they were, a PDF at the run's name is whole, and nothing half-written or temporary is
// left beside it.
#include "VoucherInstallation.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <csignal>

class tst_KilledPrint : public QObject {
    Q_OBJECT

private slots:
    // `corvane print` killed at a random moment of its run: afterwards the vouchers' counts are
    // either all raised once or all as they were, and a PDF there is whole; all raised only with
    // the whole PDF there.
    void aKilledRunCountsAllOrNone() {
        VoucherInstallation inst(0, 60);
        QVERIFY(inst.installed());
        const QString type = QStringLiteral("A1");
        QVERIFY(QDir().mkpath(inst.path(QStringLiteral("out"))));
        const QString pdf = inst.path(QStringLiteral("out/killed.pdf"));
        const QStringList args{"print", "--type", type, "--printed", "all", "--out", pdf};
        // A run left alone says how many counts a whole run raises: the vouchers it printed.
        const QMap<QString, int> first = inst.counts(QStringLiteral("TA025"), type);
        QElapsedTimer clock;
        clock.start();
        const CorvaneRun lone = inst.run(args);
        QVERIFY2(lone.exitCode == 0, qPrintable(lone.err));
        const qint64 duration = std::max<qint64>(clock.elapsed(), 200);
        QFile::remove(pdf);
        const QMap<QString, int> printed = inst.counts(QStringLiteral("TA025"), type);
        int perRun = 0;
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            perRun += printed.value(it.key()) - it.value();
        QVERIFY(perRun > 0);

        QRandomGenerator random(29);
        int whole = 0;
        int none = 0;
        for (int run = 0; run < 16; ++run) {
            const QMap<QString, int> before = inst.counts(QStringLiteral("TA025"), type);
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("CORVANE_REGISTRY"), inst.registry());
            p.setProcessEnvironment(env);
            p.start(qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/corvane"), args);
            QVERIFY(p.waitForStarted());
            const int at = int(random.bounded(qint64(duration * 6 / 5)));
            if (!p.waitForFinished(at))
                ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished(30000);
            const QMap<QString, int> after = inst.counts(QStringLiteral("TA025"), type);
            int raised = 0;
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                raised += after.value(it.key()) - it.value();
            const bool all = raised == perRun;
            QVERIFY2(raised == 0 || all,
                     qPrintable(QStringLiteral("killed after %1 ms: %2 of %3 counts raised")
                                    .arg(at)
                                    .arg(raised)
                                    .arg(perRun)));
            if (QFileInfo::exists(pdf))
                QVERIFY2(pdfPageCount(pdf) > 0,
                         qPrintable(QStringLiteral("a broken PDF after %1 ms").arg(at)));
            if (all)
                QVERIFY2(QFileInfo::exists(pdf), "counted without the PDF");
            all ? ++whole : ++none;
            // Nothing half-written or temporary beside it.
            QStringList left = QDir(inst.path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden);
            left.removeAll(QStringLiteral("killed.pdf"));
            QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
            QFile::remove(pdf);
        }
        QVERIFY2(whole + none == 16, "every run was seen");
    }
};

QTEST_MAIN(tst_KilledPrint)
#include "tst_killedprint.moc"
