/*
 * Calls the stored condition sets under different signed-in users and checks both the answer and
 * what the database holds afterwards. Each data row names the user, the function, its parameters
 * and one set to look at. The test signs that user in, sends the call through GetCounter and turns
 * the answer into text, then reads the tables directly, past the services under test. A new
 * database with three sets of AMY is made for every row, so rows that delete or store do not
 * affect each other.
 */
#include "ServiceFixture.h"

#include <QRegularExpression>

#include <memory>

using platform::Variant;
using platform::VariantArgs;

namespace {

// Wraps a braced list in one Variant, so that arrays can be nested as the services expect them.
Variant array(std::initializer_list<Variant> items) {
    return Variant(QList<Variant>(items));
}

// A table of one row with four fields, the value in second place. For "P-1" it reads back as
// "edtTA001|P-1||".
Variant oneRow(const QString& value) {
    return array({array({"edtTA001", value, "", ""})});
}

// The parameters are passed by reference, which needs a variable that can be changed, hence the
// copy; anything written back to it is dropped. The last argument stays SDTest even when the
// parameters name OTHERCO, so a row can ask for another company's set.
Variant counter(const QString& function, const Variant& params) {
    Variant p = params;
    VariantArgs args{Variant(function), Variant::reference(p), array({"SDTest", "SDTest"})};
    return platform::invoke(ServiceFixture::service("Com_Counter"), "GetCounter", args);
}

// An answer as text: "refused" for no answer, true/false, or the rows after the count, fields
// joined by "|" and rows by ";".
QString describe(const Variant& answer) {
    // Has to come first: an empty answer is no array either and would otherwise read as "false".
    if (answer.isEmpty())
        return QStringLiteral("refused");
    if (!answer.isArray())
        return answer.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    QStringList rows;
    // Starts one past the low bound to skip the count. An answer with a count and no rows gives an
    // empty text, which stays distinct from "refused".
    for (int i = answer.lowBound() + 1; i <= answer.highBound(); ++i) {
        QStringList fields;
        const Variant row = answer.at(i);
        for (int j = row.lowBound(); j <= row.highBound(); ++j)
            fields << row.at(j).toText();
        rows << fields.join('|');
    }
    return rows.join(';');
}

} // namespace

// The rights of the saved condition sets, checked by the store for the user signed in to the
// host program, whatever the form asks for.
class tst_ConditionSetRights : public QObject {
    Q_OBJECT

private:
    // Lives from init() to cleanup(); the two helpers below read the database through it.
    std::unique_ptr<ServiceFixture> f;

    // Name of the stored set company/owner/code; empty when there is none.
    QString storedName(const QString& key) const {
        // "SDTest/AMY/P1" gives company SDTest, owner AMY and code P1. A missing part reads as
        // empty and then matches no set made here.
        const QStringList k = key.split('/');
        const QList<QVariant> r = f->row(
            "SELECT MU005 FROM ADMMU WHERE MU001 = ?1 AND MU002 = ?2 AND MU003 = ?3 AND MU004 = 'ZEZE02'",
            {k.value(0), k.value(1), k.value(2)});
        // A set with an empty name would look like a missing one, so the sets stored by these
        // tests have names.
        return r.isEmpty() ? QString() : r[0].toString();
    }
    // Counts the condition rows of a set, which lie in a table of their own. This shows whether a
    // delete left rows behind or a refused store added some.
    int storedRows(const QString& key) const {
        const QStringList k = key.split('/');
        return f
            ->row("SELECT count(*) FROM ADMMV WHERE MV001 = ?1 AND MV002 = ?2 AND MV003 = ?3 AND MV004 = "
                  "'ZEZE02'",
                  {k.value(0), k.value(1), k.value(2)})
            .value(0)
            .toInt();
    }

private slots:
    // The sets are stored through the services themselves, so the user signed in at each step
    // matters. A failure here ends the row before its own call.
    void init() {
        f = std::make_unique<ServiceFixture>();
        f->setUp(4);
        // AMY's own sets: a private one, a shared one (shared by the super user for her), and a
        // private one in another company.
        f->signIn("AMY");
        QVERIFY(counter("INSERTUSERDEFOPTION",
                        array({"SDTest", "AMY", "P1", "私人", "ZEZE02", oneRow("P-1"), "N"}))
                    .toBool());
        // A user may keep a private set of her own in another company, and the rows for OTHERCO
        // need one to exist.
        QVERIFY(counter("INSERTUSERDEFOPTION",
                        array({"OTHERCO", "AMY", "P1", "別家", "ZEZE02", oneRow("O-1"), "N"}))
                    .toBool());
        f->signIn("KT");
        // Stored as KT, because AMY herself may not store a shared set.
        QVERIFY(counter("INSERTUSERDEFOPTION",
                        array({"SDTest", "AMY", "S1", "共用", "ZEZE02", oneRow("S-1"), "Y"}))
                    .toBool());
    }
    // The services are unregistered first, since they work on a database file in the folder that
    // goes away with the fixture.
    void cleanup() {
        host::unregisterHostServices();
        f.reset();
    }

    void rightsOfTheSignedInUser_data() {
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<QString>("function");
        QTest::addColumn<Variant>("params");
        QTest::addColumn<QString>("answer"); // as describe() gives it
        QTest::addColumn<QString>("key");    // company/owner/code of the set to look at afterwards
        QTest::addColumn<QString>("stored"); // its name then; empty: no such set

        // Order of the delete parameters: company, owner, code, program. The read calls below use
        // another order.
        const Variant delP1 = array({"SDTest", "AMY", "P1", "ZEZE02"});
        QTest::newRow("owner deletes own set") << "AMY"
                                               << "DELUSERDEFOPTION" << delP1 << "true"
                                               << "SDTest/AMY/P1"
                                               << "";
        QTest::newRow("another user may not delete") << "DS"
                                                     << "DELUSERDEFOPTION" << delP1 << "refused"
                                                     << "SDTest/AMY/P1"
                                                     << "私人";
        QTest::newRow("super user deletes another's set") << "KT"
                                                          << "DELUSERDEFOPTION" << delP1 << "true"
                                                          << "SDTest/AMY/P1"
                                                          << "";
        // KT may delete the sets of others in SDTest, but that right does not reach into OTHERCO.
        QTest::newRow("super user only in own company")
            << "KT"
            << "DELUSERDEFOPTION" << array({"OTHERCO", "AMY", "P1", "ZEZE02"}) << "refused"
            << "OTHERCO/AMY/P1"
            << "別家";
        QTest::newRow("nobody signed in may not delete") << ""
                                                         << "DELUSERDEFOPTION" << delP1 << "refused"
                                                         << "SDTest/AMY/P1"
                                                         << "私人";

        // Order of the store parameters: company, owner, code, name, program, rows, shared flag.
        QTest::newRow("own set stored")
            << "AMY"
            << "INSERTUSERDEFOPTION" << array({"SDTest", "AMY", "N1", "新的", "ZEZE02", oneRow("N-1"), "N"})
            << "true"
            << "SDTest/AMY/N1"
            << "新的";
        QTest::newRow("set for another owner refused")
            << "DS"
            << "INSERTUSERDEFOPTION" << array({"SDTest", "AMY", "N1", "冒名", "ZEZE02", oneRow("N-1"), "Y"})
            << "refused"
            << "SDTest/AMY/N1"
            << "";
        // P1 exists already, so storing it would replace it. The old name must still be there
        // after the refusal.
        QTest::newRow("another owner's set not replaced")
            << "DS"
            << "INSERTUSERDEFOPTION" << array({"SDTest", "AMY", "P1", "改掉", "ZEZE02", oneRow("X"), "Y"})
            << "refused"
            << "SDTest/AMY/P1"
            << "私人";
        QTest::newRow("super user stores for another owner")
            << "KT"
            << "INSERTUSERDEFOPTION" << array({"SDTest", "AMY", "N1", "代存", "ZEZE02", oneRow("N-1"), "N"})
            << "true"
            << "SDTest/AMY/N1"
            << "代存";
        QTest::newRow("shared set refused for a user who is not super user")
            << "AMY"
            << "INSERTUSERDEFOPTION" << array({"SDTest", "AMY", "N1", "分享", "ZEZE02", oneRow("N-1"), "Y"})
            << "refused"
            << "SDTest/AMY/N1"
            << "";
        // If only a capital Y were checked, a user could get round the rule with a small one.
        QTest::newRow("shared flag in lower case is shared too")
            << "AMY"
            << "INSERTUSERDEFOPTION" << array({"SDTest", "AMY", "N1", "分享", "ZEZE02", oneRow("N-1"), "y"})
            << "refused"
            << "SDTest/AMY/N1"
            << "";
        // Owning the set is not enough: storing with the shared flag needs the super user, even
        // for a set that is shared already.
        QTest::newRow("own shared set not replaced by its owner as shared")
            << "AMY"
            << "INSERTUSERDEFOPTION" << array({"SDTest", "AMY", "S1", "改名", "ZEZE02", oneRow("S-2"), "Y"})
            << "refused"
            << "SDTest/AMY/S1"
            << "共用";
        QTest::newRow("super user stores a shared set")
            << "KT"
            << "INSERTUSERDEFOPTION" << array({"SDTest", "KT", "N1", "大家", "ZEZE02", oneRow("N-1"), "Y"})
            << "true"
            << "SDTest/KT/N1"
            << "大家";
        // KT is the owner here, so the refusal comes from the shared flag in another company.
        QTest::newRow("super user only shares in own company")
            << "KT"
            << "INSERTUSERDEFOPTION" << array({"OTHERCO", "KT", "N1", "別家", "ZEZE02", oneRow("N-1"), "Y"})
            << "refused"
            << "OTHERCO/KT/N1"
            << "";
        QTest::newRow("nobody signed in may not store")
            << ""
            << "INSERTUSERDEFOPTION" << array({"SDTest", "AMY", "N1", "無人", "ZEZE02", oneRow("N-1"), "N"})
            << "refused"
            << "SDTest/AMY/N1"
            << "";

        // The leading "2" asks for the rows of one set, and the code comes last. A leading "1"
        // asks for the list of sets and takes no code.
        const Variant readP1 = array({"2", "SDTest", "AMY", "ZEZE02", "P1"});
        const Variant readS1 = array({"2", "SDTest", "AMY", "ZEZE02", "S1"});
        QTest::newRow("owner reads own private rows") << "AMY"
                                                      << "GETUSERDEFOPTION" << readP1 << "edtTA001|P-1||"
                                                      << "SDTest/AMY/P1"
                                                      << "私人";
        QTest::newRow("another's private rows refused") << "DS"
                                                        << "GETUSERDEFOPTION" << readP1 << "refused"
                                                        << "SDTest/AMY/P1"
                                                        << "私人";
        QTest::newRow("another's shared rows answered") << "DS"
                                                        << "GETUSERDEFOPTION" << readS1 << "edtTA001|S-1||"
                                                        << "SDTest/AMY/S1"
                                                        << "共用";
        QTest::newRow("super user reads private rows") << "KT"
                                                       << "GETUSERDEFOPTION" << readP1 << "edtTA001|P-1||"
                                                       << "SDTest/AMY/P1"
                                                       << "私人";
        // Answered like a private set, so the caller cannot learn which codes another user has.
        QTest::newRow("another's missing set refused")
            << "DS"
            << "GETUSERDEFOPTION" << array({"2", "SDTest", "AMY", "ZEZE02", "NONE"}) << "refused"
            << "SDTest/AMY/NONE"
            << "";
        QTest::newRow("nobody reads private rows") << ""
                                                   << "GETUSERDEFOPTION" << readP1 << "refused"
                                                   << "SDTest/AMY/P1"
                                                   << "私人";

        // Each entry is code, name, shared flag and owner, with the user's own sets first. Set 01
        // is not stored by init(), so it comes with the demo data. AMY's private P1 must not
        // appear.
        QTest::newRow("list for oneself: own and others' shared")
            << "DS"
            << "GETUSERDEFOPTION" << array({"1", "SDTest", "DS", "ZEZE02"})
            << "01|新模未列印|Y|DS;S1|共用|Y|AMY"
            << "SDTest/AMY/P1"
            << "私人";
        QTest::newRow("list as another user refused")
            << "DS"
            << "GETUSERDEFOPTION" << array({"1", "SDTest", "AMY", "ZEZE02"}) << "refused"
            << "SDTest/AMY/P1"
            << "私人";
        // KT gets the list as AMY would see it, with her private P1, but without her set in
        // OTHERCO.
        QTest::newRow("super user lists as another user")
            << "KT"
            << "GETUSERDEFOPTION" << array({"1", "SDTest", "AMY", "ZEZE02"})
            << "P1|私人|N|AMY;S1|共用|Y|AMY;01|新模未列印|Y|DS"
            << "SDTest/AMY/P1"
            << "私人";
        // The owner asked for is empty as well, so an empty name must not pass as equal to the
        // empty user.
        QTest::newRow("nobody signed in lists nothing")
            << ""
            << "GETUSERDEFOPTION" << array({"1", "SDTest", "", "ZEZE02"}) << "refused"
            << "SDTest/AMY/P1"
            << "私人";
    }
    void rightsOfTheSignedInUser() {
        QFETCH(QString, signedIn);
        QFETCH(QString, function);
        QFETCH(Variant, params);
        QFETCH(QString, answer);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        // Taken before the call, to compare with afterwards.
        const int rowsBefore = storedRows(key);
        f->signIn(signedIn);
        // A refusal is logged with its reason; an allowed call logs none.
        const QRegularExpression refusal(function + QStringLiteral(": refused, "));
        // ignoreMessage() also fails the test if the message never comes, so a refusal without a
        // log entry is caught. It has to be set up before the call.
        if (answer == QLatin1String("refused"))
            QTest::ignoreMessage(QtWarningMsg, refusal);
        else
            QTest::failOnWarning(refusal);

        QCOMPARE(describe(counter(function, params)), answer);
        QCOMPARE(storedName(key), stored);
        // A refused call or a read must leave the row count as it was. Otherwise a delete, with an
        // empty stored name, must leave 0 rows, and a store must leave 1, since oneRow() gives a
        // single row.
        if (answer == QLatin1String("refused") || function == QLatin1String("GETUSERDEFOPTION"))
            QCOMPARE(storedRows(key), rowsBefore); // nothing of the set changed
        else
            QCOMPARE(storedRows(key), stored.isEmpty() ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(tst_ConditionSetRights)
#include "tst_conditionsetrights.moc"
