/*
 * Checks the reading and writing of INI files: name matching, trimming, quotes, defaults, number
 * formats, text encodings and Windows style paths. The reading tests write bytes to a file in a
 * shared temporary folder, open it with IniFile and compare what the getters return. The writing
 * tests change values in memory, call UpdateFile() and open the file again with a new object. Two
 * environment variables stand in for the system, one for a drive letter and one for the code page;
 * they are set only while an IniFile is constructed.
 */
#include "platform/system/CodePage.h"
#include "platform/system/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::IniFile;

namespace {

// Holds one case per reading rule: a key before any section, blanks around names and values,
// matched and unmatched quotes, a commented key, a repeated key and a repeated section. The tables
// below refer to these lines, so a change here usually needs one there.
const QByteArray Sample = "; installation settings\n"
                          "top=ignored before any section\n"
                          "[Client Components]\n"
                          "LangType=CHT\n"
                          "  PDMCOMPANY  =  PowerTech  \n"
                          "Quoted=\" keep me \"\n"
                          "Single='single'\n"
                          "Mismatched=\"half\n"
                          "Empty=\n"
                          ";LangType=commented out\n"
                          "LangType=second loses\n"
                          "no equals sign here\n"
                          "[Server Information]\n"
                          "ServerPort=300\n"
                          "Hex=0x1F\n"
                          "Dollar=$10\n"
                          "Negative=-5\n"
                          "Word=abc\n"
                          "Flag=1\n"
                          "Off=0\n"
                          "[ WorkDLLPath ]\n"
                          "a=PKG\n"
                          "b=\\PKG2\n"
                          "a=again\n"
                          "[client components]\n"
                          "Late=from a repeated section\n";

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of the class and removed along with the test object, so a file name used
    // twice is simply overwritten.
    QTemporaryDir m_dir;

    // The local QFile is closed on return, so the content is on disk before a caller opens the
    // path.
    QString write(const QString& name, const QByteArray& content) {
        const QString file = m_dir.filePath(name);
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return file;
    }

private slots:
    void strings_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // LangType occurs twice in the section, so this row also shows that the first one wins.
        QTest::newRow("plain") << "Client Components"
                               << "LangType"
                               << "CHT";
        QTest::newRow("names ignore case") << "CLIENT components"
                                           << "langtype"
                                           << "CHT";
        QTest::newRow("names and value trimmed") << "Client Components"
                                                 << "PDMCOMPANY"
                                                 << "PowerTech";
        // Quotes protect blanks: the value is trimmed outside them, then one matching pair is
        // taken off, and what was inside stays as it is.
        QTest::newRow("double quotes removed, blanks kept") << "Client Components"
                                                            << "Quoted"
                                                            << " keep me ";
        QTest::newRow("single quotes removed") << "Client Components"
                                               << "Single"
                                               << "single";
        QTest::newRow("unmatched quote kept") << "Client Components"
                                              << "Mismatched"
                                              << "\"half";
        // A key that exists with nothing after the equals sign gives an empty string; the default
        // is only for missing keys.
        QTest::newRow("empty value is not the default") << "Client Components"
                                                        << "Empty"
                                                        << "";
        QTest::newRow("section name trimmed") << "WorkDLLPath"
                                              << "a"
                                              << "PKG";
        QTest::newRow("missing key gives default") << "Client Components"
                                                   << "Nothing"
                                                   << "DEF";
        QTest::newRow("missing section gives default") << "Nowhere"
                                                       << "LangType"
                                                       << "DEF";
        // Such a line belongs to no section, and asking for a section without a name does not
        // reach it.
        QTest::newRow("line before any section is not read") << ""
                                                             << "top"
                                                             << "DEF";
        QTest::newRow("line without equals sign is not a key") << "Client Components"
                                                               << "no equals sign here"
                                                               << "DEF";
        // The second header differs only in case and so names the same section, but the keys below
        // it are not merged into the first.
        QTest::newRow("repeated section is not read") << "Client Components"
                                                      << "Late"
                                                      << "DEF";
    }

    void strings() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const IniFile ini(write(QStringLiteral("CorvaneC.ini"), Sample));
        QVERIFY(ini.fileExists());
        // DEF occurs nowhere in the sample, so getting it back proves that the default was used.
        QCOMPARE(ini.ReadString(section, key, QStringLiteral("DEF")), expected);
    }

    void integers_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("asBool");
        QTest::newRow("decimal") << "ServerPort" << qint64(300) << true;
        QTest::newRow("0x hex") << "Hex" << qint64(31) << true;
        QTest::newRow("$ hex") << "Dollar" << qint64(16) << true;
        QTest::newRow("negative") << "Negative" << qint64(-5) << true;
        // Text that is no number counts as missing and gives the default, 211, a number that is
        // not in the sample.
        QTest::newRow("not a number gives default") << "Word" << qint64(211) << true;
        QTest::newRow("missing gives default") << "Nothing" << qint64(211) << true;
        QTest::newRow("one") << "Flag" << qint64(1) << true;
        QTest::newRow("zero") << "Off" << qint64(0) << false;
    }

    void integers() {
        QFETCH(QString, key);
        QFETCH(qint64, expected);
        QFETCH(bool, asBool);
        const IniFile ini(write(QStringLiteral("CorvaneC.ini"), Sample));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Server Information"), key, 211), expected);
        // The default is true, so "Word" and "Nothing" give true, and only the stored 0 can give
        // false. Any other number, -5 included, counts as true.
        QCOMPARE(ini.ReadBool(QStringLiteral("Server Information"), key, true), asBool);
    }

    void sectionsAndLists() {
        const IniFile ini(write(QStringLiteral("CorvaneC.ini"), Sample));
        // Names come back trimmed, in file order, and the repeated section is not listed a second
        // time.
        QCOMPARE(ini.ReadSections(), (QStringList{"Client Components", "Server Information", "WorkDLLPath"}));
        // Unlike ReadString(), the lists keep both lines of a repeated key.
        QCOMPARE(ini.ReadSectionValues(QStringLiteral("workdllpath")),
                 (QStringList{"a=PKG", "b=\\PKG2", "a=again"}));
        QCOMPARE(ini.ReadSection(QStringLiteral("WorkDLLPath")), (QStringList{"a", "b", "a"}));
        QVERIFY(ini.ReadSectionValues(QStringLiteral("Nowhere")).isEmpty());
        QVERIFY(ini.SectionExists(QStringLiteral("server information")));
        // The whole name has to match; the beginning of one is not enough.
        QVERIFY(!ini.SectionExists(QStringLiteral("Server")));
        // A key with an empty value exists, and its name is matched without regard to case.
        QVERIFY(ini.ValueExists(QStringLiteral("Client Components"), QStringLiteral("empty")));
        QVERIFY(!ini.ValueExists(QStringLiteral("Client Components"), QStringLiteral("top")));
    }

    void missingFileGivesDefaults() {
        // Neither the folder nor the file exists. Opening is not an error: strings and numbers
        // give their defaults, and lists are empty.
        const IniFile ini(m_dir.filePath(QStringLiteral("absent/CorvaneC.ini")));
        QVERIFY(!ini.fileExists());
        QCOMPARE(
            ini.ReadString(QStringLiteral("CodePage"), QStringLiteral("UICodePage"), QStringLiteral("950")),
            QStringLiteral("950"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Server Information"), QStringLiteral("ServerPort"), 211),
                 211);
        QVERIFY(ini.ReadSections().isEmpty());
        QVERIFY(ini.ReadSectionValues(QStringLiteral("WorkDLLPath")).isEmpty());
    }

    void windowsStyleFileName() {
        write(QStringLiteral("Drive.ini"), "[S]\nK=on drive C\n");
        qputenv("CORVANE_DRIVE_C", m_dir.path().toLocal8Bit());
        const IniFile ini(QStringLiteral("C:\\Drive.ini"));
        // Unset before anything is read, so the drive letter must be resolved in the constructor.
        qunsetenv("CORVANE_DRIVE_C");
        QCOMPARE(ini.nativeFileName(), m_dir.filePath(QStringLiteral("Drive.ini")));
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()),
                 QStringLiteral("on drive C"));
    }

    // UTF-8 with or without a byte-order mark; bytes that are not UTF-8 are read in the system code page.
    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("codePage");
        const QString text = QString::fromUtf8("\xe6\xa8\xa1\xe5\x85\xb7"); // "mold" in Traditional Chinese
        // The two UTF-8 rows run under different code pages, which shows that the setting has no
        // effect on valid UTF-8.
        QTest::newRow("utf-8") << (QByteArray("[S]\nK=") + text.toUtf8() + "\n") << QByteArray("950");
        QTest::newRow("utf-8 with BOM")
            << (QByteArray("\xEF\xBB\xBF[S]\nK=") + text.toUtf8() + "\n") << QByteArray("936");
        // The same two characters as Big5 bytes, which are not valid UTF-8, so the reader must
        // fall back to code page 950. The next row does the same with 936.
        QTest::newRow("big5 on a 950 system")
            << (QByteArray("[S]\nK=") + platform::encodeCodePage(text, 950) + "\n") << QByteArray("950");
        QTest::newRow("gbk on a 936 system")
            << (QByteArray("[S]\nK=") + platform::encodeCodePage(text, 936) + "\n") << QByteArray("936");
    }

    void encodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, codePage);
        qputenv("CORVANE_CODEPAGE", codePage);
        const IniFile ini(write(QStringLiteral("enc.ini"), bytes));
        // The code page must be settled in the constructor, because the variable is gone by the
        // time ReadString() is called. Clearing it before the comparison also keeps a failure from
        // affecting later tests.
        qunsetenv("CORVANE_CODEPAGE");
        QCOMPARE(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()),
                 QString::fromUtf8("\xe6\xa8\xa1\xe5\x85\xb7"));
    }

    void writerKeepsCommentsAndOrder() {
        const QString file = write(QStringLiteral("w.ini"), "; keep this\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
        {
            IniFile ini(file);
            // Section and key are written here in another case than in the file. The existing line
            // must be changed in place and keep its own spelling, not be joined by a second entry.
            ini.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("changed"));
            ini.WriteString(QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("  blanks  "));
            // Section C does not exist yet and has to be added by the write.
            ini.WriteInteger(QStringLiteral("C"), QStringLiteral("n"), 42);
            ini.DeleteKey(QStringLiteral("A"), QStringLiteral("y"));
            ini.EraseSection(QStringLiteral("B"));
            QString error;
            // Changes reach the file through this call, which returns false and fills the text if
            // writing fails.
            QVERIFY2(ini.UpdateFile(&error), qPrintable(error));
        }
        const IniFile back(file);
        // The removed y is gone, the new key follows the old one, and its outer blanks survive the
        // way to the file and back.
        QCOMPARE(back.ReadSectionValues(QStringLiteral("A")), (QStringList{"x=changed", "new=  blanks  "}));
        QCOMPARE(back.ReadSections(), (QStringList{"A", "C"}));
        QCOMPARE(back.ReadInteger(QStringLiteral("C"), QStringLiteral("n"), 0), 42);
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The raw bytes are checked as well, because the getters would not show a lost comment or
        // a moved line.
        QVERIFY(raw.readAll().startsWith("; keep this\n[A]\nx=changed\n"));
    }

    void writerCreatesFolders() {
        // Neither of the two folders exists, so UpdateFile() has to create both levels before it
        // can write.
        const QString file = m_dir.filePath(QStringLiteral("new/folder/CorvaneS.ini"));
        IniFile ini(file);
        ini.WriteString(QStringLiteral("DBE Setting"), QStringLiteral("MainAlias"), QStringLiteral("Anvor"));
        QVERIFY(ini.UpdateFile());
        // Read through a second object, so the value comes from the file and not from the memory
        // of the writer.
        QCOMPARE(
            IniFile(file).ReadString(QStringLiteral("DBE Setting"), QStringLiteral("MainAlias"), QString()),
            QStringLiteral("Anvor"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
