/*
 * Tests the host services the way a program reaches them: as automation objects called by name
 * through platform::invoke. Expected records are read straight from the fixture's database with
 * SQL and compared with what the services answer. Windows and the help viewer are replaced by
 * callbacks set in host::ServiceHooks, which play the user and note what was shown. The fixture is
 * shared by all tests, so one that registers the services on another database signs in again at
 * its end, and one that sets a hook clears it.
 */
#include "ServiceFixture.h"

#include "host/data/Schema.h"
#include "host/services/CalendarDialog.h"

#include <QFile>

using platform::Variant;
using platform::VariantArgs;

class tst_HostServices : public QObject {
    Q_OBJECT

private:
    // Set up once in initTestCase and shared by the tests, along with its database and signed-in
    // user. Changes to the service registration outlast a test unless it undoes them.
    ServiceFixture f;

    static Variant array(std::initializer_list<Variant> items) { return Variant(QList<Variant>(items)); }

    // CheckValue or QueryData through the validator: (found, record).
    static std::pair<bool, Variant> check(const QString& op, const QString& table, const QString& number,
                                          const Variant& params) {
        Variant result = Variant(QStringLiteral("stale"));
        VariantArgs args{Variant(table), Variant(number), Variant("SDTest"), params,
                         Variant::reference(result)};
        const Variant found = platform::invoke(ServiceFixture::service("Com_Validator"), op, args);
        return {found.toBool(), result};
    }

private slots:
    void initTestCase() { f.setUp(); }

    // A null QByteArray means that no file is written, which differs from an empty file. The 2048
    // equal bytes make a file that exists but lacks the header of an SQLite database.
    void connectFailsClearly_data() {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("corrupt file") << QByteArray(2048, '\x5a');
    }
    void connectFailsClearly() {
        QFETCH(QByteArray, content);
        // The row name becomes part of the file name, "missing file" giving
        // broken-missing_file.db, so the rows do not meet each other's file.
        const QString path =
            f.dir.filePath(QStringLiteral("broken-%1.db").arg(QTest::currentDataTag()).replace(' ', '_'));
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Registers the services on the broken path for the whole process; the sign-in at the end
        // of the test goes back to the fixture's database.
        host::registerHostServices(path, QString(), f.user);
        Variant m(platform::CreateAutomationObject("AnvorWorkCenter.Manager"));
        // QFAIL returns from the test function, so getting past this block takes an
        // AutomationError. Its text must contain the path, so that the user can see which database
        // could not be opened.
        try {
            platform::invoke(m, "Connect");
            QFAIL("Connect should fail");
        } catch (const platform::AutomationError& e) {
            QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        }
        // Its validator fails as clearly; it does not answer "not found".
        Variant result("left over");
        VariantArgs args{Variant("CMSMQ"), Variant("08"), Variant("SDTest"), array({"A1"}),
                         Variant::reference(result)};
        try {
            platform::invoke(platform::invoke(m, "Com_Validator"), "CheckValue", args);
            QFAIL("CheckValue should fail");
        } catch (const platform::AutomationError& e) {
            QVERIFY2(e.text().contains(path), qPrintable(e.text()));
        }
        QVERIFY(result.isEmpty());
        // Without this the tests that follow would still work on the broken database.
        f.signIn(f.user);
    }

    // Asking the manager twice for a service must give the same object, compared by identity, so
    // state kept in a service survives between calls. Different names must not share one object.
    void serviceObjectsAreKept() {
        Variant m = ServiceFixture::manager();
        for (const char* name :
             {"Com_VarManager", "Com_Validator", "Com_F2Window", "Com_Counter", "Com_Phrase"}) {
            const Variant a = platform::invoke(m, name);
            QVERIFY2(a.isObject(), name);
            QCOMPARE(a.toObject(), platform::invoke(m, name).toObject());
        }
        QVERIFY(platform::invoke(m, "Com_VarManager").toObject() !=
                platform::invoke(m, "Com_Validator").toObject());
    }

    // The answer is a table with two rows: info.at(0, i) is a key such as Sys001 and info.at(1, i)
    // its value. The first dimension is therefore fixed at 0 to 1, and the second grows with the
    // number of settings.
    void sysInfoIsKeysOverValues() {
        const Variant info =
            platform::invoke(ServiceFixture::service("Com_VarManager"), "GetSysInfo", {Variant("SDTest")});
        QCOMPARE(info.dimensions(), 2);
        QCOMPARE(info.bounds(1), (platform::ArrayBounds{0, 1}));
        QCOMPARE(info.lowBound(2), 0);
        QMap<QString, QString> pairs;
        for (int i = 0; i <= info.highBound(2); ++i)
            pairs.insert(info.at(0, i).toText(), info.at(1, i).toText());
        for (const char* key : {"Sys001", "Sys002", "Sys026", "Sys032", "NRV002"}) {
            QVERIFY2(pairs.contains(key), key);
            const QList<QVariant> stored =
                f.row("SELECT SI003 FROM CMSSI WHERE SI001 = 'SDTest' AND SI002 = ?1", {QString(key)});
            QCOMPARE(pairs.value(key), stored.value(0).toString());
        }
        // count() gives the size of the first dimension, the key row and the value row, and not
        // the number of settings.
        QCOMPARE(info.count(), 2);
        // A company without settings gives an empty value rather than a table with no columns, so
        // callers have to test for that before they ask for bounds.
        QVERIFY(
            platform::invoke(ServiceFixture::service("Com_VarManager"), "GetSysInfo", {Variant("NOCOMPANY")})
                .isEmpty());
    }

    // Each row names a lookup by table and query number and gives its parameters. The SQL reads
    // the same record directly; where it is empty, the lookup must answer "not found".
    void checkValueAnswersRecords_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("sql"); // the same record read directly; empty: not found
        QTest::newRow("database version")
            << "NRVME"
            << "01" << QStringList{"QM", "SDTest"} << "SELECT ME002, ME003 FROM NRVME WHERE ME001 = ?1";
        QTest::newRow("program name") << "ADMMB"
                                      << "01" << QStringList{"ZEZE02"}
                                      << "SELECT MB002, MB003, MB004, MB005 FROM ADMMB WHERE MB001 = ?1";
        QTest::newRow("program printer")
            << "ADMMB"
            << "02" << QStringList{"ZEZE02"} << "SELECT MB001, MB004 FROM ADMMB WHERE MB001 = ?1";
        QTest::newRow("company lines") << "CMSML"
                                       << "01" << QStringList{"SDTest"}
                                       << "SELECT ML002, ML003, ML004, ML005, ML006, ML007, ML008, ML009, "
                                          "ML010, ML011, ML012, ML013, ML014, ML015,"
                                          " ML016, ML017, ML018, ML019, ML020, ML021, ML022, ML023, ML024, "
                                          "ML025, ML026, ML027, ML028 FROM CMSML WHERE ML001 = ?1";
        QTest::newRow("program print settings")
            << "CMSMT"
            << "01" << QStringList{"ZEZE02"}
            << "SELECT MT002, MT003, MT004, MT005, MT006, MT007, MT008, MT009, MT010, MT011, MT012, MT013,"
               " MT014, MT015, MT016, MT017, MT018 FROM CMSMT WHERE MT001 = ?1";
        const QString type = "SELECT MQ002, MQ004, MQ005, MQ006, MQ007, MQ008, MQ009, MQ010, MQ011, MQ012, "
                             "MQ013, MQ014, MQ015 FROM CMSMQ WHERE MQ001 = ?1";
        QTest::newRow("voucher type, any kind") << "CMSMQ"
                                                << "08" << QStringList{"B1"} << type;
        // Query 38 takes the kind as a second parameter. A2 is of kind F1 and is found; B1 exists,
        // as the query 08 row above shows, but is of another kind and so must not be found here.
        QTest::newRow("voucher type of kind F1") << "CMSMQ"
                                                 << "38" << QStringList{"A2", "F1"} << type;
        QTest::newRow("voucher type of another kind") << "CMSMQ"
                                                      << "38" << QStringList{"B1", "F1"} << "";
        QTest::newRow("note lines")
            << "CMSMS"
            << "01" << QStringList{"1", "N01"}
            << "SELECT MS003, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = '1' AND MS002 = ?2";
        QTest::newRow("sign-in lines")
            << "CMSMS"
            << "01" << QStringList{"2", "S01"}
            << "SELECT MS003, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = '2' AND MS002 = ?2";
        // MS001 is part of the key: N01 is stored under '1', so asking for it under '2' finds
        // nothing.
        QTest::newRow("note code as sign-in kind") << "CMSMS"
                                                   << "01" << QStringList{"2", "N01"} << "";
        // The number is also accepted without its leading zero, so "8" has to find the same query
        // as "08".
        QTest::newRow("query number written as 8") << "CMSMQ"
                                                   << "8" << QStringList{"A1"} << type;
        QTest::newRow("unknown table code") << "XXXXX"
                                            << "01" << QStringList{"A1"} << "";
        QTest::newRow("unknown query number") << "CMSMQ"
                                              << "99" << QStringList{"A1"} << "";
        // The parameter must be matched as one value, which equals no code. Pasted into the SQL
        // text, its quotes would turn the condition into one that is true for every row.
        QTest::newRow("quote in a key") << "CMSMQ"
                                        << "08" << QStringList{"A1' OR '1'='1"} << "";
        // Query 38 needs two parameters. With one of them missing the answer is "not found", not
        // an error.
        QTest::newRow("missing parameter") << "CMSMQ"
                                           << "38" << QStringList{"A1"} << "";
    }
    void checkValueAnswersRecords() {
        QFETCH(QString, table);
        QFETCH(QString, number);
        QFETCH(QStringList, params);
        QFETCH(QString, sql);
        QList<Variant> p;
        // The parameters are kept twice: as Variants for the service and as QVariants for the SQL,
        // which picks the ones it needs by number, such as ?2 for the code of a note.
        QList<QVariant> q;
        for (const QString& s : params) {
            p << Variant(s);
            q << s;
        }
        // CheckValue and QueryData must give the same answer for the same lookup, so each row runs
        // through both.
        for (const QString& op : {QStringLiteral("CheckValue"), QStringLiteral("QueryData")}) {
            const auto [found, record] = check(op, table, number, Variant(p));
            QCOMPARE(found, !sql.isEmpty());
            if (!found) {
                QVERIFY(record.isEmpty());
                continue;
            }
            // An empty row here would mean that the demo data lacks the record, and the comparison
            // below would have nothing to compare.
            const QList<QVariant> expected = f.row(sql, q);
            QVERIFY(!expected.isEmpty());
            // Records count from 0 and hold just the selected columns. The key is not repeated:
            // the record of a voucher type starts with MQ002, not MQ001.
            QCOMPARE(record.lowBound(), 0);
            QCOMPARE(record.count(), int(expected.size()));
            for (int i = 0; i < expected.size(); ++i) {
                // A stored integer is compared as a number, anything else by its text.
                if (expected[i].typeId() == QMetaType::LongLong)
                    QCOMPARE(record.at(i).toInteger(), expected[i].toLongLong());
                else
                    QCOMPARE(record.at(i).toText(), expected[i].toString());
            }
        }
    }

    // The version stored in the database must equal the constant in the schema, so a change to one
    // without the other fails here.
    void versionTagIsTheRequiredOne() {
        const auto [found, record] = check("CheckValue", "NRVME", "01", array({"QM", "SDTest"}));
        QVERIFY(found);
        QCOMPARE(record.at(0).toText(), QString::fromLatin1(host::Schema::VersionTag));
    }

    // A lookup whose table is missing from the database is an error naming the lookup and the
    // table, not "not found" (which would make a valid code look wrong) nor an empty window.
    void missingTableIsAnError_data() {
        // The query column also serves as the expected start of the error: CheckValue with
        // CMSMQ-08 has to give a text that begins "CheckValue CMSMQ-08: ".
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("query");
        QTest::newRow("CheckValue") << "Com_Validator"
                                    << "CheckValue"
                                    << "CMSMQ-08";
        QTest::newRow("QueryData") << "Com_Validator"
                                   << "QueryData"
                                   << "CMSMQ-08";
        QTest::newRow("F2GetData") << "Com_F2Window"
                                   << "F2GetData"
                                   << "CMSMQ-01";
    }
    void missingTableIsAnError() {
        QFETCH(QString, service);
        QFETCH(QString, op);
        QFETCH(QString, query);
        // The table is dropped in a copy, so the shared database stays whole. QFile::copy does not
        // overwrite, so the copy left by the previous row has to go first.
        const QString copy = f.dir.filePath("notypes.db");
        QFile::remove(copy);
        QVERIFY(QFile::copy(f.dbPath, copy));
        {
            // The block closes this connection before the services are registered on the copy.
            host::Database db(copy);
            db.exec("DROP TABLE CMSMQ");
        }
        host::registerHostServices(copy, QString(), f.user);
        bool windowOpened = false;
        // The assignment both notes the call and returns true, which accepts the window.
        host::ServiceHooks::setLookupHook([&](host::LookupDialog&) { return windowOpened = true; });
        Variant result("left over");
        VariantArgs args;
        // F2GetData takes a single request array with elements 0 to 12, of which only the table
        // and the query number are filled in here. The validator methods take five separate
        // arguments, the last one a reference.
        if (op == QLatin1String("F2GetData")) {
            Variant request = Variant::array(0, 12);
            request[0] = "CMSMQ";
            request[1] = "01";
            args = {request};
        } else {
            args = {Variant("CMSMQ"), Variant("08"), Variant("SDTest"), array({"A1"}),
                    Variant::reference(result)};
        }
        // The error text is kept and checked later. A failed check returns at once, so the hook
        // and the sign-in are restored before the first one. If nothing is thrown, the text stays
        // empty and the check of its start fails.
        QString error;
        try {
            platform::invoke(ServiceFixture::service(service), op, args);
        } catch (const platform::AutomationError& e) {
            error = e.text();
        }
        host::ServiceHooks::setLookupHook({});
        f.signIn(f.user);
        QVERIFY2(error.startsWith(op + QLatin1Char(' ') + query + QStringLiteral(": ")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("CMSMQ")), qPrintable(error));
        QVERIFY(!windowOpened);
        // Only the validator calls were given a reference to result; for F2GetData it still holds
        // its first text.
        if (op != QLatin1String("F2GetData"))
            QVERIFY(result.isEmpty());
    }

    // Every message of the schema must be found by type and number with its exact text. An unknown
    // one still gives a readable text that contains both, here "E;999999", rather than an empty
    // answer.
    void messagesComeFromTheCatalogue() {
        Variant m = ServiceFixture::manager();
        for (const host::CatalogueMessage& msg : host::Schema::messages())
            QCOMPARE(platform::invoke(m, "GetMessage", {Variant(msg.type), Variant(msg.id)}).toText(),
                     msg.text);
        const QString unknown = platform::invoke(m, "GetMessage", {Variant("E"), Variant("999999")}).toText();
        QVERIFY(unknown.contains("E;999999"));
    }

    // A page is looked for in the folder named by the prefix and also in the help folder itself:
    // 12020000 is found below MTM, while 13000000 has no ADM folder and is found at the top. An id
    // that contains a path opens nothing.
    void helpOpensInstalledPagesOnly_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("opens"); // path below the help folder, empty: nothing opened
        QTest::newRow("page of the module") << "MTM"
                                            << "12020000"
                                            << "MTM/12020000.html";
        QTest::newRow("page in the folder itself") << "ADM"
                                                   << "13000000"
                                                   << "13000000.html";
        QTest::newRow("no page installed") << "MTM"
                                           << "12990000"
                                           << "";
        QTest::newRow("path in the id") << "MTM"
                                        << "../../erp"
                                        << "";
    }
    void helpOpensInstalledPagesOnly() {
        QFETCH(QString, prefix);
        QFETCH(QString, id);
        QFETCH(QString, opens);
        QDir help(f.dir.filePath("Help"));
        QVERIFY(help.mkpath("MTM"));
        // Only these two pages exist, written anew for each row. That is why 12990000 counts as
        // not installed.
        for (const QString& page : {QStringLiteral("MTM/12020000.html"), QStringLiteral("13000000.html")}) {
            QFile file(help.filePath(page));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<html></html>");
        }
        QStringList opened;
        // Takes the place of the real viewer and notes each path it is asked to open.
        host::ServiceHooks::setHelpOpener([&opened](const QString& path) {
            opened << path;
            return true;
        });
        Variant m = ServiceFixture::manager();
        const bool answer = platform::invoke(m, "CallHelp", {array({Variant(prefix), Variant(id)})}).toBool();
        host::ServiceHooks::setHelpOpener({});
        QCOMPARE(answer, !opens.isEmpty());
        QCOMPARE(opened, opens.isEmpty() ? QStringList() : QStringList{help.filePath(opens)});
        // The manager notes a request even when no page was opened, as prefix and id joined by a
        // colon, for example MTM:12990000. One call on a new manager leaves exactly one entry.
        const Variant requests = platform::invoke(m, "HelpRequests");
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).toText(), prefix + ":" + id);
    }

    void formCreateStyleIsKept() {
        Variant m = ServiceFixture::manager();
        // The setter itself answers an empty value; the style is then read back from the object's
        // FormCreateStyle property.
        QVERIFY(platform::invoke(m, "SetFormCreateStyle", {Variant("STYLE1")}).isEmpty());
        QCOMPARE(m.toObject()->property("FormCreateStyle").toText(), QString("STYLE1"));
    }

    // A positive moveDays chooses a later day, 0 accepts the day the window opened on and -1
    // cancels. ROC years count from 1911, so 2004 is shown as 093, but the answer keeps the
    // western form 20040315. The start date "2004031" has only seven digits and is not a date, so
    // the window opens on today.
    void datePickerAnswersTheChosenDay_data() {
        QTest::addColumn<bool>("roc");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QDate>("opensAt");
        QTest::addColumn<int>("moveDays"); // -1: cancel
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("label");
        QTest::newRow("western years") << false << "20040315" << QDate(2004, 3, 15) << 5 << "20040320"
                                       << "2004/03/20";
        QTest::newRow("ROC years") << true << "20040315" << QDate(2004, 3, 15) << 0 << "20040315"
                                   << "093/03/15";
        QTest::newRow("cancelled") << false << "20040315" << QDate(2004, 3, 15) << -1 << ""
                                   << "2004/03/15";
        QTest::newRow("bad start date opens today")
            << false << "2004031" << QDate::currentDate() << 0 << QDate::currentDate().toString("yyyyMMdd")
            << QDate::currentDate().toString("yyyy/MM/dd");
    }
    void datePickerAnswersTheChosenDay() {
        QFETCH(bool, roc);
        QFETCH(QString, start);
        QFETCH(QDate, opensAt);
        QFETCH(int, moveDays);
        QFETCH(QString, answer);
        QFETCH(QString, label);
        QDate seen;
        QString seenLabel;
        // Starts as the opposite of what is expected, so the test fails if the window is never
        // opened.
        bool seenRoc = !roc;
        // Plays the user. The date is noted before it is moved, to check where the window opened,
        // and the label after it, to check that it follows the choice: 15 March plus 5 days is
        // shown as 2004/03/20.
        host::ServiceHooks::setCalendarHook([&](host::CalendarDialog& d) {
            seen = d.selectedDate();
            seenRoc = d.rocYears();
            if (moveDays > 0)
                d.setSelectedDate(d.selectedDate().addDays(moveDays));
            seenLabel = d.dateText();
            return moveDays >= 0;
        });
        // The date picker is created directly by its own class name and is not reached through the
        // manager. Its three inputs travel in one array.
        Variant picker(platform::CreateAutomationObject("RidevUvaR.Class1"));
        const Variant result = platform::invoke(picker, "ShowInputDay",
                                                {array({Variant(roc), Variant(start), Variant("SDTest")})});
        host::ServiceHooks::setCalendarHook({});
        QCOMPARE(seen, opensAt);
        QCOMPARE(seenRoc, roc);
        QCOMPARE(seenLabel, label);
        QCOMPARE(result.toText(), answer);
    }
};

QTEST_MAIN(tst_HostServices)
#include "tst_hostservices.moc"
