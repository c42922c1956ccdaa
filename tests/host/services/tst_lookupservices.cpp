/*
 * Tests the services behind the lookup window, the saved condition sets and the user's phrases.
 * Each call goes through platform::invoke to an object from the fixture, and a lookup hook takes
 * the user's place: it inspects the dialog, selects rows and returns whether the choice is
 * accepted. Expected lists and records come from SQL on the same database. Some tests sign in as
 * other users, because saved sets have owners, so cleanup removes the hook and signs in as KT
 * again.
 */
#include "ServiceFixture.h"

#include "host/services/LookupDialog.h"

using platform::Variant;
using platform::VariantArgs;

namespace {

Variant array(std::initializer_list<Variant> items) {
    return Variant(QList<Variant>(items));
}

// The 13-element request of the condition form.
Variant lookupRequest(const QString& table, const QString& number, const Variant& params, bool multi,
                      const QString& current) {
    // The order is fixed: table, query number, parameters, multiple choice and current value are
    // elements 0 to 4, and the tests vary only these. The rest is the same in each request.
    return array({Variant(table), Variant(number), params, Variant(multi), Variant(current),
                  Variant("SDTest"), Variant("SDTest"), Variant(0), Variant::null(), Variant::null(),
                  Variant(true), Variant(true), Variant("QMDB7.2.0000")});
}

Variant counter(const QString& function, const Variant& params) {
    // The parameters are passed by reference, which needs a variable that can be changed, so the
    // constant argument is copied first.
    Variant p = params;
    VariantArgs args{Variant(function), Variant::reference(p), array({"SDTest", "SDTest"})};
    return platform::invoke(ServiceFixture::service("Com_Counter"), "GetCounter", args);
}

// Takes the first cell of each answered row, which is its code. A cancelled lookup answers no
// array and gives an empty list.
QStringList codes(const Variant& answer) {
    QStringList list;
    if (answer.isArray())
        for (int i = answer.lowBound(); i <= answer.highBound(); ++i)
            list << answer.at(i).at(0).toText();
    return list;
}

} // namespace

class tst_LookupServices : public QObject {
    Q_OBJECT

private:
    ServiceFixture f;

private slots:
    void initTestCase() { f.setUp(); }
    // Qt Test runs this after each test function and each data row, also after a failed one. The
    // hooks capture local variables by reference, so one left in place would point at variables
    // that no longer exist.
    void cleanup() {
        host::ServiceHooks::setLookupHook({});
        if (f.user != QLatin1String("KT"))
            f.signIn("KT");
    }

    void lookupAnswersChosenRows_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("number");
        QTest::addColumn<Variant>("params");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("search");     // typed into the search box
        QTest::addColumn<QStringList>("choose"); // codes to select; empty: cancel
        QTest::addColumn<QString>("listed");     // SQL giving the codes the window must list
        QTest::addColumn<QStringList>("answer"); // codes answered
        QTest::newRow("voucher types of kind F1")
            << "CMSMQ"
            << "06" << array({"F1"}) << false << ""
            << "" << QStringList{"A2"} << "SELECT MQ001 FROM CMSMQ WHERE MQ003 = 'F1' ORDER BY MQ001"
            << QStringList{"A2"};
        // A3 must already be selected when the window opens. Nothing is chosen, so the window is
        // cancelled, and the preselected row must not come back as the answer.
        QTest::newRow("current value preselected")
            << "CMSMQ"
            << "06" << array({"F1"}) << false << "A3"
            << "" << QStringList{} << "SELECT MQ001 FROM CMSMQ WHERE MQ003 = 'F1' ORDER BY MQ001"
            << QStringList{};
        QTest::newRow("cancelled") << "CMSMQ"
                                   << "06" << array({"F1"}) << false << ""
                                   << "" << QStringList{}
                                   << "SELECT MQ001 FROM CMSMQ WHERE MQ003 = 'F1' ORDER BY MQ001"
                                   << QStringList{};
        // A single parameter may be given as a plain text instead of an array with one element.
        QTest::newRow("sign-in codes, parameter as a text")
            << "CMSMS"
            << "01" << Variant("2") << false << ""
            << "" << QStringList{"S02"} << "SELECT MS002 FROM CMSMS WHERE MS001 = '2' ORDER BY MS002"
            << QStringList{"S02"};
        // The search looks for the text in any of the four line columns, MS003 to MS006, not only
        // in the first one.
        QTest::newRow("search narrows the list")
            << "CMSMS"
            << "01" << Variant("1") << false << ""
            << "修模" << QStringList{"N02"}
            << "SELECT MS002 FROM CMSMS WHERE MS001 = '1' AND (MS003 LIKE '%修模%' OR MS004 LIKE '%修模%'"
               " OR MS005 LIKE '%修模%' OR MS006 LIKE '%修模%') ORDER BY MS002"
            << QStringList{"N02"};
        QTest::newRow("multiple choice")
            << "COPMA"
            << "01" << Variant() << true << ""
            << "" << QStringList{"C00002", "C00005"} << "SELECT MA001 FROM COPMA ORDER BY MA001"
            << QStringList{"C00002", "C00005"};
    }
    void lookupAnswersChosenRows() {
        QFETCH(QString, table);
        QFETCH(QString, number);
        QFETCH(Variant, params);
        QFETCH(bool, multi);
        QFETCH(QString, current);
        QFETCH(QString, search);
        QFETCH(QStringList, choose);
        QFETCH(QString, listed);
        QFETCH(QStringList, answer);

        QStringList expectedListed;
        {
            // The codes the window must list are read directly, in the order in which it must show
            // them.
            host::Database db(f.dbPath);
            host::Statement s = db.prepare(listed);
            while (s.step())
                expectedListed << s.text(0);
        }
        // With no expected codes an empty window would pass, so the demo data has to supply some.
        QVERIFY(!expectedListed.isEmpty());
        QStringList shown;
        QStringList preselected;
        bool wasMulti = !multi;
        // Runs in place of the user while F2GetData waits. The preselected rows are read before
        // the search text is set and before any row is selected, as both could change them.
        host::ServiceHooks::setLookupHook([&](host::LookupDialog& d) {
            wasMulti = d.multiSelect();
            for (int r : d.chosenRows())
                preselected << d.row(r).at(0);
            d.setSearchText(search);
            for (int r : d.visibleRows())
                shown << d.row(r).at(0);
            // The first code is selected with false, which starts a new selection, and later ones
            // with true, which adds to it. For C00002 and C00005 the second call must keep the
            // first row selected.
            bool first = true;
            for (const QString& code : choose) {
                for (int r : d.visibleRows())
                    if (d.row(r).at(0) == code)
                        d.selectRow(r, !first);
                first = false;
            }
            // Returning false cancels the window, so a row without codes to choose stands for the
            // user closing it.
            return !choose.isEmpty();
        });
        const Variant result = platform::invoke(ServiceFixture::service("Com_F2Window"), "F2GetData",
                                                {lookupRequest(table, number, params, multi, current)});
        QCOMPARE(wasMulti, multi);
        QCOMPARE(shown, expectedListed);
        QCOMPARE(preselected, current.isEmpty() ? QStringList() : QStringList{current});
        QCOMPARE(codes(result), answer);
        // A cancelled lookup must answer an empty value, not an array without rows.
        if (answer.isEmpty()) {
            QVERIFY(result.isEmpty());
            return;
        }
        // Every row is [code, name, ...] as stored.
        QCOMPARE(result.lowBound(), 0);
        const Variant row = result.at(0);
        QVERIFY(row.count() >= 2);
        QVERIFY(!row.at(1).toText().isEmpty());
    }

    void noteLookupRowCarriesTheLines() {
        // The result of selectCode is returned as it is, so the window is accepted only if N01 is
        // in the list.
        host::ServiceHooks::setLookupHook([](host::LookupDialog& d) { return d.selectCode("N01"); });
        const Variant result = platform::invoke(ServiceFixture::service("Com_F2Window"), "F2GetData",
                                                {lookupRequest("CMSMS", "01", Variant("1"), false, "")});
        const QList<QVariant> stored =
            f.row("SELECT MS002, MS003, MS004, MS005, MS006 FROM CMSMS WHERE MS001 = '1' AND MS002 = 'N01'");
        const Variant row = result.at(0);
        // The code and the four text lines come in one row, so the caller can fill in the note
        // without a second query.
        QCOMPARE(row.count(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(row.at(i).toText(), stored[i].toString());
    }

    // A lookup with an unknown table code gives an empty answer without showing a window; the flag
    // would reveal one that opened.
    void unknownLookupOpensNothing() {
        bool opened = false;
        host::ServiceHooks::setLookupHook([&opened](host::LookupDialog&) { return opened = true; });
        const Variant result = platform::invoke(ServiceFixture::service("Com_F2Window"), "F2GetData",
                                                {lookupRequest("XXXXX", "06", array({"F1"}), false, "")});
        QVERIFY(result.isEmpty());
        QVERIFY(!opened);
    }

    void conditionSetsRoundTrip() {
        // A set with a text, a range and a list of rows, as the condition form encodes them.
        const Variant listRows =
            array({array({"A1", "新模訂單"}), array({"A2", "修模訂單"}), array({"A3", "外銷"})});
        // Each condition has four cells: field name, value, kind of condition and a last cell left
        // empty here. The value may be a text, two texts joined by a tilde for a range, or a
        // nested array of rows, and each of these must survive storage.
        const Variant data =
            array({array({"edtTA001", "A1", "", ""}),
                   array({"splTA002", "20040101001~20041231999", "sp_Range", ""}),
                   array({"splTA003", listRows, "sp_Discrete", ""}), array({"cboTA027", "0", "", ""})});
        f.signIn("AMY");
        QVERIFY(
            counter("InsertUserDEFOption", array({"SDTest", "AMY", "X1", "我的條件", "ZEZE02", data, "N"}))
                .toBool());

        // Mode "2" reads one set. Element 0 is the number of conditions and the conditions follow
        // from 1, so four of them give a high bound of 4 and condition i is found at i + 1.
        const Variant one = counter("GETUSERDEFOPTION", array({"2", "SDTest", "AMY", "ZEZE02", "X1"}));
        QCOMPARE(one.at(0).toInteger(), qint64(4));
        QCOMPARE(one.highBound(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(one.at(i + 1), data.at(i));

        // Saving under the same key replaces the set.
        const Variant smaller = array({array({"edtTA001", "A2", "", ""})});
        // The function name is written in another case here and must still be recognised. User,
        // code and program are as before, so the four old conditions give way to this one and none
        // of them remains.
        counter("insertuserdefoption", array({"SDTest", "AMY", "X1", "改過的", "ZEZE02", smaller, "N"}));
        const Variant replaced = counter("GetUserDEFOption", array({"2", "SDTest", "AMY", "ZEZE02", "X1"}));
        QCOMPARE(replaced.at(0).toInteger(), qint64(1));
        QCOMPARE(replaced.at(1), smaller.at(0));

        // The list: the user's own sets first, then others' shared ones; others' private sets never.
        f.signIn("JOHN");
        QVERIFY(
            counter("InsertUserDEFOption", array({"SDTest", "JOHN", "P1", "私人", "ZEZE02", smaller, "N"}))
                .toBool());
        f.signIn("AMY");
        // Mode "1" lists the sets for a program: the count first, then one row per set with code,
        // name, shared flag and owner. The count must agree with the high bound.
        const Variant list = counter("GetUserDEFOption", array({"1", "SDTest", "AMY", "ZEZE02"}));
        QCOMPARE(list.at(0).toInteger(), qint64(list.highBound()));
        QStringList rows;
        for (int i = 1; i <= list.highBound(); ++i) {
            const Variant r = list.at(i);
            QCOMPARE(r.count(), 4);
            rows << QStringList{r.at(0).toText(), r.at(1).toText(), r.at(2).toText(), r.at(3).toText()}.join(
                '|');
        }
        // The order matters: X1 belongs to Amy and comes first under its new name, then the set
        // that DS shares. P1 of John is missing.
        QCOMPARE(rows, (QStringList{"X1|改過的|N|AMY", "01|新模未列印|Y|DS"}));

        // The first call deletes the set and answers true; the second finds nothing left to delete
        // and answers false.
        QVERIFY(counter("DelUserDEFOption", array({"SDTest", "AMY", "X1", "ZEZE02"})).toBool());
        QVERIFY(!counter("DelUserDEFOption", array({"SDTest", "AMY", "X1", "ZEZE02"})).toBool());
        // A set that does not exist still gives an array, holding just the count 0, so callers can
        // read element 0 without a check.
        const Variant gone = counter("GetUserDEFOption", array({"2", "SDTest", "AMY", "ZEZE02", "X1"}));
        QCOMPARE(gone.highBound(), 0);
        QCOMPARE(gone.at(0).toInteger(), qint64(0));
    }

    // Each of these calls must answer an empty value instead of raising an error: a function name
    // that is not known, a set whose code is empty, and a list mode other than "1" or "2".
    void counterRefusesWhatItCannotDo_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<Variant>("params");
        QTest::newRow("unknown function") << "GETNEXTNUMBER" << array({"MTMTA"});
        QTest::newRow("set without a code")
            << "INSERTUSERDEFOPTION" << array({"SDTest", "AMY", "", "x", "ZEZE02", Variant(), "N"});
        QTest::newRow("unknown list mode") << "GETUSERDEFOPTION" << array({"3", "SDTest", "AMY", "ZEZE02"});
    }
    void counterRefusesWhatItCannotDo() {
        QFETCH(QString, function);
        QFETCH(Variant, params);
        QVERIFY(counter(function, params).isEmpty());
    }

    void phraseOfTheUser() {
        int windows = 0;
        // Counts the windows and picks row 1, the second in the list, so answering with the first
        // phrase by default would be noticed.
        host::ServiceHooks::setLookupHook([&windows](host::LookupDialog& d) {
            ++windows;
            d.selectRow(1);
            return true;
        });
        Variant phrase = ServiceFixture::service("Com_Phrase");
        auto get = [&phrase](const char* user) {
            return platform::invoke(phrase, "GetPhrase", {Variant(user), Variant("SDTest"), Variant(0)})
                .toText();
        };
        // Several phrases: the one chosen in the window.
        QCOMPARE(get("KT"),
                 f.row("SELECT MP003 FROM CMSMP WHERE MP001 = 'KT' AND MP002 = 2").value(0).toString());
        QCOMPARE(windows, 1);
        // One phrase: answered without a window; none: empty.
        QCOMPARE(get("DS"), f.row("SELECT MP003 FROM CMSMP WHERE MP001 = 'DS'").value(0).toString());
        QCOMPARE(get("NOBODY"), QString());
        // Still one: neither the user with a single phrase nor the one without any opened a
        // window.
        QCOMPARE(windows, 1);
    }
};

QTEST_MAIN(tst_LookupServices)
#include "tst_lookupservices.moc"
