/*
 * Checks that an installation key plus an INI file end up in the right fields, table cells and
 * connection strings. The loading tests first fill an InstallationFixture with the key and, where
 * needed, the INI text, and after that create a TCorvaneIniS and call LoadSettings, because the
 * load has to find what the fixture prepared. Two helpers build data without using the code under
 * test: scramble makes stored passwords, and connection spells out the expected connection text.
 * The password decoder and the password-cell check are called directly, with no fixture.
 */
#include "InstallationFixture.h"

#include "runtime/CorvaneINI.h"

#include <QtTest>

using platform::Variant;
using runtime::TCorvaneIniS;

namespace {

// The scrambling the installer applies: each byte rotated right by its 1-based position mod 8,
// written as two hex digits.
QString scramble(const QByteArray& plain) {
    QString out;
    for (int i = 1; i <= plain.size(); ++i) {
        const quint8 b = quint8(plain[i - 1]);
        // s is 0 at positions 8, 16 and so on, and those bytes go out unrotated.
        const int s = i % 8;
        // The shifts work on a promoted int, so the left one runs past bit 7 and the cast drops
        // the excess. For 's' (0x73) at position 1: 0x73 >> 1 is 0x39, 0x73 << 7 is 0x3980,
        // together 0x39B9, cut to 0xB9.
        const quint8 r = s == 0 ? b : quint8((b >> s) | (b << (8 - s)));
        // The '0' fill keeps two digits for a small byte, 0x05 giving "05"; with one digit, the
        // pairs after it would be read out of step.
        out += QStringLiteral("%1").arg(r, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// Spells out the whole text, so a change in property order or in the fixed parts fails the tests
// that compare against it. An empty argument leaves its property in place without a value, as in
// "Data Source=;".
QString connection(const QString& server, const QString& user, const QString& password,
                   const QString& catalog) {
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;Data Source=") + server +
           QStringLiteral(";User ID=") + user + QStringLiteral(";Password=") + password +
           QStringLiteral(";Initial Catalog=") + catalog +
           QStringLiteral(";Application Name=NRVServer;Auto Translate=False");
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so the
// two names must change together.
class TestCorvaneIniS : public QObject {
    Q_OBJECT

private slots:
    // Both rows end without a usable ServerPath, but only the missing key sets an error code. An
    // empty ErrorCode therefore does not mean that loading worked; the return value of
    // LoadSettings decides.
    void failures_data() {
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QString>("clientPath");
        QTest::addColumn<QString>("serverPath");
        QTest::addColumn<QString>("errorCode");
        QTest::newRow("no installation key") << false << ""
                                             << ""
                                             << "E;000015";
        QTest::newRow("empty ServerPath") << true << "C:\\ERP"
                                          << ""
                                          << "";
    }

    void failures() {
        QFETCH(bool, withKey);
        QFETCH(QString, clientPath);
        QFETCH(QString, serverPath);
        QFETCH(QString, errorCode);
        InstallationFixture fx;
        if (withKey)
            fx.setInstallationKey({{"ClientPath", clientPath}, {"ServerPath", serverPath}});
        // The INI file exists in both rows, so the failure cannot be blamed on a missing file. In
        // the second row it lies in the very directory ClientPath names, which shows that
        // ClientPath does not stand in for an empty ServerPath.
        fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneS.ini"), "[DBE Setting]\nMainAlias=Read\n");
        TCorvaneIniS s;
        QCOMPARE(s.LoadSettings(), false);
        QCOMPARE(s.ErrorCode, errorCode);
        QCOMPARE(s.ServerPath, QString());
        QCOMPARE(s.IniFileName, QString());
        // The UI code page has a value even after a failed load, unlike the path and connection
        // fields, which are empty.
        QCOMPARE(s.UICodePage, QStringLiteral("950"));
        // After a failure DBSettings is no array, so its cells may be read only once LoadSettings
        // has returned true.
        QVERIFY(!s.DBSettings.isArray());
        QCOMPARE(s.MainConnectionString, QString());
    }

    void defaults_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<Variant>("expected"); // an empty variant: the cell stays unassigned
        // Row 0 is the main connection, row 1 the temporary one, row 2 the computer name, ports
        // and code order, row 3 the Ect login and row 4 the shipping path. An assigned empty text,
        // as in [0,4], is not the same as an unassigned cell, as in [1,5].
        const QList<QList<Variant>> table = {
            {"Anvor", "sa", "KT_Say_Never_Has_Password", "MSSQL", "", "", 1},
            {"AnvorTemp", "sa", "", "PARADOX", "", Variant(), Variant()},
            {"", 211, 1024, "Chinese_Taiwan_Stroke_BIN", Variant(), Variant(), Variant()},
            {"EDIDATA", "sa", "", Variant(), Variant(), Variant(), Variant()},
            {"S_DATA\\NS", Variant(), Variant(), Variant(), Variant(), Variant(), Variant()},
        };
        for (int r = 0; r < table.size(); ++r) {
            // The column count is fixed at 7, so a table row needs seven entries, padded with
            // Variant(); a shorter one would be indexed past its end. The 5 x 7 cells give 35
            // runs, each with a fresh load.
            for (int c = 0; c < 7; ++c)
                QTest::addRow("[%d,%d]", r, c) << r << c << table[r][c];
        }
    }

    void defaults() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(Variant, expected);
        InstallationFixture fx;
        fx.setInstallationKey({{"ServerPath", "S:\\SRV"}});
        TCorvaneIniS s;
        QVERIFY(s.LoadSettings());
        // Dimensions are numbered from 1, while the indexes inside them start at 0 and include the
        // upper bound: 0 to 4 is five rows, 0 to 6 seven columns.
        QCOMPARE(s.DBSettings.bounds(1), (platform::ArrayBounds{0, 4}));
        QCOMPARE(s.DBSettings.bounds(2), (platform::ArrayBounds{0, 6}));
        const Variant& cell = s.DBSettings.at(row, column);
        // Comparing the type as well keeps an unassigned cell apart from an empty text, whatever
        // the equality of Variant accepts.
        QCOMPARE(cell.type(), expected.type());
        QCOMPARE(cell, expected);
    }

    void defaultFields() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ServerPath", "S:\\SRV"}});
        TCorvaneIniS s;
        QVERIFY(s.LoadSettings());
        // The key holds the path without a closing backslash; loading adds one, and the file name
        // and DLL path below are built on that form.
        QCOMPARE(s.ServerPath, QStringLiteral("S:\\SRV\\"));
        QCOMPARE(s.WorkPath, QStringLiteral("S:\\SRV\\"));
        QCOMPARE(s.IniFileName, QStringLiteral("S:\\SRV\\CorvaneS.ini"));
        QCOMPARE(s.ErrorCode, QString());
        QCOMPARE(s.WorkDLLPath, QStringList{QStringLiteral("S:\\SRV\\S_PKG\\")});
        QCOMPARE(s.SupportCallBack, false);
        QCOMPARE(s.TempDBKind, QString());
        QCOMPARE(s.DBKind, quint8(0));
        QCOMPARE(s.MainConnectionString, connection("", "sa", "KT_Say_Never_Has_Password", ""));
        // The main connection takes its server from cell [0,5], which is empty by default, and not
        // from the alias in [0,0]. The temporary one uses its alias from [1,0] as the server.
        QCOMPARE(s.TempConnectionString, connection("AnvorTemp", "sa", "KT_Say_Never_Has_Password", ""));
    }

    void valuesAreRead() {
        InstallationFixture fx;
        qputenv("CORVANE_CODEPAGE", "936");
        // With ProfileType 1 the INI file is taken from the user's folder under Profile, and
        // WorkPath moves there too. This ServerPath already ends in a backslash, and the WorkPath
        // expected below shows that no second one is added.
        fx.setInstallationKey({{"ServerPath", "S:\\SRV\\"}, {"ProfileType", "1"}});
        // The main password sits under the key XXXXXX in scrambled form, so its semicolon appears
        // in the file only as hex digits, while TempPassword and EctPassword are stored as they
        // are. The blanks around the ComputerName value are to be trimmed, since cell [2,0]
        // expects "pw1".
        fx.writeFile(
            QStringLiteral("S:\\SRV\\Profile\\amy\\CorvaneS.ini"),
            "[ProductVersion]\nVersion=7.0\n[CodePage]\nUICodePage=950\nDBCodePage=936\n"
            "[DBE Setting]\nMainAlias=Main\nMainUserName=erp\nXXXXXX=" +
                scramble("s3cr;et").toLatin1() +
                "\nMainDBType=Oracle\nMainDBName=ERPDB\nMainServerName=db1\n"
                "TempAlias=TA\nTempUserName=tuser\nTempPassword=tpass\nTempDBType=SQLITE\nTempDBName=TDB\n"
                "TempDBKind=2\nDataBaseCodeOrder=Order\nEctAlias=EA\nEctUserName=euser\nEctPassword=epass\n"
                "[DBPasswordCtrl]\nComputerName= pw1 "
                "\nServerPort=300\nClientSocketPort=2048\nSupportCallBack=TRUE\n"
                "[Server Information]\nSupportCallBack=0\n"
                "[WorkDLLPath]\np=SPKG\nq=E:\\Shared\n"
                "[BATCH Setting]\nNiceShippingPath=N:\\NS\n");
        TCorvaneIniS s;
        QVERIFY(s.LoadSettings());
        QCOMPARE(s.WorkPath, QStringLiteral("S:\\SRV\\Profile\\amy\\"));
        QCOMPARE(s.ProfileName, QStringLiteral("amy"));
        QCOMPARE(s.ProductVersion, QStringLiteral("7.0"));
        QCOMPARE(s.SystemCodePage, QStringLiteral("936"));
        // The system page is 936 here, the UI page 950 and the database page 936; this combination
        // must give 3 for the UI and 2 for the database.
        QCOMPARE(s.UIConversion, quint8(3));
        QCOMPARE(s.DBConversion, quint8(2));
        // The rows stop at the last cell the INI file sets and the loop follows their length, so
        // cells such as [1,5] are not checked here. The ports are expected as numbers although the
        // file holds text.
        const QList<QList<Variant>> cells = {
            {"Main", "erp", "s3cr;et", "Oracle", "ERPDB", "db1", 1},
            {"TA", "tuser", "tpass", "SQLITE", "TDB"},
            {"pw1", 300, 2048, "Order"},
            {"EA", "euser", "epass"},
            {"N:\\NS"},
        };
        for (int r = 0; r < cells.size(); ++r) {
            for (int c = 0; c < cells[r].size(); ++c)
                QVERIFY2(s.DBSettings.at(r, c) == cells[r][c],
                         qPrintable(QStringLiteral("cell [%1,%2]").arg(r).arg(c)));
        }
        QCOMPARE(s.TempDBKind, QStringLiteral("2"));
        QCOMPARE(s.SupportCallBack, true); // from DBPasswordCtrl, not Server Information
        // A relative entry is placed under ServerPath, not under the profile folder in WorkPath;
        // an entry with a drive keeps its own root. Both get a closing backslash.
        QCOMPARE(s.WorkDLLPath, (QStringList{"S:\\SRV\\SPKG\\", "E:\\Shared\\"}));
        QCOMPARE(s.DBKind, quint8(1));
        // The temporary connection uses the main user and password, not TempUserName / TempPassword.
        QCOMPARE(s.MainConnectionString, connection("db1", "erp", "s3cr;et", "ERPDB"));
        QCOMPARE(s.TempConnectionString, connection("TA", "erp", "s3cr;et", "TDB"));
    }

    // A port is accepted from 1 to 65535. Anything else falls back to the default, 211 or 1024,
    // and is neither clamped to the nearest limit nor cut to fewer bits.
    void ports_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("serverPort");
        QTest::addColumn<int>("clientSocketPort");
        QTest::newRow("defaults") << QByteArray() << 211 << 1024;
        QTest::newRow("in range") << QByteArray("ServerPort=1\nClientSocketPort=65535\n") << 1 << 65535;
        // Cut to its low 16 bits, 99999999999 would be 59391, a valid port, so the expected 211
        // demands a range check on the full number.
        QTest::newRow("beyond 32 bits")
            << QByteArray("ServerPort=99999999999\nClientSocketPort=4294968320\n") << 211 << 1024;
        QTest::newRow("zero and negative")
            << QByteArray("ServerPort=0\nClientSocketPort=-1\n") << 211 << 1024;
        // 65536 is the first value past the range, and 70000 would wrap to 4464 in 16 bits.
        QTest::newRow("beyond 16 bits")
            << QByteArray("ServerPort=65536\nClientSocketPort=70000\n") << 211 << 1024;
    }

    void ports() {
        QFETCH(QByteArray, lines);
        QFETCH(int, serverPort);
        QFETCH(int, clientSocketPort);
        InstallationFixture fx;
        fx.setInstallationKey({{"ServerPath", "S:\\SRV"}});
        fx.writeFile(QStringLiteral("S:\\SRV\\CorvaneS.ini"), "[DBPasswordCtrl]\n" + lines);
        TCorvaneIniS s;
        QVERIFY(s.LoadSettings());
        QCOMPARE(s.DBSettings.at(2, 1), Variant(qint64(serverPort)));
        QCOMPARE(s.DBSettings.at(2, 2), Variant(qint64(clientSocketPort)));
    }

    // The whole value is matched without regard to case: ORACLE gives 1 and DB2 gives 2. The other
    // texts, even an empty one, give 0 and do not stop the load.
    void dbKind_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("ORACLE") << QByteArray("ORACLE") << 1;
        QTest::newRow("oracle in lower case") << QByteArray("oracle") << 1;
        QTest::newRow("Db2") << QByteArray("Db2") << 2;
        QTest::newRow("MSSQL") << QByteArray("MSSQL") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("prefix is not enough") << QByteArray("ORACLE9") << 0;
    }

    void dbKind() {
        QFETCH(QByteArray, type);
        QFETCH(int, kind);
        InstallationFixture fx;
        fx.setInstallationKey({{"ServerPath", "S:\\SRV"}});
        // In the "empty" row the key is present with nothing after the equals sign, which is not
        // the same as a missing key.
        fx.writeFile(QStringLiteral("S:\\SRV\\CorvaneS.ini"), "[DBE Setting]\nMainDBType=" + type + "\n");
        TCorvaneIniS s;
        QVERIFY(s.LoadSettings());
        QCOMPARE(int(s.DBKind), kind);
    }

    // The decoder reports trouble through its result and not through a flag: one fixed text when
    // nothing is stored, another when the stored text is not hexadecimal. A caller sees both as
    // ordinary passwords.
    void decodePassword_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // 'a' = 0x61 rotated right by 1 is 0xB0; 'b' = 0x62 rotated right by 2 is 0x98.
        QTest::newRow("worked by hand") << "B098"
                                        << "ab";
        QTest::newRow("lower-case hex") << "b098"
                                        << "ab";
        QTest::newRow("odd length: the last character is ignored") << "B098C"
                                                                   << "ab";
        QTest::newRow("nothing stored") << ""
                                        << "KT_Say_Never_Has_Password";
        // One character makes no whole pair, so it counts as nothing stored and not as an error.
        QTest::newRow("a single character") << "B"
                                            << "KT_Say_Never_Has_Password";
        QTest::newRow("not hexadecimal") << "ZZ"
                                         << "KT_Say_Password_Error";
        // One bad pair discards the whole result; the "ab" decoded before it is not returned.
        QTest::newRow("bad pair after good ones") << "B098G1"
                                                  << "KT_Say_Password_Error";
        // A lenient parser such as strtol would read "+1" and " 1" as 1, so both characters of a
        // pair have to be hex digits themselves.
        QTest::newRow("a sign is not a digit") << "+1"
                                               << "KT_Say_Password_Error";
        QTest::newRow("a blank is not a digit") << " 1"
                                                << "KT_Say_Password_Error";
        // A password that was deliberately set to nothing is stored as this marker and decodes to
        // an empty text. It has to stay distinct from an empty stored value, which yields the text
        // for nothing stored.
        QTest::newRow("the stored-empty marker") << scramble("KT_Say_NoPassWord_ThePassWordIsEmpty") << "";
        // Nine characters run past one full cycle: position 8 has shift 0 and position 9 starts
        // again with shift 1.
        QTest::newRow("nine characters: position 8 is not rotated") << scramble("abcdefghi") << "abcdefghi";
        QTest::newRow("punctuation") << scramble("p@ss w;rd='x'") << "p@ss w;rd='x'";
    }

    void decodePassword() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QCOMPARE(runtime::DecodeStoredPassword(stored), expected);
    }

    // No password is stored in this file, so NeverSetPassword supplies the text used instead of
    // the built-in one, both in cell [0,2] and in the connection string.
    void passwordForNoneStoredIsASetting() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ServerPath", "S:\\SRV"}});
        fx.writeFile(QStringLiteral("S:\\SRV\\CorvaneS.ini"),
                     "[DBPasswordCtrl]\nNeverSetPassword=site-secret\n");
        TCorvaneIniS s;
        QVERIFY(s.LoadSettings());
        QCOMPARE(s.DBSettings.at(0, 2).toText(), QStringLiteral("site-secret"));
        QVERIFY(s.MainConnectionString.contains(QStringLiteral("Password=site-secret;")));
    }

    void storedPasswordReachesBothConnections() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ServerPath", "S:\\SRV"}});
        fx.writeFile(QStringLiteral("S:\\SRV\\CorvaneS.ini"), "[DBE Setting]\nXXXXXX=NOTHEX\n");
        TCorvaneIniS s;
        QVERIFY(s.LoadSettings()); // a bad password does not stop loading
        QCOMPARE(s.DBSettings.at(0, 2).toText(), QStringLiteral("KT_Say_Password_Error"));
        // The semicolons on both sides pin the complete Password value, so a longer text that
        // merely contains the error text would not match.
        QVERIFY(s.MainConnectionString.contains(QLatin1String(";Password=KT_Say_Password_Error;")));
        QVERIFY(s.TempConnectionString.contains(QLatin1String(";Password=KT_Say_Password_Error;")));
    }

    // Column 2 holds a password in rows 0, 1 and 3 but a port in row 2, so the check needs the row
    // as well as the column and must follow any change to the table layout.
    void passwordCells() {
        QVERIFY(TCorvaneIniS::isPasswordCell(0, 2));
        QVERIFY(TCorvaneIniS::isPasswordCell(1, 2));
        QVERIFY(TCorvaneIniS::isPasswordCell(3, 2));
        QVERIFY(!TCorvaneIniS::isPasswordCell(2, 2)); // the client socket port
        QVERIFY(!TCorvaneIniS::isPasswordCell(0, 1));
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_GUILESS_MAIN(TestCorvaneIniS)
#include "tst_corvaneinis.moc"
