/*
 * Exercises a registry kept as a text file: sections are keys, lines are values, and a separate
 * writer edits the file. The reading tests put a small text into a temporary file, open a store on
 * it and compare what it returns, with the found flag telling a missing value from an empty one.
 * The writing tests queue changes, call save and then open a new store on the same file, so they
 * check what reached the disk and not what the writer holds in memory. The tests share one
 * temporary folder, and most texts go into the same file name there.
 */
#include "platform/system/RegistryStore.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::RegistryStore;
using platform::RegistryStoreWriter;

class TestRegistryStore : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and removes its folder at the end, so files written by one
    // test are still there for the next.
    QTemporaryDir m_dir;

    // Replaces the content left by an earlier call, so a store must be opened before the next
    // call. The local QFile flushes and closes as it goes out of scope, which is why the caller
    // can read the file by the returned name at once.
    QString write(const QByteArray& content) {
        const QString name = m_dir.filePath(QStringLiteral("registry.ini"));
        QFile f(name);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return name;
    }

private slots:
    void lookups_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");

        // One text serves most rows. It holds a repeated value name, a section repeated in other
        // case, comments, and a line without an equals sign that must be skipped without harming
        // its neighbours.
        const QByteArray base = "; machine settings\n"
                                "[Software\\NRV\\Corvane]\n"
                                "ClientPath=C:\\Corvane\n"
                                "ProfileType = 1 \n"
                                "Blank=\n"
                                "Quoted=\" two  blanks \"\n"
                                "Typed=\"dword:7\"\n"
                                "Count=dword:42\n"
                                "Hex=dword:0x1F\n"
                                "ClientPath=second one loses\n"
                                "[Software\\smarteam\\HomeDir]\n"
                                "@=D:\\SmarTeam\n"
                                "# another comment\n"
                                "not a value line\n"
                                "[software\\nrv\\corvane]\n"
                                "Later=added to the first section\n";
        // The section has two ClientPath lines and the first one counts.
        QTest::newRow("exact names") << base << "Software\\NRV\\Corvane"
                                     << "ClientPath" << true << true << "C:\\Corvane";
        QTest::newRow("key and value names ignore case") << base << "SOFTWARE\\nrv\\corvane"
                                                         << "clientpath" << true << true << "C:\\Corvane";
        // Forward slashes, doubled separators and one at the end are all reduced to the same key
        // path.
        QTest::newRow("slashes and stray separators in the path")
            << base << "\\Software/NRV//Corvane\\"
            << "ClientPath" << true << true << "C:\\Corvane";
        // The line has blanks on both sides of the equals sign and after the value; none of them
        // reach the name or the value.
        QTest::newRow("value trimmed") << base << "Software\\NRV\\Corvane"
                                       << "ProfileType" << true << true << "1";
        QTest::newRow("empty value is found") << base << "Software\\NRV\\Corvane"
                                              << "Blank" << true << true << "";
        // The outer quotes go and the blanks inside them stay, which is the way to keep a value
        // from being trimmed.
        QTest::newRow("quotes keep blanks") << base << "Software\\NRV\\Corvane"
                                            << "Quoted" << true << true << " two  blanks ";
        // Quotes also switch off the number form: the text comes back whole and not as 7.
        QTest::newRow("quoted dword text stays text") << base << "Software\\NRV\\Corvane"
                                                      << "Typed" << true << true << "dword:7";
        // 0x1F is 1 * 16 + 15, so the text read is "31" and not the spelling in the file.
        QTest::newRow("dword reads as its decimal text") << base << "Software\\NRV\\Corvane"
                                                         << "Hex" << true << true << "31";
        // The second header differs from the first in case only, so its lines join the same key.
        QTest::newRow("repeated section adds to the first")
            << base << "Software\\NRV\\Corvane"
            << "Later" << true << true << "added to the first section";
        // An empty name asks for the default value, which the file spells "@".
        QTest::newRow("default value") << base << "Software\\smarteam\\HomeDir"
                                       << "" << true << true << "D:\\SmarTeam";
        // The key is there and the value is not, so the two flags differ.
        QTest::newRow("missing value") << base << "Software\\NRV\\Corvane"
                                       << "ServerPath" << true << false << "";
        QTest::newRow("missing key") << base << "Software\\PowerTech"
                                     << "EXE" << false << false << "";
        // No section is called Software\NRV; it exists because a section lies below it, and it
        // holds no values.
        QTest::newRow("parent of a key exists") << base << "Software\\NRV"
                                                << "ClientPath" << true << false << "";
        // "Software\NR" begins the text of a section name but ends inside a component, so a plain
        // prefix comparison would wrongly find it.
        QTest::newRow("prefix of a name is not a parent") << base << "Software\\NR"
                                                          << "" << false << false << "";
        QTest::newRow("no default value") << base << "Software\\NRV\\Corvane"
                                          << "" << true << false << "";
        // The line stands before the first header, so it belongs to no key and must not slip into
        // A.
        QTest::newRow("value line before any section ignored") << QByteArray("ClientPath=x\n[A]\n") << "A"
                                                               << "ClientPath" << true << false << "";
        // A carriage return left on the line would end up in the value as "v\r" or spoil the
        // section name.
        QTest::newRow("CRLF line ends") << QByteArray("[A\\B]\r\nName=v\r\n") << "a\\b"
                                        << "name" << true << true << "v";
    }

    void lookups() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(bool, keyExists);
        QFETCH(bool, found);
        QFETCH(QString, value);
        const RegistryStore store = RegistryStore::openFile(write(content));
        QVERIFY(store.isReadable());
        QCOMPARE(store.keyExists(key), keyExists);
        // Starts as the opposite of the expected flag, so a readString that leaves it untouched
        // fails the comparison below.
        bool wasFound = !found;
        QCOMPARE(store.readString(key, name, &wasFound), value);
        QCOMPARE(wasFound, found);
    }

    void integers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("value");
        QTest::newRow("dword") << "Count" << true << qint64(42);
        // The file has "Port= 211" without the dword form; the trimmed text is converted to a
        // number.
        QTest::newRow("text holding a number") << "Port" << true << qint64(211);
        // The value exists, yet found is false: for integers the flag means that a number could be
        // read.
        QTest::newRow("text that is not a number gives the default") << "Name" << false << qint64(-1);
        QTest::newRow("missing gives the default") << "Nothing" << false << qint64(-1);
    }

    void integers() {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(qint64, value);
        const RegistryStore store = RegistryStore::openFile(
            write("[K]\nCount=dword:42\nPort= 211\nName=abc\nBig=dword:99999999999\n"));
        bool f = !found;
        // The default is -1, which no value in these rows has, so a fallback can't be mistaken for
        // a value read.
        QCOMPARE(store.readInteger(QStringLiteral("K"), name, -1, &f), value);
        QCOMPARE(f, found);
    }

    void missingFile() {
        // Not even the folder exists. Opening still gives a usable store that answers each lookup
        // below as missing.
        const RegistryStore store =
            RegistryStore::openFile(m_dir.filePath(QStringLiteral("nowhere/registry.ini")));
        QVERIFY(!store.isReadable());
        QVERIFY(store.errorText().contains(QStringLiteral("nowhere/registry.ini")));
        QVERIFY(!store.keyExists(QStringLiteral("Software\\NRV\\Corvane")));
        // Preset to true, so the call has to clear it.
        bool found = true;
        QCOMPARE(
            store.readString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath"), &found),
            QString());
        QVERIFY(!found);
    }

    void environmentNamesTheFile() {
        const QString file = write("[Software\\NRV\\Corvane]\nClientPath=/opt/erp\n");
        // The variable is read when the name is asked for, so it must be set before
        // defaultFileName and open.
        qputenv("CORVANE_REGISTRY", file.toLocal8Bit());
        QCOMPARE(RegistryStore::defaultFileName(), file);
        QCOMPARE(RegistryStore::open().readString(QStringLiteral("Software\\NRV\\Corvane"),
                                                  QStringLiteral("ClientPath")),
                 QStringLiteral("/opt/erp"));
        // With the variable gone the built-in name returns; clearing it also keeps it away from
        // the tests that follow.
        qunsetenv("CORVANE_REGISTRY");
        QCOMPARE(RegistryStore::defaultFileName(), QStringLiteral("/etc/corvane/registry.ini"));
    }

    void subKeysAndNames() {
        const RegistryStore store =
            RegistryStore::openFile(write("[Software\\NRV\\Corvane]\nA=1\nb=2\nB=3\n["
                                          "Software\\NRV\\Other\\Deep]\n[Software\\PowerTech]\n"));
        // Software\NRV occurs in two sections but is listed once, in the spelling of the file
        // although the query is in lower case.
        QCOMPARE(store.subKeyNames(QStringLiteral("software")), (QStringList{"NRV", "PowerTech"}));
        // Other has no section of its own and is known just through Other\Deep; the deeper name is
        // not listed.
        QCOMPARE(store.subKeyNames(QStringLiteral("Software\\NRV")), (QStringList{"Corvane", "Other"}));
        // "b" and "B" are one name, listed as it was first spelled.
        QCOMPARE(store.valueNames(QStringLiteral("Software\\NRV\\Corvane")), (QStringList{"A", "b"}));
    }

    // What the installer writes reads back the same, including texts that look like other forms.
    void writerRoundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "C:\\Corvane";
        // Written without quotes, the blanks would be trimmed on reading.
        QTest::newRow("blanks around") << "  padded  ";
        // Written without quotes, this would be read as the number form and come back as "12".
        QTest::newRow("looks like a dword") << "dword:12";
        // A leading quote normally opens a quoted value, so the writer has to mark this one as
        // part of the text.
        QTest::newRow("starts with a quote") << "\"quoted\" text";
        QTest::newRow("empty") << "";
        QTest::newRow("Chinese") << QString::fromUtf8("\xe9\xbc\x8e\xe6\x96\xb0");
    }

    void writerRoundTrip() {
        QFETCH(QString, value);
        // The folders sub/dir are not there at first, so save has to create them.
        const QString file = m_dir.filePath(QStringLiteral("sub/dir/written.ini"));
        // The writer builds on what the file already holds, so the file of the previous row must
        // go first.
        QFile::remove(file);
        RegistryStoreWriter w(file);
        w.writeString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath"), value);
        w.writeInteger(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("Count"), 7);
        w.writeString(QStringLiteral("Software\\smarteam\\HomeDir"), QString(), QStringLiteral("D:\\ST"));
        QString error;
        QVERIFY2(w.save(&error), qPrintable(error));
        const RegistryStore store = RegistryStore::openFile(file);
        bool found = false;
        QCOMPARE(
            store.readString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath"), &found),
            value);
        // Needed for the empty row: a missing value would also compare equal to "".
        QVERIFY(found);
        QCOMPARE(store.readInteger(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("Count")),
                 qint64(7));
        QCOMPARE(store.readString(QStringLiteral("Software\\smarteam\\HomeDir"), QString()),
                 QStringLiteral("D:\\ST"));
    }

    void writerEditsExistingFile() {
        const QString file =
            write("[Software\\NRV\\Corvane]\nClientPath=old\nProfileType=0\n[Software\\NRV\\Corvane\\Sub]\n"
                  "X=1\n[Keep]\nY=2\n");
        RegistryStoreWriter w(file);
        // The other case must hit the existing line. Were a second line added instead, the first
        // would win on reading and "old" would come back.
        w.writeString(QStringLiteral("software\\nrv\\corvane"), QStringLiteral("CLIENTPATH"),
                      QStringLiteral("new"));
        w.deleteValue(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ProfileType"));
        // Deleting the subkey must leave its parent, which the checks below look for.
        w.deleteKey(QStringLiteral("Software\\NRV\\Corvane\\Sub"));
        QVERIFY(w.save());
        const RegistryStore store = RegistryStore::openFile(file);
        QCOMPARE(store.readString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath")),
                 QStringLiteral("new"));
        QVERIFY(!store.valueExists(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ProfileType")));
        QVERIFY(!store.keyExists(QStringLiteral("Software\\NRV\\Corvane\\Sub")));
        QVERIFY(store.keyExists(QStringLiteral("Software\\NRV\\Corvane")));
        // A section that no edit touched has to survive the rewrite.
        QCOMPARE(store.readString(QStringLiteral("Keep"), QStringLiteral("Y")), QStringLiteral("2"));
    }

    void writerReportsFailure() {
        // A regular file stands where the path needs a folder, so the save can't succeed whatever
        // rights the user has.
        const QString blocker = write("a file, not a folder");
        RegistryStoreWriter w(blocker + QStringLiteral("/registry.ini"));
        w.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
        QString error;
        QVERIFY(!w.save(&error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRegistryStore)
#include "tst_registrystore.moc"
