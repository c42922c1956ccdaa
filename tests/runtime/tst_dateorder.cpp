/*
 * Checks how a date text is split into year, month and day under a numbered part order and a
 * separator. Each data row holds the input, whether reading succeeds and the expected parts, and
 * the test slot passes it to ReadDateByOrder. The parts are not held against a calendar, so 30
 * February is read without complaint.
 */
#include "runtime/DateOrder.h"

#include <QtTest>

class tst_DateOrder : public QObject {
    Q_OBJECT
private slots:
    void readsByKind_data();
    void readsByKind();
};

void tst_DateOrder::readsByKind_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("ymd"); // year-month-day as read
    QTest::newRow("kind 1") << "2004/1/5" << 1 << "/" << true << "2004-1-5";
    QTest::newRow("kind 2, month first") << "01/05/2004" << 2 << "/" << true << "2004-1-5";
    QTest::newRow("kind 3, day first") << "05-01-2004" << 3 << "-" << true << "2004-1-5";
    // Era years count from 1911 in kinds 4 and 5: 93 + 1911 = 2004.
    QTest::newRow("kind 4, two-digit era year") << "93/01/05" << 4 << "/" << true << "2004-1-5";
    QTest::newRow("kind 5, three-digit era year") << "093.01.05" << 5 << "." << true << "2004-1-5";
    QTest::newRow("blanks around parts") << " 2004 / 02 / 30 " << 1 << "/" << true << "2004-2-30";
    QTest::newRow("a fourth part is not read") << "2004/01/05/99" << 1 << "/" << true << "2004-1-5";
    QTest::newRow("letters") << "2004/ab/05" << 1 << "/" << false << "";
    QTest::newRow("a sign is no digit") << "2004/-1/05" << 1 << "/" << false << "";
    // QChar::isDigit accepts these characters, so the reader has to test for ASCII '0' to '9'
    // itself.
    QTest::newRow("full-width digits") << "２００４/01/05" << 1 << "/" << false << "";
    QTest::newRow("two parts") << "2004/01" << 1 << "/" << false << "";
    QTest::newRow("empty part") << "2004//05" << 1 << "/" << false << "";
    QTest::newRow("no separator") << "20040105" << 1 << "" << false << "";
    QTest::newRow("unknown kind") << "2004/01/05" << 6 << "/" << false << "";
    QTest::newRow("kind 0") << "2004/01/05" << 0 << "/" << false << "";
}

void tst_DateOrder::readsByKind() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, separator);
    QFETCH(bool, read);
    QFETCH(QString, ymd);
    runtime::DateParts d;
    QCOMPARE(runtime::ReadDateByOrder(text, kind, separator, &d), read);
    // The parts are compared only after a successful read; callers should not rely on them after a
    // refusal.
    if (read)
        QCOMPARE(QStringLiteral("%1-%2-%3").arg(d.year).arg(d.month).arg(d.day), ymd);
}

QTEST_APPLESS_MAIN(tst_DateOrder)
#include "tst_dateorder.moc"
