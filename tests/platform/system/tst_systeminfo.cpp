/*
 * Checks the platform library's code page conversions and its answers about user, folders, modules
 * and printers. The larger tests are table-driven: a function ending in _data fills the rows and
 * its namesake runs once for each. Some tests steer the library through environment variables,
 * which belong to the whole process, so they put them back or clear them before the next test
 * runs.
 */
#include "platform/system/CodePage.h"
#include "platform/system/Printers.h"
#include "platform/system/SystemInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtTest>

class TestSystemInfo : public QObject {
    Q_OBJECT

private slots:
    // The character set after the dot decides. Without one the language and country do, so plain
    // zh_TW gives 950 and plain zh_CN gives 936.
    void codePageFromLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("codePage");
        QTest::newRow("Big5") << "zh_TW.Big5" << 950;
        QTest::newRow("Big5-HKSCS") << "zh_HK.BIG5-HKSCS" << 950;
        QTest::newRow("GBK") << "zh_CN.GBK" << 936;
        QTest::newRow("GB2312") << "zh_CN.gb2312" << 936;
        // The part from the @ on must not disturb the lookup of the character set.
        QTest::newRow("GB18030 with modifier") << "zh_CN.GB18030@stroke" << 936;
        QTest::newRow("UTF-8") << "en_US.UTF-8" << 65001;
        QTest::newRow("utf8 spelling") << "C.utf8" << 65001;
        QTest::newRow("Latin-1") << "de_DE.ISO-8859-1" << 28591;
        QTest::newRow("Latin-9") << "fr_FR.ISO-8859-15@euro" << 28605;
        QTest::newRow("Windows code page named") << "en_US.CP1252" << 1252;
        QTest::newRow("EUC-KR") << "ko_KR.EUC-KR" << 949;
        QTest::newRow("zh_TW without a character set") << "zh_TW" << 950;
        QTest::newRow("zh_CN without a character set") << "zh_CN" << 936;
        QTest::newRow("C") << "C" << 20127;
        QTest::newRow("POSIX") << "POSIX" << 20127;
        // 0 is the answer for a character set that is not known.
        QTest::newRow("unknown character set") << "xx_XX.NOSUCH" << 0;
    }

    void codePageFromLocale() {
        QFETCH(QString, locale);
        QFETCH(int, codePage);
        QCOMPARE(platform::codePageFromLocaleName(locale), codePage);
    }

    void systemCodePage_data() {
        QTest::addColumn<QByteArray>("override");
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<int>("expected");
        // Both sources are set and disagree, which shows that the override is consulted first.
        QTest::newRow("override wins") << QByteArray("936") << QByteArray("C.UTF-8") << 936;
        QTest::newRow("override that is not a number is ignored")
            << QByteArray("big5") << QByteArray("C.UTF-8") << 65001;
        QTest::newRow("from the locale") << QByteArray() << QByteArray("C.UTF-8") << 65001;
        QTest::newRow("C locale") << QByteArray() << QByteArray("C") << 20127;
    }

    void systemCodePage() {
        QFETCH(QByteArray, override);
        QFETCH(QByteArray, lcAll);
        QFETCH(int, expected);
        const QByteArray savedAll = qgetenv("LC_ALL");
        // An empty column stands for no override, so the variable is removed rather than set to an
        // empty value.
        if (override.isEmpty())
            qunsetenv("CORVANE_CODEPAGE");
        else
            qputenv("CORVANE_CODEPAGE", override);
        qputenv("LC_ALL", lcAll);
        const int cp = platform::systemCodePage();
        // The environment is put back before the comparison, because a failing QCOMPARE returns at
        // once and would leak these settings into later tests.
        qunsetenv("CORVANE_CODEPAGE");
        qputenv("LC_ALL", savedAll);
        QCOMPARE(cp, expected);
    }

    void codePageRoundTrip_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        // The word for "mold" in each code page.
        QTest::newRow("950") << 950 << QByteArray("\xbc\xd2\xa8\xe3");
        // C4 A3 on its own would pass as a UTF-8 character, but BE cannot start one, so
        // decodeText() has to judge the bytes as a whole before it turns to the code page.
        QTest::newRow("936") << 936 << QByteArray("\xc4\xa3\xbe\xdf");
    }

    void codePageRoundTrip() {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        // The same two characters as UTF-8, three bytes each; both rows must decode to this text.
        const QString text = QString::fromUtf8("\xe6\xa8\xa1\xe5\x85\xb7");
        QCOMPARE(platform::decodeCodePage(bytes, codePage), text);
        // Starts as false so that only the encoder can make the later check pass.
        bool ok = false;
        QCOMPARE(platform::encodeCodePage(text, codePage, &ok), bytes);
        QVERIFY(ok);
        // Bytes that are not UTF-8 are read in the code page given.
        QCOMPARE(platform::decodeText(bytes, codePage), text);
    }

    // Order and length in a code page: bytes, ASCII letters folded only where asked and never inside
    // a double-byte character (乙 is A4 41, 兀 is A4 61 in Big5).
    void codePageOrder_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("caseInsensitive"); // sign of the result
        QTest::addColumn<int>("caseSensitive");
        // With case folded the two are equal; without it, a (61) sorts after A (41).
        QTest::newRow("letters in other case") << 950 << "abc"
                                               << "ABC" << 0 << 1;
        // Folded, "ab" is a prefix of "abc" and the shorter comes first. Unfolded, the first
        // letters already agree, and B (42) against b (62) decides.
        QTest::newRow("prefix first") << 950 << "AB"
                                      << "abc" << -1 << -1;
        // Folding the second bytes as if they were letters would turn 61 into 41 and make two
        // different characters equal.
        QTest::newRow("trail bytes differing in case") << 950 << "乙"
                                                       << "兀" << -1 << -1;
        // In Big5 丁 is A4 42 and follows 乙 at A4 41, although its Unicode code point is the lower
        // one.
        QTest::newRow("Big5 order, not code point order") << 950 << "丁"
                                                          << "乙" << 1 << 1;
        QTest::newRow("GB order") << 936 << "丁"
                                  << "乙" << -1 << -1;
        // A single byte of 5A sorts below a lead byte of A4.
        QTest::newRow("ASCII before Chinese") << 950 << "Z"
                                              << "一" << -1 << -1;
    }

    void codePageOrder() {
        QFETCH(int, codePage);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, caseInsensitive);
        QFETCH(int, caseSensitive);
        // Only the sign of a comparison counts, not its size, so results are reduced to -1, 0 or
        // 1.
        auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        QCOMPARE(sign(platform::compareInCodePage(a, b, codePage, Qt::CaseInsensitive)), caseInsensitive);
        // Swapping the operands must flip the sign, as a sort relies on; a result of 0 stays 0.
        QCOMPARE(sign(platform::compareInCodePage(b, a, codePage, Qt::CaseInsensitive)), -caseInsensitive);
        QCOMPARE(sign(platform::compareInCodePage(a, b, codePage, Qt::CaseSensitive)), caseSensitive);
    }

    void encodedLength_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("ASCII") << 950 << "A0001" << 5;
        // Four characters of two bytes each make 8. The mixed row below adds two ASCII bytes to
        // two such characters and makes 6, and UTF-8 needs three bytes for each of its two
        // characters.
        QTest::newRow("Big5") << 950 << "模具訂單" << 8;
        QTest::newRow("mixed GB") << 936 << "模具A1" << 6;
        QTest::newRow("UTF-8") << 65001 << "模具" << 6;
        // A takes one byte, and the Korean character is counted as the single byte of its
        // substitute, giving 2.
        QTest::newRow("not in the code page counts as ?") << 950 << "A한" << 2;
    }

    void encodedLength() {
        QFETCH(int, codePage);
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(platform::encodedLength(text, codePage), qsizetype(bytes));
    }

    void unknownCodePageIsReported() {
        // Starts as true so that the encoder itself has to report the failure.
        bool ok = true;
        platform::encodeCodePage(QStringLiteral("x"), 99999, &ok);
        QVERIFY(!ok);
    }

    void userNameOverride() {
        qputenv("CORVANE_USER", "amy");
        QCOMPARE(platform::userName(), QStringLiteral("amy"));
        // Without the override a name must still be found, whatever account runs the test.
        qunsetenv("CORVANE_USER");
        QVERIFY(!platform::userName().isEmpty());
    }

    void tempFolder() {
        const QString t = platform::tempFolder();
        // The closing slash lets a file name be appended directly.
        QVERIFY(t.endsWith(QLatin1Char('/')));
        QVERIFY(QFileInfo(t).isDir());
    }

    void moduleFileNames() {
        // An address in this program names the program; one in the library names the library.
        static int here = 0;
        // The variable is static so that its address lies in the program's own image; a local one
        // would lie on the stack. Canonical paths are compared so that a symbolic link to the
        // program makes no difference.
        QCOMPARE(platform::moduleFileName(&here),
                 QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        const QString lib = platform::moduleFileName(reinterpret_cast<const void*>(&platform::tempFolder));
        // Only the start of the name is compared, which leaves room for a version after ".so".
        QVERIFY2(QFileInfo(lib).fileName().startsWith(QLatin1String("libcorvane_platform_system.so")),
                 qPrintable(lib));
        QCOMPARE(platform::executableFileName(),
                 QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        QCOMPARE(platform::moduleFileName(nullptr), QString());
    }

    void printersAreListed() {
        // The default printer, when there is one, is among those listed.
        const QString def = platform::defaultPrinterName();
        if (!def.isEmpty())
            QVERIFY(platform::printerNames().contains(def));
        else
            QSKIP("no default printer on this machine");
    }
};

QTEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
