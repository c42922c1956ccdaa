/*
 * Runs the config subcommand against a prepared installation and checks its exit code, printed
 * report and error text. The tests set up the registry store and, where needed, an ini file before
 * the run, because the command reads both while it runs. A successful report is split into names
 * and values, so that the printed order and the values can be checked apart. Failing cases come
 * from a table of inputs and expected message parts, and one test counts file opens through
 * inotify, which ties this code to Linux.
 */
#include "CorvaneRun.h"
#include "InstallationFixture.h"

#include <QtTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Run = CorvaneRun;

// The subcommand name is put in front here, so tests pass only options: an empty list asks for the
// client report, --server for the server one.
Run corvane(const QStringList& args) {
    return runCorvane(QStringList{"config"} + args);
}

// name -> value of "name = value" lines, and the names in printed order.
QStringList names(const QString& out, QHash<QString, QString>* values) {
    QStringList order;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The first " = " separates, so a value may contain the same text again. An empty value
        // still needs its trailing blank to be recognised, and a line without the separator is
        // skipped.
        const qsizetype eq = line.indexOf(QStringLiteral(" = "));
        if (eq < 0)
            continue;
        order.append(line.left(eq));
        // A name printed twice appears twice in the order, while the hash keeps the later value.
        values->insert(line.left(eq), line.mid(eq + 3));
    }
    return order;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same base name. Each test makes its own fixture, so no case builds on the settings of
// another.
class TestConfigCommand : public QObject {
    Q_OBJECT

private slots:
    void client() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP"}, {"ProfileType", "0"}});
        // The values are chosen to need work: a closing semicolon to drop, one port shared by two
        // servers, a word to turn into a boolean, and one relative and one absolute work folder.
        fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"),
                     "[Client Components]\nLangType=CHT\n[Server Information]\nComputerName=srv1;srv2;\n"
                     "ServerPort=300\nSupportCallBack=yes\n[WorkDLLPath]\na=PKG\nb=E:\\X\n");
        const Run r = corvane({});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QHash<QString, QString> v;
        // Comparing the whole list makes an added, missing or moved name fail, which the lookups
        // by name below would not notice.
        QCOMPARE(
            names(r.out, &v),
            (QStringList{"ClientPath", "WorkPath", "ProfileType", "ProfileName", "UICodePage", "DBCodePage",
                         "SystemCodePage", "UIConversion", "DBConversion", "SupportCallBack", "IniFileName",
                         "ServerList", "ErrorCode", "LangType", "WorkDLLPath", "ProductVersion",
                         "PDMInstallPath", "PDMCompany", "PDMDataPath"}));
        QCOMPARE(v["ClientPath"], QStringLiteral("C:\\ERP\\"));
        QCOMPARE(v["ProfileName"], QStringLiteral("Default"));
        QCOMPARE(v["SystemCodePage"], QStringLiteral("950"));
        QCOMPARE(v["SupportCallBack"], QStringLiteral("true"));
        QCOMPARE(v["IniFileName"], QStringLiteral("C:\\ERP\\CorvaneC.ini"));
        QCOMPARE(v["ServerList"], QStringLiteral("srv1:300, srv2:300"));
        // Looking up a missing name would also give an empty string; the name list above already
        // proves that the line was printed.
        QCOMPARE(v["ErrorCode"], QString());
        QCOMPARE(v["LangType"], QStringLiteral("CHT"));
        // PKG is placed below ClientPath, E:\X is kept, and both gain a closing separator.
        QCOMPARE(v["WorkDLLPath"], QStringLiteral("C:\\ERP\\PKG\\; E:\\X\\"));
    }

    void server() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ServerPath", "S:\\SRV"}});
        // "pw" scrambled: 'p' = 0x70 rotated right by 1 is 0x38, 'w' = 0x77 rotated right by 2 is 0xDD.
        fx.writeFile(QStringLiteral("S:\\SRV\\CorvaneS.ini"),
                     "[DBE Setting]\nMainUserName=erp\nXXXXXX=38DD\nMainServerName=db1\nMainDBName=ERP\n"
                     "TempPassword=tempsecret\nEctPassword=ectsecret\nMainDBType=DB2\n");
        const Run r = corvane({QStringLiteral("--server")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QHash<QString, QString> v;
        const QStringList order = names(r.out, &v);
        QCOMPARE(order.first(), QStringLiteral("ServerPath"));
        // Taking everything from ErrorCode to the end also catches an extra name printed after
        // DBKind.
        QCOMPARE(order.mid(order.indexOf(QStringLiteral("ErrorCode"))),
                 (QStringList{"ErrorCode", "WorkDLLPath", "MainConnectionString", "TempConnectionString",
                              "TempDBKind", "ProductVersion", "DBKind"}));
        // A missing IniFileName would give 0 on the left, which cannot match because position 0 is
        // already known to be ServerPath.
        QCOMPARE(order.indexOf(QStringLiteral("IniFileName")) + 1,
                 order.indexOf(QStringLiteral("DBSettings[0,0]")));
        QCOMPARE(v["DBSettings[0,1]"], QStringLiteral("erp"));
        for (const char* cell : {"DBSettings[0,2]", "DBSettings[1,2]", "DBSettings[3,2]"})
            QCOMPARE(v[QLatin1String(cell)], QStringLiteral("***"));
        QCOMPARE(v["DBSettings[0,6]"], QStringLiteral("1"));
        QVERIFY(!v.contains(QStringLiteral("DBSettings[4,1]"))); // unassigned cells are not listed
        QCOMPARE(
            v["MainConnectionString"],
            QStringLiteral(
                "Provider=SQLOLEDB.1;Persist Security Info=True;Data Source=db1;User ID=erp;Password=***;"
                "Initial Catalog=ERP;Application Name=NRVServer;Auto Translate=False"));
        // The semicolons on both sides show that the mask is the whole password field and not part
        // of a longer value.
        QVERIFY(v["TempConnectionString"].contains(QLatin1String(";Password=***;")));
        QCOMPARE(v["DBKind"], QStringLiteral("2"));
        // The two-letter main password is searched for as a connection string field, since two
        // letters alone could occur in other words. Its own cell is covered by the mask check
        // above.
        for (const char* secret : {"=pw;", "tempsecret", "ectsecret"}) {
            QVERIFY(!r.out.contains(QLatin1String(secret)));
            QVERIFY(!r.err.contains(QLatin1String(secret)));
        }
    }

    // The message column lists parts that must all occur in the error text, so the wording between
    // them may change. Exit code 1 stands for a configuration that cannot be used, 2 for a wrong
    // command line.
    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("key"); // name=value pairs; empty: no installation key
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("message");
        QTest::newRow("no installation key")
            << QStringList() << QStringList() << QByteArray() << 1
            << QStringList{"E;000015", "Software\\NRV\\Corvane", "corvane install DIR", "CORVANE_REGISTRY"};
        QTest::newRow("empty client path") << QStringList() << QStringList{"ClientPath="} << QByteArray() << 1
                                           << QStringList{"ClientPath", "empty"};
        // Dropping the one closing separator from ";" leaves nothing, which is an error and not a
        // reason to use a default host.
        QTest::newRow("no server address") << QStringList() << QStringList{"ClientPath=C:\\ERP"}
                                           << QByteArray("[Server Information]\nComputerName=;\n") << 1
                                           << QStringList{"E;000016", "C:\\ERP\\CorvaneC.ini"};
        QTest::newRow("server without a key")
            << QStringList{"--server"} << QStringList() << QByteArray() << 1 << QStringList{"E;000015"};
        // The key exists but has no ServerPath, and the absent value is reported as empty.
        QTest::newRow("empty server path") << QStringList{"--server"} << QStringList{"ClientPath=C:\\ERP"}
                                           << QByteArray() << 1 << QStringList{"ServerPath", "empty"};
        // The header line adds 20 bytes to exactly 4 MB of semicolons, so the file is just over
        // the limit.
        QTest::newRow("configuration file too large")
            << QStringList() << QStringList{"ClientPath=C:\\ERP"}
            << QByteArray("[Client Components]\n") + QByteArray(4 * 1024 * 1024, ';') << 1
            << QStringList{"E;000015", "CorvaneC.ini", "it is larger than 4 MB"};
        // The installation key is present here, so the missing key cannot be what makes the run
        // fail.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << QStringList{"ClientPath=C:\\ERP"}
                                        << QByteArray() << 2 << QStringList{"usage"};
    }

    // A registry store that is not a regular file is refused at once; a FIFO would block a reader.
    void registryStoreThatIsNoFile() {
        InstallationFixture fx;
        // mkfifo fails when the path already exists, so no registry value may be written to this
        // fixture first.
        QVERIFY(::mkfifo(QFile::encodeName(fx.registryFile).constData(), 0600) == 0);
        const Run r = corvane({});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QStringLiteral("E;000015")), qPrintable(r.err));
        QVERIFY2(r.err.contains(fx.registryFile + QStringLiteral("\": it is not a regular file")),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("corvane install DIR")), qPrintable(r.err));
    }

    // One command reads the registry store and the configuration file once each.
    void readsEachFileOnce_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("iniFile");
        QTest::newRow("client") << QStringList() << "C:\\ERP\\CorvaneC.ini";
        QTest::newRow("server") << QStringList{"--server"} << "C:\\ERP\\CorvaneS.ini";
    }

    void readsEachFileOnce() {
        QFETCH(QStringList, args);
        QFETCH(QString, iniFile);
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP"}, {"ServerPath", "C:\\ERP"}});
        // The company named here makes the client look up a second registry key, so opening the
        // store once per lookup would show up in the count.
        fx.writeFile(iniFile, "[Client Components]\nPDMCOMPANY=PowerTech\n");
        fx.setValue(QStringLiteral("Software\\PowerTech"), QStringLiteral("EXE"), QStringLiteral("P:\\PDM"));
        // Without IN_NONBLOCK the read loop below would wait forever once the queue is empty; with
        // it, read returns -1 and the loop ends.
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        QVERIFY(watch >= 0);
        // The watches come after the last fixture write, otherwise the opens made by the fixture
        // itself would be counted.
        const int store = ::inotify_add_watch(watch, QFile::encodeName(fx.registryFile).constData(), IN_OPEN);
        const int ini =
            ::inotify_add_watch(watch, QFile::encodeName(platform::nativePath(iniFile)).constData(), IN_OPEN);
        QVERIFY(store >= 0 && ini >= 0);
        const Run r = corvane(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QHash<int, int> opens;
        // The events are read in place, so the buffer needs their alignment; 4096 bytes also leave
        // room for an event with the longest file name.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                ++opens[event->wd];
                // An event is a fixed header followed by len bytes of name, so both parts have to
                // be skipped to reach the next one.
                p += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        // value gives 0 for a watch without events, so a file that is never opened fails as well.
        QCOMPARE(opens.value(store), 1);
        QCOMPARE(opens.value(ini), 1);
    }

    void failures() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, key);
        QFETCH(QByteArray, ini);
        QFETCH(int, exitCode);
        QFETCH(QStringList, message);
        InstallationFixture fx;
        // Another key is written so that the store exists but lacks the installation key; the
        // ClientPath found there must not be picked up.
        if (key.isEmpty()) {
            fx.setValue(QStringLiteral("Software\\Other"), QStringLiteral("ClientPath"),
                        QStringLiteral("C:\\ERP"));
        } else {
            QList<QPair<QString, QString>> values;
            // The split is at the first equals sign, so "ClientPath=" gives an empty value and a
            // value may itself contain the sign.
            for (const QString& kv : key)
                values.append({kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1)});
            fx.setInstallationKey(values);
        }
        if (!ini.isEmpty())
            fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"), ini);
        const Run r = corvane(args);
        QCOMPARE(r.exitCode, exitCode);
        // A failed run must not leave a partial report on standard output.
        QCOMPARE(r.out, QString());
        for (const QString& part : message)
            QVERIFY2(r.err.contains(part), qPrintable(r.err));
    }
};

// The generated main needs no display. The moc file is included after it because the class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestConfigCommand)
#include "tst_configcommand.moc"
