#include "CorvaneRun.h"
#include "InstallationFixture.h"

#include <QtTest>

namespace {

using Run = CorvaneRun;

Run corvane(const QStringList& args) {
    return runCorvane(QStringList{"config"} + args);
}

// name -> value of "name = value" lines, and the names in printed order.
QStringList names(const QString& out, QHash<QString, QString>* values) {
    QStringList order;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(QStringLiteral(" = "));
        if (eq < 0)
            continue;
        order.append(line.left(eq));
        values->insert(line.left(eq), line.mid(eq + 3));
    }
    return order;
}

} // namespace

class TestConfigCommand : public QObject {
    Q_OBJECT

private slots:
    void client() {
        InstallationFixture fx;
        fx.setInstallationKey({{"ClientPath", "C:\\ERP"}, {"ProfileType", "0"}});
        fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"),
                     "[Client Components]\nLangType=CHT\n[Server Information]\nComputerName=srv1;srv2;\n"
                     "ServerPort=300\nSupportCallBack=yes\n[WorkDLLPath]\na=PKG\nb=E:\\X\n");
        const Run r = corvane({});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QHash<QString, QString> v;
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
        QCOMPARE(v["ErrorCode"], QString());
        QCOMPARE(v["LangType"], QStringLiteral("CHT"));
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
        QCOMPARE(order.mid(order.indexOf(QStringLiteral("ErrorCode"))),
                 (QStringList{"ErrorCode", "WorkDLLPath", "MainConnectionString", "TempConnectionString",
                              "TempDBKind", "ProductVersion", "DBKind"}));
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
        QVERIFY(v["TempConnectionString"].contains(QLatin1String(";Password=***;")));
        QCOMPARE(v["DBKind"], QStringLiteral("2"));
        for (const char* secret : {"=pw;", "tempsecret", "ectsecret"}) {
            QVERIFY(!r.out.contains(QLatin1String(secret)));
            QVERIFY(!r.err.contains(QLatin1String(secret)));
        }
    }

    void failures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("key"); // name=value pairs; empty: no installation key
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("message");
        QTest::newRow("no installation key") << QStringList() << QStringList() << QByteArray() << 1
                                             << QStringList{"E;000015", "Software\\NRV\\Corvane"};
        QTest::newRow("empty client path") << QStringList() << QStringList{"ClientPath="} << QByteArray() << 1
                                           << QStringList{"ClientPath", "empty"};
        QTest::newRow("no server address") << QStringList() << QStringList{"ClientPath=C:\\ERP"}
                                           << QByteArray("[Server Information]\nComputerName=;\n") << 1
                                           << QStringList{"E;000016", "C:\\ERP\\CorvaneC.ini"};
        QTest::newRow("server without a key")
            << QStringList{"--server"} << QStringList() << QByteArray() << 1 << QStringList{"E;000015"};
        QTest::newRow("empty server path") << QStringList{"--server"} << QStringList{"ClientPath=C:\\ERP"}
                                           << QByteArray() << 1 << QStringList{"ServerPath", "empty"};
        QTest::newRow("unknown option") << QStringList{"--bogus"} << QStringList{"ClientPath=C:\\ERP"}
                                        << QByteArray() << 2 << QStringList{"usage"};
    }

    void failures() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, key);
        QFETCH(QByteArray, ini);
        QFETCH(int, exitCode);
        QFETCH(QStringList, message);
        InstallationFixture fx;
        if (key.isEmpty()) {
            fx.setValue(QStringLiteral("Software\\Other"), QStringLiteral("ClientPath"),
                        QStringLiteral("C:\\ERP"));
        } else {
            QList<QPair<QString, QString>> values;
            for (const QString& kv : key)
                values.append({kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1)});
            fx.setInstallationKey(values);
        }
        if (!ini.isEmpty())
            fx.writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"), ini);
        const Run r = corvane(args);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, QString());
        for (const QString& part : message)
            QVERIFY2(r.err.contains(part), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestConfigCommand)
#include "tst_configcommand.moc"
