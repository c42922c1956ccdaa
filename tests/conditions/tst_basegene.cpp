/*
 * Drives the test option form against a demo installation, from opening through date checks,
 * required fields and page changes to the collected result, and checks the messages it reports on
 * the way. init() makes a new installation for each case; the case then stores its settings,
 * builds the form with openForm() and calls OpenWithParams itself, so settings and services are in
 * place before the form reads them. Message boxes need no user: one responder, installed at the
 * start, keeps each request in m_dialogs and answers OK, and the cases count and compare those
 * requests. cleanup() frees the form before the installation it works on is dropped.
 */
#include "ConditionTestForm.h"
#include "FormTestSupport.h"

#include "platform/components/Button.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PageControl.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using platform::Variant;

namespace {

// Reads the expected wording from the installation's own message table, by type and id, so the
// cases do not repeat message texts. When no row matches, the answer is an empty string instead of
// an error, and a comparison with a real dialog text then fails.
QString messageTemplate(const DemoInstallation& inst, const QString& type, const QString& id) {
    host::Database db(inst.dbPath);
    host::Statement s = db.prepare(QStringLiteral("SELECT MS003 FROM ADMMS WHERE MS001 = ?1 AND MS002 = ?2"));
    s.bindValue(1, type);
    s.bindValue(2, id);
    return s.step() ? s.value(0).toString() : QString();
}

using formtest::drain;
using formtest::showActive;

} // namespace

// Qt Test runs the slots in this order and calls init() and cleanup() around each data row, so the
// rows of a data-driven case do not share an installation or a form. A slot ending in _data
// supplies the rows for the slot of the same name without it.
class tst_BaseGene : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensAgainstTheDemo();
    void failedStarts_data();
    void failedStarts();
    void normalizeDateByKind_data();
    void normalizeDateByKind();
    void collectsTheConditionResult();
    void rangeStoredInOrder();
    void requiredFieldBlocksOk();
    void requiredFieldsReplaced();
    void invalidDateRefusesPageChange();
    void invalidDateBlocksTheRun_data();
    void invalidDateBlocksTheRun();
    void enterMovesThroughControlsAndPages();
    void runRequest_data();
    void runRequest();
    void reportCodeRecordsAndShows();
    void failingCheckIsNoNotFound();

private:
    // Has to outlive the form: cleanup() resets it last, after the form is gone and the services
    // are unregistered.
    std::unique_ptr<DemoInstallation> m_inst;
    // Requests in the order they were shown. init() empties it, so a count of 1 means one box in
    // the current row.
    QList<platform::MessageDialogRequest> m_dialogs;
    // A guarded pointer, because a form that fails to open frees itself through a posted close. It
    // then turns null and cleanup() does not free the form a second time.
    QPointer<TfrmZezTest> m_form;
    // Gives a form that is connected but not yet opened. The default name is one the program
    // accepts; failedStarts() passes another to be refused.
    TfrmZezTest* openForm(const QString& name = QStringLiteral("frmZezTest"));
};

void tst_BaseGene::initTestCase() {
    // The program code comes from the module's file name.
    TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
    // The lambda holds this, which is valid as long as the cases run. Answering mrOk at once keeps
    // a modal box from halting the run.
    platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
        m_dialogs << r;
        return int(platform::mrOk);
    });
}

void tst_BaseGene::init() {
    m_inst = std::make_unique<DemoInstallation>();
    m_dialogs.clear();
}

void tst_BaseGene::cleanup() {
    if (m_form)
        m_form->free();
    // Runs what is still posted, such as the close of a form that failed to open, while the
    // services and the installation still exist.
    drain();
    host::unregisterHostServices();
    m_inst.reset();
}

// m_form is overwritten without freeing what it held, so call this once per row or free the
// earlier form first.
TfrmZezTest* tst_BaseGene::openForm(const QString& name) {
    m_form = new TfrmZezTest(name);
    m_form->SetHostServices(DemoInstallation::services());
    return m_form;
}

void tst_BaseGene::opensAgainstTheDemo() {
    TfrmZezTest* f = openForm();
    // Puts a recorder over the demo's services, which still do the work. It has to be set before
    // OpenWithParams, since that call asks for the services whose names are looked up in calls()
    // below.
    const auto services = formtest::RecordingObject::over(DemoInstallation::services());
    f->SetHostServices(services->asVariant());
    QVERIFY(f->OpenWithParams(f->openParams()));
    QVERIFY2(f->ErrorCodes().isEmpty(), qPrintable(f->ErrorCodes() + f->ErrorTexts()));
    // The module name Zeze02Z.so, set in initTestCase(), leads to the code ZEZE02 and the server
    // class ZEZE02S.Class1.
    QCOMPARE(f->ProgramID(), QStringLiteral("ZEZE02"));
    QCOMPARE(f->ServerClass(), QStringLiteral("ZEZE02S.Class1"));
    QCOMPARE(f->ProgramName(), QStringLiteral("模具訂單憑證列印"));
    QCOMPARE(f->caption(), QStringLiteral("模具訂單憑證列印[示範精密模具]"));
    QCOMPARE(f->UserID(), QStringLiteral("KT"));
    QCOMPARE(f->DBName(), QStringLiteral("SDTest"));
    QCOMPARE(f->DateKind(), 1);
    QCOMPARE(f->DateSeparator(), QStringLiteral("/"));
    // The in-process server: the object is there and the socket stays unconnected.
    QVERIFY(f->AppServer().isObject());
    QVERIFY(!f->MainMidas()->connected());
    // ServiceFlags 1, 4 and 8 of the option form bring the optional services.
    for (const QString& service :
         {QStringLiteral("Com_VarManager"), QStringLiteral("Com_Validator"), QStringLiteral("Com_F2Window"),
          QStringLiteral("Com_Counter"), QStringLiteral("Com_Phrase")})
        QVERIFY2(services->calls().contains(service), qPrintable(service));
    // The four are splDate, edtTA001, cboType and edPrintDate, in that order;
    // collectsTheConditionResult() reads them back by these positions, counted from 1.
    QCOMPARE(f->ConditionCount(), 4);
    QCOMPARE(f->DateFields(), QStringLiteral("splDate,edPrintDate"));
    QVERIFY(m_dialogs.isEmpty());

    // Ctrl+Alt+I tells the database version the form read and its last calls.
    QVERIFY(showActive(f));
    // The key goes to the focused widget, and there is none until the window is active. That is
    // why showActive() has to succeed first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].type, platform::mtInformation);
    const QStringList details = m_dialogs[0].text.split(QStringLiteral("\r\n"));
    QCOMPARE(details.value(0), QStringLiteral("Last Common Group Message :"));
    QCOMPARE(details.value(1), QStringLiteral("DBVersion  : QMDB7.2.0000"));
    QCOMPARE(details.value(3), QStringLiteral("CheckValue : ADMMB-01")); // the program's name
    m_dialogs.clear();

    // A second start changes nothing.
    QVERIFY(!f->OpenWithParams(Variant(QList<Variant>{"XX", "Other", "Other", 0})));
    // The second call was given other values than the first, so a form that took them over before
    // refusing would show here.
    QCOMPARE(f->CompanyID(), QStringLiteral("SDTest"));
    QCOMPARE(f->UserID(), QStringLiteral("KT"));
}

// The codes column is the whole of ErrorCodes(): each entry is type, semicolon, id, semicolon and
// a blank, one after the other. The last row therefore records two entries, -1 and 000006,
// although only the second, named in shownId, reaches the user in a box.
void tst_BaseGene::failedStarts_data() {
    QTest::addColumn<QString>("formName");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("shownId");
    QTest::newRow("form name does not match the program") << "frmAbcTest"
                                                          << "127.0.0.1"
                                                          << "E;000036; "
                                                          << "000036";
    // A remote server that cannot be reached: the failure is recorded, then the server is reported missing.
    QTest::newRow("no server") << "frmZezTest"
                               << "10.1.2.3"
                               << "E;-1; E;000006; "
                               << "000006";
}

void tst_BaseGene::failedStarts() {
    QFETCH(QString, formName);
    QFETCH(QString, address);
    QFETCH(QString, codes);
    QFETCH(QString, shownId);
    // Stored before the form opens, because OpenWithParams is what tries to reach the address.
    m_inst->setServerAddress(address);
    TfrmZezTest* f = openForm(formName);
    QVERIFY(!f->OpenWithParams(f->openParams()));
    QCOMPARE(f->ErrorCodes(), codes);
    QVERIFY(f->AppServer().isEmpty());
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].type, platform::mtError);
    QCOMPARE(m_dialogs[0].text, messageTemplate(*m_inst, QStringLiteral("E"), shownId));
    // Up to here the form still exists and can be asked for its codes, since its close is only
    // posted. After draining, f is dangling and only the guarded m_form may be looked at.
    drain();
    QVERIFY2(m_form.isNull(), "the posted close frees the form");
}

// sys001 is the date kind and sys002 the separator. The eight-letter result is year, month and day
// whatever the kind, so the first five rows write 5 January 2004 in five ways and expect the same
// 20040105.
void tst_BaseGene::normalizeDateByKind_data() {
    QTest::addColumn<QString>("sys001");
    QTest::addColumn<QString>("sys002");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("mask");
    // Month and day have one digit each here and are padded: 2004/1/5 becomes 20040105.
    QTest::newRow("kind 1") << "1"
                            << "/"
                            << "2004/1/5"
                            << "20040105"
                            << "9999/99/99;1; ";
    // Kind 2 reads the month first, so 01/05/2004 is 5 January; kind 3 below reads the day first
    // and needs 05-01-2004 for the same day.
    QTest::newRow("kind 2") << "2"
                            << "/"
                            << "01/05/2004"
                            << "20040105"
                            << "99/99/9999;1; ";
    QTest::newRow("kind 3") << "3"
                            << "-"
                            << "05-01-2004"
                            << "20040105"
                            << "99-99-9999;1; ";
    // Kinds 4 and 5 count republic years, which start 1911 years later: 93 + 1911 = 2004. Kind 4
    // writes the year with two digits, kind 5 with three, hence 093 and the longer mask.
    QTest::newRow("kind 4") << "4"
                            << "/"
                            << "93/01/05"
                            << "20040105"
                            << "99/99/99;1; ";
    QTest::newRow("kind 5") << "5"
                            << "."
                            << "093.01.05"
                            << "20040105"
                            << "999.99.99;1; ";
    QTest::newRow("kind not a number reads 1") << "x"
                                               << "/"
                                               << "2004/01/05"
                                               << "20040105"
                                               << "9999/99/99;1; ";
    QTest::newRow("empty separator reads /") << "1"
                                             << ""
                                             << "2004/01/05"
                                             << "20040105"
                                             << "9999/99/99;1; ";
    // Text that is no date comes back as it was, not emptied, so the caller can tell wrong input
    // from no input.
    QTest::newRow("letters unchanged") << "1"
                                       << "/"
                                       << "2004/ab/05"
                                       << "2004/ab/05"
                                       << "9999/99/99;1; ";
    // What an untouched masked edit holds: the separators with blanks between them. It counts as
    // no date and gives an empty string.
    QTest::newRow("blank picture") << "1"
                                   << "/"
                                   << "    /  /  "
                                   << ""
                                   << "9999/99/99;1; ";
}

void tst_BaseGene::normalizeDateByKind() {
    QFETCH(QString, sys001);
    QFETCH(QString, sys002);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, mask);
    // Both settings must be in the installation before the form opens, as the form takes its date
    // kind, separator and mask from there.
    m_inst->setSystemInfo(QStringLiteral("Sys001"), sys001);
    m_inst->setSystemInfo(QStringLiteral("Sys002"), sys002);
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    QCOMPARE(f->NormalizeDate(text), expected);
    QCOMPARE(f->DateMask(), mask);
}

// Follows one press of OK from the filled controls to ConditionResult(), then repeats it with an
// incomplete date and with no conditions declared.
void tst_BaseGene::collectsTheConditionResult() {
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    QVERIFY(showActive(f));
    f->edtTA001->setText(QStringLiteral("N01-0001"));
    // The combo box is set by index, but the result carries the text of the item: index 2 arrives
    // as the third condition's text below.
    f->cboType->setItemIndex(2);
    f->edPrintDate()->setText(QStringLiteral("2004/03/05"));
    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    QCOMPARE(f->okRuns, 1);
    QVERIFY(f->collected);

    // The outer array counts from 0 and has three parts: the run's environment, the captions and
    // control names, and the values. The parts themselves count from 1.
    const Variant& r = f->ConditionResult();
    QCOMPARE(r.count(), 3);
    const Variant& env = r.at(0);
    QCOMPARE(env.lowBound(), 1);
    QCOMPARE(env.highBound(), 9);
    QCOMPARE(env.at(1).toText(), QStringLiteral("ZEZE02"));
    // The second element equals the array's own upper bound, 9, and the third equals the condition
    // count, 4. Adding an environment element or a condition changes these numbers too.
    QCOMPARE(env.at(2).toInt(), 9);
    QCOMPARE(env.at(3).toInt(), 4);
    QCOMPARE(env.at(4).toText(), QStringLiteral("SDTest"));
    QCOMPARE(env.at(5).toText(), QStringLiteral("KT"));
    QCOMPARE(env.at(6).toText(), QStringLiteral("SDTest"));
    QCOMPARE(env.at(7).type(), Variant::Type::DateTime);
    QCOMPARE(env.at(8).toText(), QStringLiteral("ZEZE02S.Class1"));
    QCOMPARE(env.at(9).toText(), QStringLiteral("R"));

    // One entry per condition, each a pair counted from 0: the caption, then the control's name.
    const Variant& texts = r.at(1);
    QCOMPARE(texts.highBound(), 4);
    QCOMPARE(texts.at(2).at(1).toText(), QStringLiteral("edtTA001"));
    QCOMPARE(texts.at(4).at(0).toText(), QStringLiteral("製表日期"));
    QCOMPARE(texts.at(4).at(1).toText(), QStringLiteral("edPrintDate"));

    // Values stand at the same index as their names in texts. The order date is a range even when
    // nothing was typed, marked by RangeMarker() in its element 0; the print date is a single
    // text, normalised from 2004/03/05 to 20040305.
    const Variant& data = r.at(2);
    QCOMPARE(data.at(1).at(0).toText(), conditions::RangeMarker());
    QCOMPARE(data.at(2).toText(), QStringLiteral("N01-0001"));
    QCOMPARE(data.at(3).toText(), QStringLiteral("修模"));
    QCOMPARE(data.at(4).toText(), QStringLiteral("20040305"));

    // A half-typed print date is stored empty.
    f->edPrintDate()->setText(QStringLiteral("2004/03/"));
    // Incomplete text counts as no date and lets the run go ahead, unlike a complete but
    // impossible date, which invalidDateBlocksTheRun() expects to stop it.
    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    QVERIFY(f->collected);
    QCOMPARE(f->ConditionResult().at(2).at(4).toText(), QString());

    // Declared again with none (a count beyond the print date's is replaced as it is): no condition
    // items at all, an information message and no result.
    f->SetConditionCount(0);
    QCOMPARE(f->ConditionCount(), 0);
    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    QVERIFY(!f->collected);
    QCOMPARE(m_dialogs.last().type, platform::mtInformation);
}

// PutDateRange takes both dates in display form, normalises them and stores them, smaller first,
// in the given slot: 2004/02/01 and 2004/01/01 become 20040101 to 20040201. The case checks the
// call alone and then the same effect through the form.
void tst_BaseGene::rangeStoredInOrder() {
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    // The caller supplies the array, and its bounds must include the slot numbers passed, here 1
    // and 2.
    Variant data = Variant::array(1, 2);
    f->PutDateRange(QStringLiteral("2004/02/01"), QStringLiteral("2004/01/01"), 1, data);
    // An empty first date stays in first place, which leaves the range open at its start.
    f->PutDateRange(QStringLiteral(""), QStringLiteral("2004/01/01"), 2, data);
    QCOMPARE(data.at(1), conditions::MakeRange(QStringLiteral("20040101"), QStringLiteral("20040201")));
    QCOMPARE(data.at(2), conditions::MakeRange(QString(), QStringLiteral("20040101")));

    // Typed on the form in the wrong order, the captured range is in order.
    QVERIFY(showActive(f));
    f->splDate->edBegin->setFocus();
    QCOMPARE(f->splDate->editMask(), f->DateMask()); // entering the date field masks it
    // Only digits are typed, as the mask set on entering the field brings the separators.
    QTest::keyClicks(f->splDate->edBegin->widget(), QStringLiteral("20040201"));
    f->splDate->edFinal->setFocus();
    QTest::keyClicks(f->splDate->edFinal->widget(), QStringLiteral("20040101"));
    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    QVERIFY(f->collected);
    QCOMPARE(f->ConditionResult().at(2).at(1),
             conditions::MakeRange(QStringLiteral("20040101"), QStringLiteral("20040201")));
}

void tst_BaseGene::requiredFieldBlocksOk() {
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    QVERIFY(showActive(f));
    // Kept before the fields are marked, to prove at the end that clearing the list gives the
    // control its own colour back.
    const platform::TColor own = f->edtTA001->color();
    // Entries are separated by commas, and the parts of an entry by semicolons. A name alone is
    // required; with N the field gets the colour but may stay empty, which is why edtTA001 never
    // blocks OK below.
    f->SetRequiredFields(QStringLiteral("edPrintDate, edtTA001;N"));
    QCOMPARE(f->edPrintDate()->color(), 0xAFFFFF);
    QCOMPARE(f->edtTA001->color(), 0xAFFFFF); // marked, but not required

    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    // The required check comes before the OK handling, so a missing field leaves the run counter
    // untouched.
    QCOMPARE(f->okRuns, 0);
    QCOMPARE(f->ErrorCodes(), QStringLiteral("E;000037; "));
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].text, messageTemplate(*m_inst, QStringLiteral("E"), QStringLiteral("000037")));
    // The empty field is on the second page while OK was pressed on the first: the check has to
    // turn the page before it can give the field the focus.
    QCOMPARE(f->pgOption()->activePage(), f->tsOption2());
    QVERIFY(f->edPrintDate()->focused());

    f->edPrintDate()->setText(QStringLiteral("2004/03/05"));
    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    QCOMPARE(f->okRuns, 1);
    QVERIFY(f->collected);

    // An empty list takes back the marks of the earlier one.
    f->SetRequiredFields(QString());
    QCOMPARE(f->edtTA001->color(), own);
}

void tst_BaseGene::requiredFieldsReplaced() {
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    QVERIFY(showActive(f));
    const platform::TColor own = f->edPrintDate()->color();
    f->SetRequiredFields(QStringLiteral("edPrintDate"));
    // The second list replaces the first instead of adding to it, so edPrintDate is no longer
    // marked or required. The third part, 1, picks the first edit of the date pair: edBegin is
    // marked and edFinal is not.
    f->SetRequiredFields(QStringLiteral("splDate;Y;1"));
    QCOMPARE(f->edPrintDate()->color(), own);
    QCOMPARE(f->splDate->edBegin->color(), 0xAFFFFF);
    QVERIFY(f->splDate->edFinal->color() != 0xAFFFFF);

    // One check in front of the OK handling: one failure message, and once filled one run.
    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    QCOMPARE(f->okRuns, 0);
    QCOMPARE(m_dialogs.size(), 1);
    QVERIFY(f->splDate->edBegin->focused());
    f->splDate->edBegin->setText(QStringLiteral("2004/01/01"));
    f->splDate->edFinal->setText(QStringLiteral("2004/01/31"));
    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    QCOMPARE(f->okRuns, 1);
}

void tst_BaseGene::invalidDateRefusesPageChange() {
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    QVERIFY(showActive(f));
    f->splDate->edBegin->setFocus();
    // Month 13 and day 40: all eight digits are there, so the text is complete but no date.
    // Ctrl+Right would turn to the second page, and the refused date must keep the first one in
    // front.
    QTest::keyClicks(f->splDate->edBegin->widget(), QStringLiteral("20041340"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f->pgOption()->activePage(), f->tsOption1());
    QCOMPARE(f->ErrorCodes(), QStringLiteral("E;000005; "));
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].type, platform::mtError);

    f->splDate->edBegin->setText(QStringLiteral("2004/12/31"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f->pgOption()->activePage(), f->tsOption2());
    // Turning the page also moves the focus, to the new page's first control.
    QVERIFY(f->edPrintDate()->focused());
}

void tst_BaseGene::invalidDateBlocksTheRun_data() {
    QTest::addColumn<bool>("typed"); // typed into the field, else set while the field had no focus
    QTest::addColumn<bool>("printDate");
    QTest::addColumn<QString>("date");
    // All four dates are complete but impossible: month 13, 30 February twice, and 29 February in
    // 2003, which is no leap year. The case later uses 2004/02/29 as a valid date, since 2004 is
    // one.
    QTest::newRow("typed order date") << true << false << "20041340";
    QTest::newRow("order date set without a check") << false << false << "2004/02/30";
    QTest::newRow("typed print date") << true << true << "20040230";
    QTest::newRow("print date set without a check") << false << true << "2003/02/29";
}

// OK with a date the check refused: the message once, the field keeps the focus, nothing collected.
void tst_BaseGene::invalidDateBlocksTheRun() {
    QFETCH(bool, typed);
    QFETCH(bool, printDate);
    QFETCH(QString, date);
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    QVERIFY(showActive(f));
    platform::Edit* edit = f->splDate->edBegin;
    // The print date is on the second page, which must be in front before the edit can take the
    // focus.
    if (printDate) {
        f->pgOption()->setActivePage(f->tsOption2());
        edit = f->edPrintDate();
    }
    if (typed) {
        edit->setFocus();
        // Emptied after the focus has set the mask, so that the typed digits fill a blank field
        // from its start.
        edit->setText(QString());
        QTest::keyClicks(edit->widget(), date);
    } else {
        edit->setText(date);
    }
    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    // The OK handling did run, unlike with an empty required field; the date is refused while the
    // conditions are being collected, so collected stays false and the result empty.
    QCOMPARE(f->okRuns, 1);
    QVERIFY(!f->collected);
    QVERIFY(f->ConditionResult().isEmpty());
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].text, messageTemplate(*m_inst, QStringLiteral("E"), QStringLiteral("000005")));
    QVERIFY(edit->focused());

    // Mended, the run goes ahead and the date is in the condition data.
    edit->setText(printDate ? QStringLiteral("2004/02/29") : QStringLiteral("2004/12/31"));
    QTest::mouseClick(f->btnOk()->widget(), Qt::LeftButton);
    QVERIFY(f->collected);
    QCOMPARE(m_dialogs.size(), 1);
    const Variant& data = f->ConditionResult().at(2);
    // The print date is the text in slot 4 itself. The order date is a range in slot 1, where
    // element 0 is the marker and element 1 the first date.
    if (printDate)
        QCOMPARE(data.at(4).toText(), QStringLiteral("20040229"));
    else
        QCOMPARE(data.at(1).at(1).toText(), QStringLiteral("20041231"));
}

void tst_BaseGene::enterMovesThroughControlsAndPages() {
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    QVERIFY(showActive(f));
    QVERIFY(f->splDate->edBegin->focused()); // the first page's first control on show
    // The focused widget is asked for again before each key, because the key before has moved the
    // focus. The order checked is edBegin, edFinal, edtTA001, cboType and then the second page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f->splDate->edFinal->focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f->edtTA001->focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f->cboType->focused());
    // The page's last control moves on to the next page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f->pgOption()->activePage(), f->tsOption2());
    QVERIFY(f->edPrintDate()->focused());
    // Ctrl+Left goes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(f->pgOption()->activePage(), f->tsOption1());
}

// A request either runs unseen or shows the form, so visible is the opposite of autoRun in each
// row. Mode 1 with a control that is missing or cannot take a value falls back to showing the
// form, with a warning recorded.
void tst_BaseGene::runRequest_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("autoRun");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("codes");
    QTest::newRow("run at once") << 1 << "edtTA001" << true << false << "";
    QTest::newRow("mode 0 only shows") << 0 << "splDate" << false << true << "";
    QTest::newRow("unknown control") << 1 << "edtNothing" << false << true << "W;000014; ";
    QTest::newRow("label has no value") << 1 << "lblTA001" << false << true << "W;000014; ";
}

void tst_BaseGene::runRequest() {
    QFETCH(int, mode);
    QFETCH(QString, control);
    QFETCH(bool, autoRun);
    QFETCH(bool, visible);
    QFETCH(QString, codes);
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    // Names and values are parallel lists: the first pair of caption and control name belongs to
    // the first value. The control is found by its name, the second of the pair.
    const Variant names(QList<Variant>{Variant(QList<Variant>{"單號", control})});
    const Variant values(QList<Variant>{"N01-0001"});
    const Variant request(QList<Variant>{
        Variant(), Variant(QList<Variant>{
                       mode, Variant(QList<Variant>{true, Variant(QList<Variant>{names, values})})})});
    f->ApplyRunRequest(request);
    QCOMPARE(f->AutoRun(), autoRun);
    QVERIFY(f->ByNames());
    QCOMPARE(f->okRuns, autoRun ? 1 : 0);
    QCOMPARE(f->isVisible(), visible);
    QCOMPARE(f->ErrorCodes(), codes);
    QVERIFY(f->Converted);
    // The form keeps the second element of the outer array as its request, so the mode is found at
    // index 0 there.
    QCOMPARE(f->RunRequest().at(0).toInt(), mode);
}

void tst_BaseGene::reportCodeRecordsAndShows() {
    TfrmZezTest* f = openForm();
    QVERIFY(f->OpenWithParams(f->openParams()));
    // The template must contain the placeholder, or the comparison below would not show that the
    // third part of the code, QMDB9, was put in its place.
    const QString templ = messageTemplate(*m_inst, QStringLiteral("E"), QStringLiteral("000438"));
    QVERIFY(templ.contains(QLatin1String("%s")));
    f->ReportCode(QStringLiteral("E;000438;QMDB9"));
    f->ReportCode(QStringLiteral("E;000438;QMDB9"));
    // A repeated code is recorded again and shown again, but its text is kept once: two entries in
    // ErrorCodes(), one in ErrorTexts().
    QCOMPARE(f->ErrorCodes(), QStringLiteral("E;000438;QMDB9; E;000438;QMDB9; "));
    QCOMPARE(f->ErrorTexts(),
             QString(templ).replace(QLatin1String("%s"), QLatin1String("QMDB9")) + QStringLiteral("; "));
    QCOMPARE(m_dialogs.size(), 2);

    // An id starting with a letter is recorded under the id without it and not shown.
    f->ReportCode(QString());
    // The empty code just before clears what was recorded, so ErrorTexts() holds only this message
    // below.
    f->ReportCode(QStringLiteral("I;X000011"));
    QCOMPARE(m_dialogs.size(), 2);
    QVERIFY(showActive(f));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(m_dialogs.last().text.endsWith(QStringLiteral("Message    : I-000011")));
    // Takes the information box out again, so that the final count of 2 still stands for the two E
    // messages alone.
    m_dialogs.removeLast();
    QCOMPARE(f->ErrorTexts(),
             messageTemplate(*m_inst, QStringLiteral("I"), QStringLiteral("000011")) + QStringLiteral("; "));

    // Without host services the fallback text names the message.
    f->SetHostServices(Variant());
    QCOMPARE(f->GetMessageText(QStringLiteral("W"), QStringLiteral("000123")),
             QStringLiteral("Can not Get Message\rType= W, ID= 000123 "));

    // Plain text is recorded under the id -1 and opens no box.
    f->ReportError(QStringLiteral("boom"));
    QVERIFY(f->ErrorCodes().endsWith(QLatin1String("E;-1; ")));
    QCOMPARE(m_dialogs.size(), 2);
}

// A master-data check that fails (the database is gone) is not answered as "not found".
void tst_BaseGene::failingCheckIsNoNotFound() {
    const auto services = formtest::RecordingObject::over(DemoInstallation::services());
    // Only the validator is replaced, by an object whose CheckValue raises the given error; the
    // other services are still the demo's.
    services->answer(QStringLiteral("Com_Validator"), [](platform::VariantArgs&) {
        return formtest::FailingObject::make(QStringLiteral("CheckValue"),
                                             QStringLiteral("CheckValue: the database is locked"));
    });
    TfrmZezTest* f = openForm();
    f->SetHostServices(services->asVariant());
    QVERIFY(f->OpenWithParams(f->openParams()));
    // The program's name could not be read: the code stands in, where "not found" leaves it empty.
    QCOMPARE(f->ProgramName(), QStringLiteral("ZEZE02"));
    Variant result;
    try {
        // The error has to pass through CheckData to the caller. Answered as a normal result, a
        // locked database would look like a code that does not exist.
        f->CheckData(QStringLiteral("CMSMQ"), QStringLiteral("06"), false, result,
                     Variant(QList<Variant>{"F1"}));
        QFAIL("the failure was answered as not found");
    } catch (const platform::AutomationError& e) {
        QCOMPARE(e.text(), QStringLiteral("CheckValue: the database is locked"));
    }
}

// The moc include after it is needed because the Q_OBJECT class is declared in a source file, and
// it must come after the class.
QTEST_MAIN(tst_BaseGene)
#include "tst_basegene.moc"
