/*
 * Runs the built host program's open command in a child process and judges it by exit status and
 * printed lines, so the life of a form is observed from outside. Tests that need an installation
 * first make one with three orders in a temporary folder and pass its registry.ini to corvane();
 * the others keep the default registry path, which leads to no installation. The two table-driven
 * tests pair a _data slot, which fills the rows, with the slot of the same name that fetches them.
 * Paths to built modules start from CORVANE_BIN_DIR, so it has to be set beforehand.
 */
#include "CorvaneProcess.h"

#include <QTemporaryDir>
#include <QTest>

class tst_CorvaneOpen : public QObject {
    Q_OBJECT
private slots:
    void opensAndFreesTheForm();
    void withoutInstallationTheFormGetsNoServices();
    void opensTheMoldOrderForm();
    void reportsModuleFailures_data();
    void reportsModuleFailures();
    void refusesAMistypedSignIn_data();
    void refusesAMistypedSignIn();
};

void tst_CorvaneOpen::opensAndFreesTheForm() {
    QTemporaryDir dir;
    const CorvaneRun install = corvane({QStringLiteral("install"), dir.filePath(QStringLiteral("inst")),
                                        QStringLiteral("--orders"), QStringLiteral("3")});
    // A failed check returns from the test function, so nothing below runs against a half-made
    // installation.
    QVERIFY2(install.exitCode == 0, qPrintable(install.err));
    const QString registry = dir.filePath(QStringLiteral("inst/registry.ini"));

    const QString module = qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/RecordingModule.so");
    const CorvaneRun r =
        corvane({QStringLiteral("open"), QStringLiteral("--module"), module, QStringLiteral("--user"),
                 QStringLiteral("KT"), QStringLiteral("--company"), QStringLiteral("SDTest")},
                registry);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The whole list is compared, so an extra line, a missing one or a changed order fails. In
    // particular the form has to be gone (304) before the host says it is done.
    QCOMPARE(lines,
             (QStringList{
                 QStringLiteral("loaded ") + module,
                 QStringLiteral("notify 256 (form created)"),
                 QStringLiteral("OpenForm returned 0"),
                 // The form read the program's name from the installation's master data.
                 QStringLiteral("program ZEZE02 (模具訂單憑證列印), user KT, company SDTest"),
                 QStringLiteral(
                     "notify 304 (form destroyed)"), // the host destroying the controller frees the form
                 QStringLiteral("done"),
             }));
}

// Looks for single lines instead of comparing the whole output, so other lines may come between
// them. The company is not given on the command line, yet SDTest is expected: it is the default.
void tst_CorvaneOpen::opensTheMoldOrderForm() {
    QTemporaryDir dir;
    const CorvaneRun install = corvane({QStringLiteral("install"), dir.filePath(QStringLiteral("inst")),
                                        QStringLiteral("--orders"), QStringLiteral("3")});
    QVERIFY2(install.exitCode == 0, qPrintable(install.err));
    // The print module beside the host program, as the host opens it without --module.
    const CorvaneRun r = corvane({QStringLiteral("open"), QStringLiteral("--user"), QStringLiteral("DS")},
                                 dir.filePath(QStringLiteral("inst/registry.ini")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err + r.out));
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.contains(QStringLiteral("OpenForm returned 0")), qPrintable(r.out));
    QVERIFY2(lines.contains(QStringLiteral("program ZEZE02 (模具訂單憑證列印), user DS, company SDTest")),
             qPrintable(r.out));
    // A message line would mean the form complained about something while it still opened.
    QVERIFY2(!r.out.contains(QStringLiteral("message:")), qPrintable(r.out));
}

// corvane() is called without a registry here, so the host looks for a store that is not there.
// The form is still created and destroyed, but opening returns -1 and the program exits with 1.
void tst_CorvaneOpen::withoutInstallationTheFormGetsNoServices() {
    const QString module = qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/RecordingModule.so");
    const CorvaneRun r = corvane({QStringLiteral("open"), QStringLiteral("--module"), module});
    QCOMPARE(r.exitCode, 1);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // value(1) gives an empty string when there are too few lines, so short output fails the check
    // instead of stopping the test program on a bad index.
    QVERIFY2(lines.value(1).startsWith(QStringLiteral("no installation services: ")), qPrintable(r.out));
    // Without the host's message texts the form names the messages it could not read: no
    // installation key, then no application server. The form closes itself.
    QCOMPARE(lines.mid(2), (QStringList{QStringLiteral("notify 256 (form created)"),
                                        QStringLiteral("message: Can not Get Message Type= E, ID= 000015 "),
                                        QStringLiteral("message: Can not Get Message Type= E, ID= 000006 "),
                                        QStringLiteral("OpenForm returned -1"),
                                        QStringLiteral("notify 304 (form destroyed)")}));
}

// Each row holds a full command line and a piece of the error text it must lead to. No
// installation is involved, so these failures have to be reported without one.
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
    // The host's own executable serves as the module: the path exists, so the failure has to come
    // from loading it and not from the check for a missing file.
    QTest::newRow("not a shared object")
        << QStringList{QStringLiteral("open"), QStringLiteral("--module"), bin + QStringLiteral("/corvane")}
        << "cannot load module";
    QTest::newRow("module without form class")
        << QStringList{QStringLiteral("open"), QStringLiteral("--module"),
                       bin + QStringLiteral("/NoFormModule.so")}
        << "Not Assign \"frmVRBaseOptClass\" varible";
    QTest::newRow("unknown option") << QStringList{QStringLiteral("open"), QStringLiteral("--frobnicate")}
                                    << "unknown option";
}

void tst_CorvaneOpen::reportsModuleFailures() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CorvaneRun r = corvane(args);
    // Any non-zero status will do, even the -1 of a run that did not finish; the text checked next
    // ties the failure to its row.
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

// Each row changes one part of the sign-in and leaves the rest at its default, so the expected
// text also pins the defaults: user DS, company SDTest, database SDTest. The lower-case row shows
// that ds is not taken for DS.
void tst_CorvaneOpen::refusesAMistypedSignIn_data() {
    QTest::addColumn<QStringList>("signIn");
    QTest::addColumn<QString>("said");
    QTest::newRow("user in lower case") << QStringList{QStringLiteral("--user"), QStringLiteral("ds")}
                                        << "for user ds, company SDTest, database SDTest";
    QTest::newRow("unknown user") << QStringList{QStringLiteral("--user"), QStringLiteral("NOBODY")}
                                  << "unknown user \"NOBODY\"";
    QTest::newRow("unknown company") << QStringList{QStringLiteral("--company"), QStringLiteral("XX")}
                                     << "for user DS, company XX, database SDTest";
    QTest::newRow("unknown database") << QStringList{QStringLiteral("--db"), QStringLiteral("NoSuchDb")}
                                      << "for user DS, company SDTest, database NoSuchDb";
}

// A sign-in the installation does not know ends with one clear line and exit status 1, not with
// the host falling over while the form goes.
void tst_CorvaneOpen::refusesAMistypedSignIn() {
    QFETCH(QStringList, signIn);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const CorvaneRun install = corvane({QStringLiteral("install"), dir.filePath(QStringLiteral("inst")),
                                        QStringLiteral("--orders"), QStringLiteral("3")});
    QVERIFY2(install.exitCode == 0, qPrintable(install.err));
    // Three separate processes use the same installation and must all end alike, so a refused
    // sign-in may not change how the next one is answered.
    for (int run = 0; run < 3; ++run) {
        const CorvaneRun r = corvane(QStringList{QStringLiteral("open")} + signIn,
                                     dir.filePath(QStringLiteral("inst/registry.ini")));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("corvane open: the option form did not open for ")),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        // The form must be destroyed on this path too, although it never opened.
        QVERIFY2(r.out.contains(QStringLiteral("notify 304 (form destroyed)")), qPrintable(r.out));
    }
}

// The test process needs no window system, since forms are opened only in the child process. The
// moc file is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(tst_CorvaneOpen)
#include "tst_corvane_open.moc"
