/*
 * Checks how TCorvaneIniC turns the installation key of the registry store and the file
 * CorvaneC.ini into its public fields. The key gives the installation folder, the profile setting
 * and the user name decide which folder the ini file is read from, and the ini file supplies the
 * rest or leaves defaults. The constructor already loads, so the fixture and the environment
 * variables must be ready before the object is made. The tests then call LoadSettings again for
 * its result, which means that the checked values come from a repeated load.
 */
#include "InstallationFixture.h"

#include "runtime/CorvaneINI.h"

#include <QtTest>

using runtime::TCorvaneIniC;

namespace {

using Pairs = QList<QPair<QString, qint64>>;

// Turns the two-dimensional server list into pairs that can be compared at once. The first index
// picks the field, 0 for the host and 1 for the port, and the second picks the server. A value
// that is not an array, as after a failed load, gives an empty list instead of being indexed.
Pairs serverPairs(const platform::Variant& list) {
    Pairs out;
    if (!list.isArray())
        return out;
    // The bound functions number the dimensions from 1, so 2 is the server dimension although it
    // is the second index of at.
    for (int k = list.lowBound(2); k <= list.highBound(2); ++k)
        out.append({list.at(0, k).toText(), list.at(1, k).toInteger()});
    return out;
}

} // namespace

// Most tests here pair a table with a slot that builds one small ini section around the row, so a
// new case is usually just a new row.
class TestCorvaneIniC : public QObject {
    Q_OBJECT

private slots:
    // The rows cover three ways to fail: no installation key, a key without a usable ClientPath,
    // and an ini file whose server address is empty. The iniRead column tells whether loading got
    // as far as the ini file, which decides what the fields hold afterwards.
    void failures_data() {
        QTest::addColumn<bool>("writeStore");
        QTest::addColumn<QStringList>(
            "keyValues"); // name=value pairs of the installation key; "-" for no key
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<bool>("iniRead");
        QTest::newRow("no registry store") << false << QStringList() << QByteArray() << "E;000015" << false;
        QTest::newRow("store without the installation key")
            << true << QStringList{"-"} << QByteArray() << "E;000015" << false;
        // The load fails although ErrorCode stays empty, so a caller has to test the returned
        // value and not just the code.
        QTest::newRow("empty ClientPath")
            << true << QStringList{"ClientPath=", "ProfileType=0"} << QByteArray() << "" << false;
        // A ServerPath does not stand in for the missing ClientPath.
        QTest::newRow("only a ServerPath")
            << true << QStringList{"ServerPath=S:\\SRV"} << QByteArray() << "" << false;
        // A ComputerName that is present but empty is an error, whereas leaving the key out gives
        // the local host.
        QTest::newRow("empty server address")
            << true << QStringList{"ClientPath=C:\\ERP"}
            << QByteArray("[Client Components]\nLangType=CHT\n[Server Information]\nComputerName=\n"
                          "[WorkDLLPath]\na=PKG\n")
            << "E;000016" << true;
        // Trimming " ; " leaves ";", and dropping the closing separator leaves an empty text, so
        // this ends like the row above.
        QTest::newRow("only separators and blanks")
            << true << QStringList{"ClientPath=C:\\ERP"}
            << QByteArray("[Client Components]\nLangType=CHT\n[Server Information]\nComputerName= ; \n"
                          "[WorkDLLPath]\na=PKG\n")
            << "E;000016" << true;
    }

    void failures() {
        QFETCH(bool, writeStore);
        QFETCH(QStringList, keyValues);
        QFETCH(QByteArray, ini);
        QFETCH(QString, errorCode);
        QFETCH(bool, iniRead);
        InstallationFixture fx;
        if (writeStore) {
            // A value under another key makes the store exist without the installation key, which
            // differs from the row that writes no store.
            if (keyValues == QStringList{"-"}) {
                fx.setValue(QStringLiteral("Software\\Other"), QStringLiteral("X"), QStringLiteral("1"));
            } else {
                QList<QPair<QString, QString>> values;
                for (const QString& kv : keyValues)
                    values.append({kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1)});
                fx.setInstallationKey(values);
            }
        }
        if (!ini.isEmpty())
            fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"), ini);

        TCorvaneIniC c;
        // The constructor has already failed once on the same input; this call must fail in the
        // same way.
        QCOMPARE(c.LoadSettings(), false);
        QCOMPARE(c.ErrorCode, errorCode);
        // The three code pages are 950 in each row, whether or not the ini file was reached.
        QCOMPARE(c.UICodePage, QStringLiteral("950"));
        QCOMPARE(c.DBCodePage, QStringLiteral("950"));
        QCOMPARE(c.SystemCodePage, QStringLiteral("950"));
        // Code that uses the server list after a failed load must check isArray before asking for
        // bounds.
        QVERIFY(!c.ServerList.isArray());
        if (iniRead) {
            // Everything before the server list is read; the work folders stay as read.
            QCOMPARE(c.ClientPath, QStringLiteral("C:\\ERP\\"));
            QCOMPARE(c.IniFileName, QStringLiteral("C:\\ERP\\CorvaneC.ini"));
            QCOMPARE(c.LangType, QStringLiteral("CHT"));
            QCOMPARE(c.PDMCompany, QStringLiteral("SmartTerm"));
            // The entry is still the raw line of the ini file. After a successful load it would be
            // the folder C:\ERP\PKG\, so these entries are not usable as folders here.
            QCOMPARE(c.WorkDLLPath, QStringList{QStringLiteral("a=PKG")});
        } else {
            // The folder fields are empty here, even in the row where the key holds a ServerPath.
            QCOMPARE(c.ClientPath, QString());
            QCOMPARE(c.WorkPath, QString());
            QCOMPARE(c.IniFileName, QString());
            QCOMPARE(c.ProfileName, QStringLiteral("Default"));
            QCOMPARE(c.LangType, QString());
            QVERIFY(c.WorkDLLPath.isEmpty());
        }
    }

    // No ini file is written, and the load still succeeds: only the installation key is required,
    // and each ini value has a default.
    void missingFileGivesDefaults() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}, {"ProfileType", "0"}});
        TCorvaneIniC c;
        QVERIFY(c.LoadSettings());
        // The registry value already ends in a separator, and no second one is added.
        QCOMPARE(c.ClientPath, QStringLiteral("C:\\ERP\\"));
        QCOMPARE(c.WorkPath, QStringLiteral("C:\\ERP\\"));
        QCOMPARE(c.ProfileType, QStringLiteral("0"));
        QCOMPARE(c.ProfileName, QStringLiteral("Default"));
        QCOMPARE(c.UICodePage, QStringLiteral("950"));
        QCOMPARE(c.DBCodePage, QStringLiteral("950"));
        QCOMPARE(c.UIConversion, quint8(0));
        QCOMPARE(c.DBConversion, quint8(0));
        QCOMPARE(c.SupportCallBack, false);
        // The name tells where the file was looked for, not that it exists.
        QCOMPARE(c.IniFileName, QStringLiteral("C:\\ERP\\CorvaneC.ini"));
        QCOMPARE(serverPairs(c.ServerList), (Pairs{{"127.0.0.1", 211}}));
        QCOMPARE(c.ErrorCode, QString());
        // ENG is the default used when the ini file is consulted; after a load that fails before
        // that point, LangType is empty.
        QCOMPARE(c.LangType, QStringLiteral("ENG"));
        // Without any work folder entry, the list holds one default folder below ClientPath, so it
        // is not empty after a successful load.
        QCOMPARE(c.WorkDLLPath, QStringList{QStringLiteral("C:\\ERP\\C_PKG\\")});
        QCOMPARE(c.ProductVersion, QString());
        QCOMPARE(c.PDMInstallPath, QString());
        QCOMPARE(c.PDMCompany, QStringLiteral("SmartTerm"));
        QCOMPARE(c.PDMDataPath, QString());
    }

    // The values differ from the defaults, for example port 311 against 211 and code page 936
    // against 950, so a key that is not read shows up as a wrong result.
    void valuesAreRead() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "D:\\ERP"}});
        fx.writeFile(
            QStringLiteral("D:\\ERP\\CorvaneC.ini"),
            "[Client "
            "Components]\nLangType=CHS\nPDMCOMPANY=Other\nPDMInstallPath=X:\\PDM\nPDMDataPath=X:\\Data\n"
            "[ProductVersion]\nVersion=9.1\n[CodePage]\nUICodePage=936\nDBCodePage=936\n"
            "[Server Information]\nSupportCallBack=Y\nComputerName=app1\nServerPort=311\n");
        TCorvaneIniC c;
        QVERIFY(c.LoadSettings());
        QCOMPARE(c.ClientPath, QStringLiteral("D:\\ERP\\")); // the closing separator is added
        QCOMPARE(c.LangType, QStringLiteral("CHS"));
        QCOMPARE(c.ProductVersion, QStringLiteral("9.1"));
        QCOMPARE(c.UICodePage, QStringLiteral("936"));
        QCOMPARE(c.DBCodePage, QStringLiteral("936"));
        QCOMPARE(c.SupportCallBack, true);
        QCOMPARE(serverPairs(c.ServerList), (Pairs{{"app1", 311}}));
        QCOMPARE(c.PDMCompany, QStringLiteral("Other"));
        QCOMPARE(c.PDMInstallPath, QStringLiteral("X:\\PDM"));
        // The data path from the file survives because an install path is given too; without one,
        // the lookup in the registry could replace it, as the pdmPaths rows show.
        QCOMPARE(c.PDMDataPath, QStringLiteral("X:\\Data"));
    }

    void nativeClientPath() {
        // An installation folder written as a path of this file system works as well.
        InstallationFixture fx;
        // The blank in the folder name checks that the path is used whole.
        const QString folder = fx.dir.filePath(QStringLiteral("native erp"));
        fx.setInstallationKey({{"ClientPath", folder}});
        fx.writeFile(folder + QStringLiteral("/CorvaneC.ini"), "[Client Components]\nLangType=NAT\n");
        TCorvaneIniC c;
        QVERIFY(c.LoadSettings());
        QCOMPARE(c.LangType, QStringLiteral("NAT"));
        // The default folder is joined with forward slashes here, so the result can be used
        // directly on this file system.
        QCOMPARE(c.nativeWorkDLLPath(), QStringList{folder + QStringLiteral("/C_PKG/")});
    }

    // A profile moves the work folder only when its ini file exists, while the profile name
    // follows the user as soon as profiles are on. The two results therefore have to be checked
    // separately.
    void profiles_data() {
        QTest::addColumn<QString>("profileType");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("profileFile");
        QTest::addColumn<QString>("workPath");
        QTest::addColumn<QString>("profileName");
        QTest::addColumn<QString>("langType"); // tells which file was read
        // The profile file exists here and must be ignored, which SHARED as the language proves.
        QTest::newRow("off") << "0" << QByteArray("amy") << true << "C:\\ERP\\"
                             << "Default"
                             << "SHARED";
        QTest::newRow("empty is off") << "" << QByteArray("amy") << true << "C:\\ERP\\"
                                      << "Default"
                                      << "SHARED";
        QTest::newRow("on with a profile file")
            << "1" << QByteArray("amy") << true << "C:\\ERP\\Profile\\amy\\"
            << "amy"
            << "PROFILE";
        // The name is already the user's, but the folder and the file remain the shared ones.
        QTest::newRow("on without a profile file") << "1" << QByteArray("amy") << false << "C:\\ERP\\"
                                                   << "amy"
                                                   << "SHARED";
        // Only "0" and the empty text switch profiles off in these rows; the value is not read as
        // a yes or no word.
        QTest::newRow("any other value is on")
            << "yes" << QByteArray("amy") << true << "C:\\ERP\\Profile\\amy\\"
            << "amy"
            << "PROFILE";
        // The name has 34 characters, three times ten letters plus "-amy", so cutting it to 32
        // leaves "-a" at the end.
        QTest::newRow("long user names are cut to 32")
            << "1" << QByteArray("abcdefghijabcdefghijabcdefghij-amy") << false << "C:\\ERP\\"
            << "abcdefghijabcdefghijabcdefghij-a"
            << "SHARED";
    }

    void profiles() {
        QFETCH(QString, profileType);
        QFETCH(QByteArray, user);
        QFETCH(bool, profileFile);
        QFETCH(QString, workPath);
        QFETCH(QString, profileName);
        QFETCH(QString, langType);
        InstallationFixture fx;
        // The user name has to be in the environment before the object is made, since the
        // constructor already loads.
        qputenv("CORVANE_USER", user);
        fx.setInstallationKey({{"ClientPath", "C:\\ERP"}, {"ProfileType", profileType}});
        fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"), "[Client Components]\nLangType=SHARED\n");
        // The folder name is fixed, so a row that asks for a profile file must use amy as its
        // user.
        if (profileFile)
            fx.writeFile(QStringLiteral("C:\\ERP\\Profile\\amy\\CorvaneC.ini"),
                         "[Client Components]\nLangType=PROFILE\n");
        TCorvaneIniC c;
        QVERIFY(c.LoadSettings());
        QCOMPARE(c.ProfileType, profileType);
        QCOMPARE(c.WorkPath, workPath);
        QCOMPARE(c.ProfileName, profileName);
        // The expected name is built from the work folder, so the two must change together when a
        // profile applies.
        QCOMPARE(c.IniFileName, workPath + QStringLiteral("CorvaneC.ini"));
        QCOMPARE(c.LangType, langType);
    }

    // The whole ComputerName value is trimmed, one closing semicolon is dropped and the rest is
    // split. One port applies to all hosts, and a port that is not a number from 1 to 65535 is
    // replaced by 211 without an error.
    void serverList_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<Pairs>("expected");
        QTest::newRow("two with a closing separator, default port")
            << QByteArray("ComputerName=srv1;srv2;\n") << Pairs{{"srv1", 211}, {"srv2", 211}};
        // "srv1;;" loses one semicolon and becomes "srv1;", which splits into srv1 and an empty
        // host.
        QTest::newRow("only one closing separator is dropped")
            << QByteArray("ComputerName=srv1;;\n") << Pairs{{"srv1", 211}, {"", 211}};
        QTest::newRow("no key: the local host")
            << QByteArray("ServerPort=300\n") << Pairs{{"127.0.0.1", 300}};
        // "  a ; b  " becomes "a ; b" and is then split, so the blanks next to the semicolon stay
        // in the hosts.
        QTest::newRow("trimmed as a whole, not entry by entry")
            << QByteArray("ComputerName=  a ; b  \nServerPort=300\n") << Pairs{{"a ", 300}, {" b", 300}};
        QTest::newRow("empty entry in the middle")
            << QByteArray("ComputerName=a;;b\n") << Pairs{{"a", 211}, {"", 211}, {"b", 211}};
        QTest::newRow("port that is not a number")
            << QByteArray("ComputerName=10.0.0.5\nServerPort=abc\n") << Pairs{{"10.0.0.5", 211}};
        // The number does not fit into 32 bits, so it must be refused and not cut down to some
        // other port.
        QTest::newRow("port beyond 32 bits")
            << QByteArray("ComputerName=10.0.0.5\nServerPort=99999999999\n") << Pairs{{"10.0.0.5", 211}};
        // 65536 is one above the highest port and would become 0 if it were cut to 16 bits.
        QTest::newRow("port beyond 16 bits")
            << QByteArray("ComputerName=10.0.0.5\nServerPort=65536\n") << Pairs{{"10.0.0.5", 211}};
        QTest::newRow("port 0") << QByteArray("ComputerName=10.0.0.5\nServerPort=0\n")
                                << Pairs{{"10.0.0.5", 211}};
        QTest::newRow("negative port")
            << QByteArray("ComputerName=10.0.0.5\nServerPort=-5\n") << Pairs{{"10.0.0.5", 211}};
        // The upper limit itself is accepted, which together with the 65536 row fixes the exact
        // boundary.
        QTest::newRow("highest port")
            << QByteArray("ComputerName=10.0.0.5\nServerPort=65535\n") << Pairs{{"10.0.0.5", 65535}};
    }

    void serverList() {
        QFETCH(QByteArray, section);
        QFETCH(Pairs, expected);
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}});
        fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"), "[Server Information]\n" + section);
        TCorvaneIniC c;
        QVERIFY(c.LoadSettings());
        QCOMPARE(c.ServerList.dimensions(), 2);
        QCOMPARE(c.ServerList.bounds(1), (platform::ArrayBounds{0, 1}));
        // Both dimensions start at 0, so two servers give the bounds 0 to 1. The expected list
        // must not be empty, because the checks below read the first server.
        QCOMPARE(c.ServerList.bounds(2), (platform::ArrayBounds{0, int(expected.size()) - 1}));
        // serverPairs reads through toText and toInteger, so the stored types are checked here
        // directly.
        QVERIFY(c.ServerList.at(0, 0).isText());
        QCOMPARE(c.ServerList.at(1, 0).type(), platform::Variant::Type::Integer);
        QCOMPARE(serverPairs(c.ServerList), expected);
    }

    // The accepted words are tried in different letter cases. Other values, including other
    // numbers, count as false and do not make the load fail.
    void supportCallBack_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("SupportCallBack=1") << true;
        QTest::newRow("Y") << QByteArray("SupportCallBack=Y") << true;
        QTest::newRow("yes in lower case") << QByteArray("SupportCallBack=yes") << true;
        QTest::newRow("True") << QByteArray("SupportCallBack=True") << true;
        // The quotes keep the leading blank in the value, so it no longer counts as yes.
        QTest::newRow("quoted with a leading blank") << QByteArray("SupportCallBack=\" yes\"") << false;
        QTest::newRow("0") << QByteArray("SupportCallBack=0") << false;
        QTest::newRow("no") << QByteArray("SupportCallBack=no") << false;
        // Being a number other than 0 is not enough; of the digits tried here, just 1 means true.
        QTest::newRow("2") << QByteArray("SupportCallBack=2") << false;
        // The unrelated line keeps the section from being empty, so it is the missing key that
        // gives false.
        QTest::newRow("absent") << QByteArray("Other=1") << false;
    }

    void supportCallBack() {
        QFETCH(QByteArray, line);
        QFETCH(bool, expected);
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}});
        fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"), "[Server Information]\n" + line + "\n");
        TCorvaneIniC c;
        QVERIFY(c.LoadSettings());
        QCOMPARE(c.SupportCallBack, expected);
    }

    // In these rows UIConversion is 1 when the interface page is not the text 950, 3 when it is
    // 950 on a 936 system, and 0 otherwise. DBConversion ignores the system page: it is 1 for a
    // 936 interface with 950 data, 2 for the reverse, and 0 for the other pairs.
    void conversions_data() {
        QTest::addColumn<QByteArray>("ui");
        QTest::addColumn<QByteArray>("db");
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<int>("uiConversion");
        QTest::addColumn<int>("dbConversion");
        QTest::newRow("GB interface, Big5 data")
            << QByteArray("936") << QByteArray("950") << QByteArray("950") << 1 << 1;
        QTest::newRow("Big5 everywhere on a GB system")
            << QByteArray("950") << QByteArray("950") << QByteArray("936") << 3 << 0;
        QTest::newRow("Big5 interface, GB data")
            << QByteArray("950") << QByteArray("936") << QByteArray("950") << 0 << 2;
        // Both kinds apply at once: the system page gives 3 for the interface, and the differing
        // data page gives 2.
        QTest::newRow("Big5 interface, GB data, GB system")
            << QByteArray("950") << QByteArray("936") << QByteArray("936") << 3 << 2;
        QTest::newRow("GB everywhere")
            << QByteArray("936") << QByteArray("936") << QByteArray("936") << 1 << 0;
        // As a number 0950 would equal 950 and give 0. As text it differs, so the interface kind
        // is 1, while the data kind stays 0 because the interface is not 936 either.
        QTest::newRow("compared as text")
            << QByteArray("0950") << QByteArray("950") << QByteArray("950") << 1 << 0;
        QTest::newRow("defaults on a UTF-8 system")
            << QByteArray() << QByteArray() << QByteArray("65001") << 0 << 0;
    }

    void conversions() {
        QFETCH(QByteArray, ui);
        QFETCH(QByteArray, db);
        QFETCH(QByteArray, system);
        QFETCH(int, uiConversion);
        QFETCH(int, dbConversion);
        InstallationFixture fx;
        qputenv("CORVANE_CODEPAGE", system);
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}});
        QByteArray ini = "[CodePage]\n";
        // An empty column leaves the key out instead of writing an empty value, so the row tests
        // the default page.
        if (!ui.isEmpty())
            ini += "UICodePage=" + ui + "\n";
        if (!db.isEmpty())
            ini += "DBCodePage=" + db + "\n";
        fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"), ini);
        TCorvaneIniC c;
        QVERIFY(c.LoadSettings());
        QCOMPARE(c.SystemCodePage, QString::fromLatin1(system));
        // The fields are quint8 and the columns int; QCOMPARE needs the same type on both sides.
        QCOMPARE(int(c.UIConversion), uiConversion);
        QCOMPARE(int(c.DBConversion), dbConversion);
    }

    // An entry is resolved against ClientPath unless it names a drive or a network share, and each
    // result ends in exactly one separator. The names left of the equals sign do not appear in the
    // result.
    void workDLLPath_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("native"); // below the temporary folder; "" when not checked
        // One leading backslash still means a folder below ClientPath, so \PKG2 becomes
        // C:\ERP\PKG2\, while two leading backslashes mark a share and are kept.
        QTest::newRow("the four forms")
            << QByteArray("a=PKG\nb=\\PKG2\nc=E:\\X\nd=\\\\srv\\share\\Y\n")
            << QStringList{"C:\\ERP\\PKG\\", "C:\\ERP\\PKG2\\", "E:\\X\\", "\\\\srv\\share\\Y\\"}
            << QStringList{"drive-C/ERP/PKG/", "drive-C/ERP/PKG2/", "drive-E/X/", ""};
        QTest::newRow("empty section")
            << QByteArray("") << QStringList{"C:\\ERP\\C_PKG\\"} << QStringList{"drive-C/ERP/C_PKG/"};
        // The third entry is named A, which matches a without regard to case, so its value is
        // looked up as PKG and Other is never used. The list still has three entries, because
        // repeated names are not merged.
        QTest::newRow("repeated name takes the first value")
            << QByteArray("a=PKG\nb=X\nA=Other\n")
            << QStringList{"C:\\ERP\\PKG\\", "C:\\ERP\\X\\", "C:\\ERP\\PKG\\"} << QStringList{"", "", ""};
        QTest::newRow("closing separator not doubled")
            << QByteArray("a=PKG\\\n") << QStringList{"C:\\ERP\\PKG\\"} << QStringList{"drive-C/ERP/PKG/"};
        // Nothing is appended to ClientPath, which differs from an empty section, where the
        // default folder is used.
        QTest::newRow("empty value is the installation folder")
            << QByteArray("a=\n") << QStringList{"C:\\ERP\\"} << QStringList{"drive-C/ERP/"};
    }

    void workDLLPath() {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, native);
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}});
        // The section that follows checks that reading stops at the next header; z=1 must not turn
        // up as a work folder.
        fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"), "[WorkDLLPath]\n" + section + "[Other]\nz=1\n");
        TCorvaneIniC c;
        QVERIFY(c.LoadSettings());
        QCOMPARE(c.WorkDLLPath, expected);
        // The mapped list runs parallel to WorkDLLPath, and the loop indexes it by the native
        // column. That column must therefore not be longer than the expected list.
        const QStringList mapped = c.nativeWorkDLLPath();
        for (int i = 0; i < native.size(); ++i) {
            if (!native[i].isEmpty())
                QCOMPARE(mapped[i], fx.dir.filePath(native[i]));
        }
    }

    // The registry is consulted only when the file gives no install path. Which keys are tried
    // depends on the company named in the file, and the two branches treat a data path from the
    // file differently.
    void pdmPaths_data() {
        QTest::addColumn<QByteArray>("client");    // lines of [Client Components]
        QTest::addColumn<QStringList>("registry"); // "pt": PowerTech key; "st1", "st2": the SmarTeam keys
        QTest::addColumn<QString>("installPath");
        QTest::addColumn<QString>("dataPath");
        QTest::newRow("PowerTech") << QByteArray("PDMCOMPANY=PowerTech\n") << QStringList{"pt"} << "P:\\PT"
                                   << "P:\\Flow";
        // The company is matched without regard to case. The data path from the file is kept,
        // although the registry has one too.
        QTest::newRow("PowerTech in any case keeps a data path")
            << QByteArray("PDMCOMPANY=powertech\nPDMDataPath=D:\\Mine\n") << QStringList{"pt"} << "P:\\PT"
            << "D:\\Mine";
        // The other company's key is present but not used instead, so the install path stays empty
        // and the load still succeeds.
        QTest::newRow("PowerTech without its key")
            << QByteArray("PDMCOMPANY=PowerTech\nPDMDataPath=D:\\Mine\n") << QStringList{"st1"} << ""
            << "D:\\Mine";
        // Without a company in the file the default one applies. It has one folder in the
        // registry, which becomes both the install path and the data path.
        QTest::newRow("SmarTeam first choice") << QByteArray() << QStringList{"st1", "st2"} << "S:\\ST1"
                                               << "S:\\ST1";
        // The second key is tried only after the first one gives nothing.
        QTest::newRow("SmarTeam second choice") << QByteArray() << QStringList{"st2"} << "S:\\ST2"
                                                << "S:\\ST2";
        // The data path is set to the folder that was looked up, even when none was found, so
        // D:\Mine is lost. The other branch would have kept it.
        QTest::newRow("SmarTeam branch overwrites the data path")
            << QByteArray("PDMDataPath=D:\\Mine\n") << QStringList{} << ""
            << "";
        // The registry values are there but are not read, so the data path stays empty as well.
        QTest::newRow("install path in the file: no registry")
            << QByteArray("PDMInstallPath=I:\\Own\n") << QStringList{"st1", "pt"} << "I:\\Own"
            << "";
    }

    void pdmPaths() {
        QFETCH(QByteArray, client);
        QFETCH(QStringList, registry);
        QFETCH(QString, installPath);
        QFETCH(QString, dataPath);
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}});
        if (registry.contains(QLatin1String("pt"))) {
            fx.setValue(QStringLiteral("Software\\PowerTech"), QStringLiteral("EXE"),
                        QStringLiteral("P:\\PT"));
            fx.setValue(QStringLiteral("Software\\PowerTech"), QStringLiteral("ERPINTERFLOW"),
                        QStringLiteral("P:\\Flow"));
        }
        if (registry.contains(QLatin1String("st1")))
            fx.setValue(QStringLiteral("Software\\smarteam\\HomeDir"), QString(), QStringLiteral("S:\\ST1"));
        if (registry.contains(QLatin1String("st2")))
            fx.setValue(QStringLiteral("Software\\smarteam solutions\\smarteam\\HomeDir"), QString(),
                        QStringLiteral("S:\\ST2"));
        fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"), "[Client Components]\n" + client);
        TCorvaneIniC c;
        QVERIFY(c.LoadSettings());
        QCOMPARE(c.PDMInstallPath, installPath);
        QCOMPARE(c.PDMDataPath, dataPath);
    }

    // Loads one object three times, in the constructor and by two calls, to show what a repeated
    // load replaces and what it leaves alone.
    void loadingAgain() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP\\"}});
        fx.writeFile(
            QStringLiteral("C:\\ERP\\CorvaneC.ini"),
            "[CodePage]\nUICodePage=936\n[WorkDLLPath]\na=A\nb=B\n[Server Information]\nComputerName=x;y\n");
        TCorvaneIniC c;
        QCOMPARE(c.WorkDLLPath.size(), 2); // the constructor loaded already
        QVERIFY(c.LoadSettings());
        // The list is rebuilt and not extended; appending would give four entries here.
        QCOMPARE(c.WorkDLLPath.size(), 2);
        // Two servers give the bounds 0 to 1, so a second load must not lengthen the server list
        // either.
        QCOMPARE(c.ServerList.highBound(2), 1);
        QCOMPARE(c.UIConversion, quint8(1));

        // The key goes away: everything is reset but the conversion kinds, which only a read sets.
        fx.removeKey(QStringLiteral("Software\\NRV\\Corvane"));
        QVERIFY(!c.LoadSettings());
        QCOMPARE(c.ErrorCode, QStringLiteral("E;000015"));
        QCOMPARE(c.UICodePage, QStringLiteral("950"));
        // UICodePage is back at 950 while this value still belongs to 936, so the two need not
        // match after a failed load. A caller should use the conversion kinds only when
        // LoadSettings returned true.
        QCOMPARE(c.UIConversion, quint8(1));
        QVERIFY(c.WorkDLLPath.isEmpty());
        QVERIFY(!c.ServerList.isArray());
    }
};

// The tests need no window system, so the main function without a user interface is enough.
QTEST_GUILESS_MAIN(TestCorvaneIniC)
#include "tst_corvaneinic.moc"
