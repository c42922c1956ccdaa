/*
 * Starts commands through runCorvane() and compares exit code and text output with what is
 * expected. The gallery has to write a screenshot, which is loaded again and checked for size and
 * variety of colours. The usage table runs requests for help and wrong calls through one test
 * body, and a last test looks for both commands in the general help.
 */
#include "CorvaneRun.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// The commands of the module's own folders run as programs beside the host program.
class tst_CorvaneTools : public QObject {
    Q_OBJECT
private slots:
    void galleryWritesItsWindow();
    void toolsAnswerUsage_data();
    void toolsAnswerUsage();
    void listedInTheHelp();
};

void tst_CorvaneTools::galleryWritesItsWindow() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gallery.png"));
    const CorvaneRun r = runCorvane({QStringLiteral("gallery"), QStringLiteral("--screenshot"), file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out.trimmed(), QStringLiteral("wrote ") + file);
    const QImage picture(file);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() >= 640 && picture.height() >= 480);
    // Controls were drawn: far more than the window's background colour.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            colours.insert(picture.pixel(x, y));
    QVERIFY(colours.size() > 20);
}

// Help that was asked for ends with 0 and is expected on standard output; refused calls end with 2
// and explain themselves on standard error.
void tst_CorvaneTools::toolsAnswerUsage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("gallery --help") << QStringList{"gallery", "--help"} << 0
                                    << "usage: corvane gallery [--screenshot FILE]"
                                    << "";
    QTest::newRow("config -h") << QStringList{"config", "-h"} << 0 << "usage: corvane config [--server]"
                               << "";
    QTest::newRow("screenshot without a file") << QStringList{"gallery", "--screenshot"} << 2 << ""
                                               << "--screenshot needs a file name";
    // The same usage line that -h prints on standard output has to appear on standard error here.
    QTest::newRow("config, unknown option") << QStringList{"config", "--client"} << 2 << ""
                                            << "usage: corvane config [--server]";
    QTest::newRow("no such command") << QStringList{"frobnicate"} << 2 << ""
                                     << "unknown command \"frobnicate\"";
}

void tst_CorvaneTools::toolsAnswerUsage() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const CorvaneRun r = runCorvane(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.out.contains(out), qPrintable(r.out));
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

void tst_CorvaneTools::listedInTheHelp() {
    const CorvaneRun r = runCorvane({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    // The line break and the indents of two and six blanks are part of the match, so a changed
    // help layout fails here too.
    QVERIFY2(r.out.contains(QStringLiteral("  config\n      see corvane config --help")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("  gallery\n      see corvane gallery --help")),
             qPrintable(r.out));
}

QTEST_GUILESS_MAIN(tst_CorvaneTools)
#include "tst_corvane_tools.moc"
