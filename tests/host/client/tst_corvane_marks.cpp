/*
 * Starts the marks command through corvane() and judges each run by its exit code, its text output
 * and the picture it leaves behind. Screenshots go into a temporary directory made for each test,
 * so an image found there comes from that run. The drawing is judged by counting ruler and page
 * pixels, not against a stored picture. Wrong arguments are table rows that share one test body.
 */
#include "CorvaneProcess.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Takes pure yellow (255, 255, 0) and slightly shaded tones. White (255, 255, 255) fails on blue,
// so a page pixel is not counted as a ruler pixel.
bool yellow(QRgb c) {
    return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) < 40;
}
} // namespace

class tst_CorvaneMarks : public QObject {
    Q_OBJECT
private slots:
    void showsTheEditor();
    void missingFileIsSaidAndTheEditorStillOpens();
    void badUsage_data();
    void badUsage();
};

void tst_CorvaneMarks::showsTheEditor() {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("editor.png"));
    const CorvaneRun r = corvane({QStringLiteral("marks"), QStringLiteral("--screenshot"), png});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(r.out.trimmed(), QStringLiteral("wrote ") + png);
    QImage image(png);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 600 && image.height() > 500);
    // The yellow rulers run along the top and the left side of the white page.
    int rulerPixels = 0, pagePixels = 0;
    // Steps of 2 in both directions visit a quarter of the pixels, which is why both limits below
    // are divided by 4.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            rulerPixels += yellow(image.pixel(x, y)) ? 1 : 0;
            pagePixels += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
        }
    // Two rulers at least 300 long and 8 thick have 4800 pixels; a quarter of that is 1200.
    QVERIFY2(rulerPixels > 2 * 300 * 8 / 4, qPrintable(QString::number(rulerPixels)));
    // A white area of 370 by 370 has 136900 pixels, so more than 34225 samples must be white.
    QVERIFY2(pagePixels > 370 * 370 / 4, qPrintable(QString::number(pagePixels)));
}

void tst_CorvaneMarks::missingFileIsSaidAndTheEditorStillOpens() {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("editor.png"));
    const QString missing = dir.filePath(QStringLiteral("none.mrk"));
    const CorvaneRun r = corvane({QStringLiteral("marks"), missing, QStringLiteral("--screenshot"), png});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The missing file is reported on standard error while the exit code stays 0, so the exit code
    // alone would not show it.
    QVERIFY2(r.err.contains(QStringLiteral("檔案開啟失敗! 找不到原嘜頭資料檔:") + missing),
             qPrintable(r.err));
    QVERIFY(!QImage(png).isNull());
}

void tst_CorvaneMarks::badUsage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"marks", "--nope"} << "unexpected argument \"--nope\"";
    QTest::newRow("two files") << QStringList{"marks", "a.mrk", "b.mrk"} << "unexpected argument \"b.mrk\"";
    QTest::newRow("value missing") << QStringList{"marks", "--fields"} << "--fields needs a value";
}

void tst_CorvaneMarks::badUsage() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const CorvaneRun r = corvane(args);
    // Exit code 2 stands for arguments that were refused.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

QTEST_MAIN(tst_CorvaneMarks)
#include "tst_corvane_marks.moc"
