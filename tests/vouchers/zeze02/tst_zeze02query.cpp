// The mold-order query as the form composes it, in both SQL dialects: by the conditions on the
// form and for one voucher, with the user's data rights, and the key condition of the counts.
#include "Zeze02Fixture.h"

#include "vouchers/zeze02/Zeze02LayoutClass.h"

using platform::Variant;

namespace {

// The expected text is compared character by character, so the spaces at the end of each piece
// matter: they separate it from the next piece, and a lost one fails every test of this dialect.
const QString Select0 = QStringLiteral(
    "SELECT MTMTA.*,MTMTB.*,TB009+'-'+TB010+'-'+TB011 AS TB009C,TA031+TA032 AS TA031C,TA020+TA033 AS TA020C,"
    "MB002 AS MTMMB002,MB003 AS MTMMB003,MB004 AS MTMMB004,MB005 AS MTMMB005,MB006 AS MTMMB006,"
    "MA002 AS COPMA002,MA008 AS COPMA008,MA009 AS COPMA009,MQ002 AS CMSMQ002,MTMTA.CREATOR AS M_CREATOR, "
    "ADMMF.MF002 AS ADMMF002,TA029+'-'+TA030 AS TA029C ,MB022,A.MF002 AS AMF002 ");
// The outer joins stand in the FROM part here, so the WHERE part needs none. ADMMF is joined
// twice, once through TA028 and once as A through the creator, which is where the column AMF002
// comes from.
const QString From0 =
    QStringLiteral("FROM $$MTMTA MTMTA LEFT JOIN $$MTMTB MTMTB ON TA001=TB001 AND TA002=TB002 "
                   "LEFT JOIN $$CMSMQ CMSMQ ON TA001=MQ001 LEFT JOIN $$COPMA COPMA ON TA007=MA001 "
                   "LEFT JOIN $$MTMMB MTMMB ON TA006=MB001 LEFT JOIN $$ADMMF ADMMF ON TA028=MF001 "
                   "LEFT JOIN $$ADMMF A ON MTMTA.CREATOR=A.MF001 ");
// This dialect joins texts with || instead of + and names the MTMTB columns one by one. It has no
// ADMMF columns and no M_CREATOR, so its FROM part names five tables.
const QString Select1 = QStringLiteral(
    "SELECT MTMTA.*,TB003,TB004,TB007,TB005,TB006,TB013,TB014,TB009||'-'||TB010||'-'||TB011 AS TB009C,"
    "TB008,TB012,TA031+TA032 AS TA031C,TA020+TA033 AS TA020C,MB002 AS MTMMB002,MB003 AS MTMMB003,"
    "MB004 AS MTMMB004,MB005 AS MTMMB005,MB006 AS MTMMB006,MA002 AS COPMA002,MA008 AS COPMA008,"
    "MA009 AS COPMA009,MQ002 AS CMSMQ002 ");
const QString From1 =
    QStringLiteral("FROM $$MTMTA MTMTA, $$MTMTB MTMTB, $$CMSMQ CMSMQ, $$COPMA COPMA, $$MTMMB MTMMB ");
// The outer joins of this dialect are conditions marked with (+). They must stand in the WHERE
// part, ahead of the conditions from the form.
const QString Joins1 = QStringLiteral(
    "TA001=TB001(+) AND TA002=TB002(+) AND TA001=MQ001(+) AND TA007=MA001(+) AND TA006=MB001(+)");

// The composed query of a dialect with the conditions after its own where text.
QString query(int dialect, const QString& conditions) {
    // Opens a bracket that the caller's text has to close. With " and (TA001='A1')) " the first
    // closing bracket ends the condition and the second ends the WHERE group. The two spaces that
    // meet after 1=1 are part of the expected text.
    if (dialect == 0)
        return Select0 + From0 + QStringLiteral("WHERE (1=1 ") + conditions;
    return Select1 + From1 + QStringLiteral("WHERE (") + Joins1 + QLatin1Char(' ') + conditions;
}

} // namespace

class tst_Zeze02Query : public QObject {
    Q_OBJECT

    std::unique_ptr<Zeze02Installation> m_inst;
    std::unique_ptr<DialogsSeen> m_dialogs;
    QPointer<TfrmZeze02Probe> m_form;

    // The installation is made here and not in init(), because each test chooses its dialect. The
    // form is stored before it is opened, so cleanup() frees it even when opening fails and null
    // is returned.
    TfrmZeze02Probe* openForm(int dialect, const QString& user = QStringLiteral("KT")) {
        m_inst = std::make_unique<Zeze02Installation>(dialect);
        m_form = new TfrmZeze02Probe;
        m_form->SetHostServices(DemoInstallation::services());
        if (!m_form->OpenWithParams(m_form->openParams(user)))
            return nullptr;
        return m_form;
    }

private slots:
    void initTestCase() { TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so")); }
    void init() { m_dialogs = std::make_unique<DialogsSeen>(); }
    // The form and its pending events go before the services and the installation they may still
    // use. The dialog recorder goes last.
    void cleanup() {
        if (m_form)
            m_form->free();
        formtest::drain();
        host::unregisterHostServices();
        m_inst.reset();
        m_dialogs.reset();
    }

    void byTheConditionsOnTheForm_data() {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("type");
        // Index in the confirmation box: 0 gives TA027='Y', 1 gives 'N', 2 gives 'V', and 3 takes
        // all and adds no condition.
        QTest::addColumn<int>("confirmation");
        // Index in the print-status box: 0 is printed, TA025<>0; 1 is not printed, TA025=0; 2
        // takes both and adds no condition.
        QTest::addColumn<int>("printStatus");
        QTest::addColumn<QStringList>("numbers"); // begin and end of the order-number range
        QTest::addColumn<QString>("conditions");
        // The example: order type A1, all in both status boxes, every panel empty, no data rights.
        QTest::newRow("example, dialect 0") << 0 << "KT"
                                            << "A1" << 3 << 2 << QStringList{"", ""} << " and (TA001='A1')) ";
        QTest::newRow("example, dialect 1") << 1 << "KT"
                                            << "A1" << 3 << 2 << QStringList{"", ""} << " and (TA001='A1')) ";
        QTest::newRow("the form's start: confirmed, not printed")
            << 0 << "KT"
            << "A2" << 0 << 1 << QStringList{"", ""} << " and (TA001='A2') and (TA027='Y') and (TA025=0)) ";
        QTest::newRow("void, printed")
            << 1 << "KT"
            << "A2" << 2 << 0 << QStringList{"", ""} << " and (TA001='A2') and (TA027='V') and (TA025<>0)) ";
        // Begin and end differ, so the panel gives a Between condition. It brings a space of its
        // own on both sides, hence the double spaces around it.
        QTest::newRow("a number range") << 0 << "KT"
                                        << "A1" << 1 << 2 << QStringList{"20240101001", "20240131999"}
                                        << " and (TA001='A1') and  (TA002 Between '20240101001' and "
                                           "'20240131999')  and (TA027='N')) ";
        // The same number at both ends becomes a plain comparison instead of a range from a value
        // to itself.
        QTest::newRow("one number") << 1 << "KT"
                                    << "A1" << 3 << 2 << QStringList{"20240105001", "20240105001"}
                                    << " and (TA001='A1') and  (TA002='20240105001')) ";
        // A quote in the order type stays inside its literal.
        QTest::newRow("a quote in the type")
            << 0 << "KT"
            << "A'1" << 3 << 2 << QStringList{"", ""} << " and (TA001='A''1')) ";
        // AMY sees the orders of type A1 only: her data-rights condition joins the report's.
        QTest::newRow("data rights, dialect 0")
            << 0 << "AMY"
            << "A1" << 3 << 2 << QStringList{"", ""} << " and (TA001='A1')) and (MTMTA.TA001='A1') ";
        // The rights condition follows the closed WHERE group, so it limits the result as a whole
        // and does not mix with the conditions inside the brackets. It names MTMTA in full, unlike
        // the conditions from the form.
        QTest::newRow("data rights, dialect 1")
            << 1 << "AMY"
            << "A1" << 3 << 2 << QStringList{"", ""} << " and (TA001='A1')) and (MTMTA.TA001='A1') ";
    }
    void byTheConditionsOnTheForm() {
        QFETCH(int, dialect);
        QFETCH(QString, user);
        QFETCH(QString, type);
        QFETCH(int, confirmation);
        QFETCH(int, printStatus);
        QFETCH(QStringList, numbers);
        QFETCH(QString, conditions);
        TfrmZeze02Probe* form = openForm(dialect, user);
        QVERIFY(form);
        form->edtTA001()->setText(type);
        form->cboTA027()->setItemIndex(confirmation);
        form->cboPrintSts()->setItemIndex(printStatus);
        form->splTA002()->edBegin->setText(numbers[0]);
        form->splTA002()->edFinal->setText(numbers[1]);
        QVERIFY(form->PrintByConditions(true));
        // Compares the whole list, so the test also shows that one request composes exactly one
        // query.
        QCOMPARE(form->queries, QStringList{query(dialect, conditions)});
        QVERIFY(m_dialogs->texts.isEmpty());
    }

    void aListOfNumbersAndDateRanges() {
        TfrmZeze02Probe* form = openForm(0);
        QVERIFY(form);
        form->edtTA001()->setText(QStringLiteral("A1"));
        form->cboTA027()->setItemIndex(3);
        form->cboPrintSts()->setItemIndex(2);
        // Order numbers chosen one by one, dates typed as the form shows them.
        controls::TSelectPanel* numbers = form->splTA002();
        numbers->setStyle(controls::sp_UserChoice);
        numbers->setUserChoice(false);
        QVERIFY(numbers->ListBox->AddRow({QStringLiteral("20240105001")}));
        // The quote in this number must be doubled inside the IN list, as it is in a single
        // comparison.
        QVERIFY(numbers->ListBox->AddRow({QStringLiteral("2024'0106")}));
        // Begin is later than end on purpose. The expected range runs from 20240101 to 20240201,
        // so the two dates are put in order, and the slashes are dropped for the server.
        form->splTA003()->edBegin->setText(QStringLiteral("2024/02/01"));
        form->splTA003()->edFinal->setText(QStringLiteral("2024/01/01"));
        // Only the end is given. The condition then has no lower limit and also takes orders with
        // no date at all, through TA004 IS NULL.
        form->splTA004()->edFinal->setText(QStringLiteral("2024/03/31"));
        QVERIFY(form->PrintByConditions(true));
        QCOMPARE(form->queries,
                 QStringList{
                     query(0, QStringLiteral(" and (TA001='A1') and (TA002 IN ('20240105001', "
                                             "'2024''0106')) and  (TA003 Between '20240101' and "
                                             "'20240201')  and  (TA004<= '20240331' OR TA004 IS NULL )) "))});
    }

    void faxAndEmailAddTheSendStatus() {
        TfrmZeze02Probe* form = openForm(1);
        QVERIFY(form);
        form->edtTA001()->setText(QStringLiteral("A3"));
        form->rgSendType()->setItemIndex(1);
        // The form is not shown here, so no mouse click can be sent. The click handler is called
        // by hand after the index is set, since it is what puts the status boxes into their state
        // for sending.
        form->rgSendType()->OnClick(form->rgSendType());
        QVERIFY(form->PrintByConditions(true));
        // Fax and e-mail forces confirmed vouchers, printed or not; not yet sent is the start.
        QCOMPARE(form->queries, QStringList{query(1, QStringLiteral(" and (TA001='A3') and (TA027='Y') and "
                                                                    "(TA024= 0 )) "))});
        // Send status 0 asks for orders already sent, TA024<>0, and 2 further down drops the
        // condition. The queries add up in the list, so the second and third requests are read at
        // positions 1 and 2.
        form->cboSendStatus()->setItemIndex(0);
        QVERIFY(form->PrintByConditions(true));
        QCOMPARE(form->queries.value(1),
                 query(1, QStringLiteral(" and (TA001='A3') and (TA027='Y') and (TA024<> 0 )) ")));
        form->cboSendStatus()->setItemIndex(2);
        QVERIFY(form->PrintByConditions(true));
        QCOMPARE(form->queries.value(2), query(1, QStringLiteral(" and (TA001='A3') and (TA027='Y')) ")));
    }

    void oneVoucherByItsKey_data() {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("conditions");
        QTest::newRow("dialect 0, with a number") << 0 << "20240105001"
                                                  << " and (TA001='A1') and (TA002='20240105001')) ";
        QTest::newRow("dialect 1, with a number") << 1 << "20240105001"
                                                  << " and (TA001='A1') and (TA002='20240105001')) ";
        // No number: every order of the type.
        QTest::newRow("dialect 0, no number") << 0 << ""
                                              << " and (TA001='A1')) ";
        QTest::newRow("dialect 1, no number") << 1 << ""
                                              << " and (TA001='A1')) ";
    }
    void oneVoucherByItsKey() {
        QFETCH(int, dialect);
        QFETCH(QString, number);
        QFETCH(QString, conditions);
        TfrmZeze02Probe* form = openForm(dialect);
        QVERIFY(form);
        // The form has just opened with its boxes on confirmed and not printed, yet neither
        // condition appears in the expected query: a voucher asked for by its key is found
        // whatever its status.
        QVERIFY(form->PrintVoucher(Variant(QList<Variant>{"A1", number}), false));
        QCOMPARE(form->queries, QStringList{query(dialect, conditions)});
        QVERIFY(m_dialogs->texts.isEmpty());
    }

    void quotesInAVoucherKeyStayInTheirLiterals() {
        TfrmZeze02Probe* form = openForm(0);
        QVERIFY(form);
        Variant q;
        // BuildQuery() fills q and ComposeQuery() completes it in place, so they have to run in
        // this order. Calling them directly checks the text without an output request.
        form->BuildQuery(1, Variant(QList<Variant>{"A'1", "0'1"}), q);
        form->ComposeQuery(q);
        QCOMPARE(q.toText(), query(0, QStringLiteral(" and (TA001='A''1') and (TA002='0''1')) ")));
    }

    void theKeyConditionOfTheCounts_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("condition");
        QTest::newRow("plain") << "A1"
                               << "20240105001"
                               << "TA001='A1' and TA002='20240105001'";
        // The number comes out as 'x'' or ''1''=''1', a single literal compared with TA002. With
        // single quotes the text would end the literal early and the condition could match every
        // order of the type.
        QTest::newRow("quotes doubled") << "A'1"
                                        << "x' or '1'='1"
                                        << "TA001='A''1' and TA002='x'' or ''1''=''1'";
    }
    void theKeyConditionOfTheCounts() {
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(QString, condition);
        // Needs no form or installation, as the condition depends on the two texts alone.
        QCOMPARE(MoldOrderKeyCondition(type, number), condition);
    }
};

QTEST_MAIN(tst_Zeze02Query)
#include "tst_zeze02query.moc"
