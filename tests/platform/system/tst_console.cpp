/*
 * Passes text through escapeControls and compares it with the visible form expected, one table row
 * at a time.
 */
#include "platform/system/Console.h"

#include <QtTest>

class TestConsole : public QObject {
    Q_OBJECT

private slots:
    void controlCharactersAreShownEscaped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain text stays")
            << QStringLiteral("K001 客戶 <a@b.tw>") << QStringLiteral("K001 客戶 <a@b.tw>");
        QTest::newRow("a line break in a key") << QStringLiteral("K0\r\n01") << QStringLiteral("K0\\r\\n01");
        QTest::newRow("a tab") << QStringLiteral("a\tb") << QStringLiteral("a\\tb");
        QTest::newRow("an escape sequence")
            << QStringLiteral("\x1b[2J\x1b]0;title\x07") << QStringLiteral("\\x1b[2J\\x1b]0;title\\x07");
        // 0x9b is the one-character form of ESC [, so escaping ESC alone would let a terminal
        // sequence through.
        QTest::newRow("delete and C1 controls")
            << QString(QStringLiteral("a\x7f") + QChar(0x9b) + QStringLiteral("b"))
            << QStringLiteral("a\\x7f\\x9bb");
        // Code points above 0xff are shown with four hex digits, where 0x7f takes two.
        QTest::newRow("unicode line separators")
            << QString(QChar(0x2028) + QStringLiteral("x") + QChar(0x2029))
            << QStringLiteral("\\x2028x\\x2029");
        // Backslashes are not doubled, so escaped output cannot always be turned back into the
        // original text.
        QTest::newRow("a Windows path keeps its backslashes")
            << QStringLiteral("C:\\ERP\\Log") << QStringLiteral("C:\\ERP\\Log");
    }
    void controlCharactersAreShownEscaped() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(platform::escapeControls(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
