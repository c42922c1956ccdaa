#include "CorvaneRun.h"

#include <QTemporaryDir>
#include <QTest>

class tst_CorvaneOpen : public QObject {
    Q_OBJECT
private slots:
    void opensAndFreesTheForm();
    void withoutInstallationTheFormGetsNoServices();
    void reportsModuleFailures_data();
    void reportsModuleFailures();
};

void tst_CorvaneOpen::opensAndFreesTheForm() {
    QTemporaryDir dir;
    const CorvaneRun install = corvane({QStringLiteral("install"), dir.filePath(QStringLiteral("inst")),
                                        QStringLiteral("--orders"), QStringLiteral("3")});
    QVERIFY2(install.exitCode == 0, qPrintable(install.err));
    const QString registry = dir.filePath(QStringLiteral("inst/registry.ini"));

    const QString module = qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/RecordingModule.so");
    const CorvaneRun r =
        corvane({QStringLiteral("open"), QStringLiteral("--module"), module, QStringLiteral("--user"),
                 QStringLiteral("U7"), QStringLiteral("--company"), QStringLiteral("C2")},
                registry);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines,
             (QStringList{
                 QStringLiteral("loaded ") + module,
                 QStringLiteral("notify 256 (form created)"),
                 QStringLiteral("OpenForm returned 0"),
                 QStringLiteral("program ZEZE02 (test program with host services), user U7, company C2"),
                 QStringLiteral(
                     "notify 304 (form destroyed)"), // the host destroying the controller frees the form
                 QStringLiteral("done"),
             }));
}

void tst_CorvaneOpen::withoutInstallationTheFormGetsNoServices() {
    const QString module = qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/RecordingModule.so");
    const CorvaneRun r = corvane({QStringLiteral("open"), QStringLiteral("--module"), module});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("no installation services: ")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("E;000015")));
    QVERIFY(r.out.contains(QStringLiteral("program ZEZE02 (test program), user DS, company SDTest")));
}

void tst_CorvaneOpen::reportsModuleFailures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString bin = qEnvironmentVariable("CORVANE_BIN_DIR");
    QTest::newRow("missing module") << QStringList{QStringLiteral("open"), QStringLiteral("--module"),
                                                   QStringLiteral("/nonexistent/Zeze02Z.so")}
                                    << "does not exist";
    // Any shared object without the entry: one of our platform libraries will do.
    QTest::newRow("no GetController") << QStringList{QStringLiteral("open"), QStringLiteral("--module"),
                                                     bin + QStringLiteral("/libcorvane_platform_variant.so")}
                                      << "has no GetController entry";
    QTest::newRow("not a shared object")
        << QStringList{QStringLiteral("open"), QStringLiteral("--module"), bin + QStringLiteral("/corvane")}
        << "cannot load module";
    QTest::newRow("module without form class")
        << QStringList{QStringLiteral("open"), QStringLiteral("--module"),
                       bin + QStringLiteral("/Zeze02Z.so")}
        << "Not Assign \"frmVRBaseOptClass\" varible";
    QTest::newRow("unknown option") << QStringList{QStringLiteral("open"), QStringLiteral("--frobnicate")}
                                    << "unknown option";
}

void tst_CorvaneOpen::reportsModuleFailures() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CorvaneRun r = corvane(args);
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(tst_CorvaneOpen)
#include "tst_corvane_open.moc"
