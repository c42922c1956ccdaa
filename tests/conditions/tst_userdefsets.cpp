/*
 * Drives a test form with a saved-condition panel through mouse clicks and checks the results both
 * on the controls and in the database of a demo installation. The form tests open the form with
 * openForm, show the panel through USERBTN01 and, when a set has to be saved, go through
 * saveThroughDialog, which fills in the naming dialog from a timer callback. One responder serves
 * the whole run: it records each message box in m_dialogs and answers Yes/No questions with
 * m_answer. init builds a new installation for each run, and cleanup takes the form down before
 * the installation. The last two tests use the naming dialog alone, without the form.
 */
#include "FormTestSupport.h"
#include "UserDefTestForm.h"

#include "conditions/PanelAccess.h"
#include "conditions/UserDefOptCF.h"
#include "controls/BtChkBox.h"
#include "controls/F2Button.h"
#include "platform/components/ListView.h"
#include "platform/components/MenuItem.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PageControl.h"
#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"

#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using platform::Variant;

namespace {

using formtest::drain;
using formtest::showActive;

// What the tests compare of a set's head row. The count tells a set that is not stored (0) from a
// stored one (1), and would show a duplicate as 2.
struct StoredHead {
    int count = 0;
    QString name;
    QString shared;
};

// The control names of a stored set, in the order of its rows.
QStringList storedControls(const DemoInstallation& inst, const QString& owner, const QString& code) {
    // The tables are read straight from the database file, not through the form's server
    // functions, so a wrong list on screen cannot hide a wrong row in the store.
    host::Database db(inst.dbPath);
    host::Statement s =
        db.prepare(QStringLiteral("SELECT MV006 FROM ADMMV WHERE MV001 = 'SDTest' AND "
                                  "MV002 = ?1 AND MV003 = ?2 AND MV004 = 'ZEZE02' ORDER BY MV005"));
    // Parameters are numbered from 1, following ?1 and ?2 in the statement, while the result
    // columns below are counted from 0.
    s.bindValue(1, owner);
    s.bindValue(2, code);
    QStringList names;
    // A set that is not stored gives no rows and so an empty list, which a comparison with
    // expected names reports as a difference.
    while (s.step())
        names << s.value(0).toString();
    return names;
}

// The owner is part of the key, so the set 01 of DS and the set 01 of KT are two heads. An unknown
// pair gives a count of 0 and empty texts.
StoredHead storedHead(const DemoInstallation& inst, const QString& owner, const QString& code) {
    host::Database db(inst.dbPath);
    host::Statement s = db.prepare(QStringLiteral("SELECT MU005, MU006 FROM ADMMU WHERE MU001 = 'SDTest' AND "
                                                  "MU002 = ?1 AND MU003 = ?2 AND MU004 = 'ZEZE02'"));
    s.bindValue(1, owner);
    s.bindValue(2, code);
    StoredHead h;
    while (s.step()) {
        // The loop reads on to the last row instead of stopping at the first, so that a doubled
        // key is counted. The name and shared mark are then those of the last row read.
        ++h.count;
        h.name = s.value(0).toString();
        h.shared = s.value(1).toString();
    }
    return h;
}

// Joins the caption and the sub-items into one row in column order: code, name, shared mark,
// owner, as in 01, 新模未列印, Y, DS.
QStringList listRow(platform::ListView* view, int i) {
    platform::ListItem* item = view->items()->at(i);
    // A missing item gives an empty list, so the comparison in the test fails with a readable
    // difference instead of reading through a null pointer.
    return item ? QStringList{item->caption()} + item->subItems() : QStringList();
}

// What the user types into the naming dialog when it comes up.
struct DialogInput {
    QString code; // typed into the code edit, unless an existing set is picked
    QString name;
    int pick = 0; // index in the code box; 0 is a new set
    // Stands for one click on the share box, not for a wanted state: the click turns sharing on
    // only when the box is enabled and starts unchecked.
    bool share = false;
    // Takes precedence over the other fields: the callback clicks Cancel and returns before it
    // types or picks anything.
    bool cancel = false;
};

} // namespace

// Qt Test runs the private slots as tests and calls init and cleanup around each data row, not
// just around each function. The five rows of deleteRights therefore get five installations, and
// nothing stored by one row is seen by the next. A slot ending in _data only supplies the rows for
// the test of the same name.
class tst_UserDefSets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void panelShowsAndHides();
    void theFormAnswersAfterTheNamingDialog_data();
    void theFormAnswersAfterTheNamingDialog();
    void savedSetComesBackAfterRestart();
    void sameCodeOfAnotherOwner_data();
    void sameCodeOfAnotherOwner();
    void deleteRights_data();
    void deleteRights();
    void sharedOnlyBySuperUser_data();
    void sharedOnlyBySuperUser();
    void noAnswerOrNoFocusedRow();
    void serverWithoutAnswer_data();
    void serverWithoutAnswer();
    void refusedSaveIsShown_data();
    void refusedSaveIsShown();
    void unreadableListIsShown();
    void awkwardValuesSurviveTheStore();
    void storedRowsLoadAsFarAsTheyCan();
    void rowForMissingControlIsSkipped();
    void clearEmptiesEditsAndPanels();
    void dialogRefusesEmptyFields_data();
    void dialogRefusesEmptyFields();
    void dialogOffersExistingSets();

private:
    std::unique_ptr<DemoInstallation> m_inst;
    // Collects the requests in the order they came. Only init clears it, so a size of 1 in a test
    // means one message box since that test began, including those raised while the form was
    // opened.
    QList<platform::MessageDialogRequest> m_dialogs;
    // Read at the moment a box comes up, so a test can change it between two steps.
    int m_answer = platform::mrYes;
    // Turns null by itself when the form is destroyed. This lets a test free the form and open
    // another, and lets cleanup run whether or not a form is left.
    QPointer<TfrmZezSets> m_form;
    // Copied out while the dialog exists, because saveThroughDialog requires the dialog to be gone
    // by the time it returns.
    QString m_dialogCaption;

    TfrmZezSets* openForm(const QString& role = QStringLiteral("000100"),
                          const QString& user = QStringLiteral("KT"), const Variant& services = Variant());
    void saveThroughDialog(TfrmZezSets* f, const DialogInput& in);
    void selectRow(TfrmZezSets* f, const QString& code, const QString& owner);
};

// Runs once before all tests. The responder captures this object, so it reads the current m_answer
// and m_dialogs and needs no renewal for each test.
void tst_UserDefSets::initTestCase() {
    TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
    platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
        m_dialogs << r;
        // The buttons are bit flags. A question with mbYes | mbNo gets m_answer, while a box with
        // only mbOK gets mrOk, so m_answer has no effect on plain notices.
        return r.buttons & platform::mbYes ? m_answer : int(platform::mrOk);
    });
}

// Sets the answer back to Yes as well: a data row that chose No would otherwise pass its answer on
// to the next one.
void tst_UserDefSets::init() {
    m_inst = std::make_unique<DemoInstallation>();
    m_dialogs.clear();
    m_answer = platform::mrYes;
}

void tst_UserDefSets::cleanup() {
    // A failed check returns from the test at once, so the form is freed here and not only at the
    // end of each test.
    if (m_form)
        m_form->free();
    // Order matters from here on. Draining carries out the deferred deletes, so the form is gone
    // before the host services are unregistered, and the installation with its database goes last.
    drain();
    host::unregisterHostServices();
    m_inst.reset();
}

// Opens the form as the given user and then puts the role in. A failed opening is only logged,
// because QVERIFY returns without a value and cannot be used in a function that returns a pointer;
// the checks in the calling test then show the failure.
TfrmZezSets* tst_UserDefSets::openForm(const QString& role, const QString& user, const Variant& services) {
    m_form = new TfrmZezSets;
    // An empty Variant, the default, stands for the demo's own services. Tests that replace a
    // service pass in a RecordingObject wrapped around them.
    m_form->SetHostServices(services.isEmpty() ? DemoInstallation::services() : services);
    if (!m_form->OpenWithParams(m_form->openParams(user)))
        qWarning("the test form did not open: %s", qPrintable(m_form->ErrorCodes() + m_form->ErrorTexts()));
    // The role becomes the first comma-separated part of the rights answer. An empty role leaves
    // that part empty, which is the case the data rows call "no role".
    m_form->setRole(role);
    return m_form;
}

// Clicks the save button and plays the user in the naming dialog that follows. The checks at the
// end return only from this helper, so after a failure here the calling test still runs on,
// although it is already marked as failed.
void tst_UserDefSets::saveThroughDialog(TfrmZezSets* f, const DialogInput& in) {
    bool seen = false;
    // The timer has to be armed before the click, because the click does not come back until the
    // dialog has ended; the callback runs from the dialog's event loop. It uses locals by
    // reference, so it must run before this function returns. With f as context it is dropped if
    // the form is destroyed first.
    QTimer::singleShot(0, f, [&] {
        auto* d = qobject_cast<TfrmUserDefOpt*>(f->findComponent(QStringLiteral("frmUserDefOpt")));
        // Without a dialog, seen stays false and the check after the click reports it.
        if (!d)
            return;
        seen = d->isVisible();
        m_dialogCaption = d->caption();
        if (in.cancel) {
            QTest::mouseClick(d->UserbtnCancel->widget(), Qt::LeftButton);
            return;
        }
        // Index 0 is the entry for a new set, so an existing set starts at 1. When one is picked,
        // the typed code is left out, since the pick supplies the code and locks its edit.
        if (in.pick > 0) {
            d->UserCbo01->setItemIndex(in.pick);
            // The handler is called directly so that the fields follow the new index. It also
            // fills in the name of the picked set, so the wanted name has to be set after it; the
            // other way round it would be overwritten.
            d->UserCbo01Change(d->UserCbo01);
        } else {
            QTest::keyClicks(d->Usered01->widget(), in.code);
        }
        // Chinese text cannot be typed as key clicks; it is put in as an input method would.
        d->Usered02->setText(in.name);
        if (in.share)
            QTest::mouseClick(d->UserChk01->widget(), Qt::LeftButton);
        // The input counts only from this click on: the dialog either accepts it and closes, or
        // shows a message box, which the responder answers, and stays open.
        QTest::mouseClick(d->UserbtnOk->widget(), Qt::LeftButton);
        // Refused input leaves the dialog open; end it so the test goes on.
        if (d->isVisible())
            d->close();
    });
    QTest::mouseClick(f->saveButton()->widget(), Qt::LeftButton);
    QVERIFY2(seen, "the naming dialog was shown");
    QVERIFY2(!f->findComponent(QStringLiteral("frmUserDefOpt")), "the dialog is freed afterwards");
}

// Looks for the row by code and owner together, since two owners may use the same code. Sub-item 2
// is the owner, because the code is the caption and sub-items 0 and 1 are the name and the shared
// mark. Without a match the focus stays as it was and the test is marked as failed.
void tst_UserDefSets::selectRow(TfrmZezSets* f, const QString& code, const QString& owner) {
    platform::ListItems* items = f->setList()->items();
    for (int i = 0; i < items->count(); ++i)
        if (items->at(i)->caption() == code && items->at(i)->subItem(2) == owner) {
            f->setList()->setItemFocused(items->at(i));
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no row %1 of %2").arg(code, owner)));
}

void tst_UserDefSets::panelShowsAndHides() {
    TfrmZezSets* f = openForm();
    QVERIFY(showActive(f));
    // Both widths are taken before the panel is shown, so the checks hold for whatever size the
    // form opens with.
    const int width = f->width();
    const int pageWidth = f->pgOption()->width();
    // Starts on the second page to prove that showing the panel brings the first page to the
    // front.
    f->pgOption()->setActivePage(f->tsOption2());

    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    // The form grows by exactly the panel's width: a form 700 wide would become 888. That is why
    // the page control can keep its own width.
    QCOMPARE(f->width(), width + 188);
    QVERIFY(f->setPanel()->visible());
    QCOMPARE(f->setPanel()->width(), 188);
    QCOMPARE(f->pgOption()->width(), pageWidth); // the conditions keep their room
    QCOMPARE(f->pgOption()->activePage(), f->tsOption1());
    QVERIFY(!f->USERBTN01()->visible());
    QVERIFY(f->USERBTN02()->visible());
    // The demo's shared set of another user is listed.
    QCOMPARE(f->setList()->items()->count(), 1);
    QCOMPARE(listRow(f->setList(), 0), (QStringList{"01", "新模未列印", "Y", "DS"}));
    QCOMPARE(f->setList()->columns()->count(), 4);
    QCOMPARE(f->setList()->columns()->at(3)->caption(), QStringLiteral("擁有者"));
    QCOMPARE(f->setList()->popupMenu(), f->setMenu());
    QCOMPARE(f->setMenu()->count(), 2);

    QTest::mouseClick(f->USERBTN02()->widget(), Qt::LeftButton);
    QCOMPARE(f->width(), width);
    QVERIFY(!f->setPanel()->visible());
    QVERIFY(f->USERBTN01()->visible());
    QVERIFY(!f->USERBTN02()->visible());

    // Shown again: the fields are not collected twice, the list is read again.
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    // Still one row: the old rows were dropped before the list was read again. Adding to them
    // would give two.
    QCOMPARE(f->setList()->items()->count(), 1);

    // A set holds every value control of the pages, in page and child order; labels and buttons
    // are not values.
    saveThroughDialog(f, {QStringLiteral("F1"), QStringLiteral("欄位")});
    // This also proves that the second showing did not collect the fields again, since each name
    // would then be stored twice. grdMolds comes from inside the group box on the second page, and
    // the box itself adds no name.
    QCOMPARE(storedControls(*m_inst, QStringLiteral("KT"), QStringLiteral("F1")),
             (QStringList{"splDate", "edtTA001", "cboType", "splTA002", "splTA003", "cboKind", "chkPrinted",
                          "edPrintDate", "grdMolds"}));
}

void tst_UserDefSets::theFormAnswersAfterTheNamingDialog_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("saved") << false;
}

// Checks that the form takes input again after the dialog has ended, whether by Cancel or by OK. A
// form left blocked would ignore the click on the hide button and keep its added width.
void tst_UserDefSets::theFormAnswersAfterTheNamingDialog() {
    QFETCH(bool, cancel);
    TfrmZezSets* f = openForm();
    QVERIFY(showActive(f));
    const int width = f->width();
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    QCOMPARE(f->width(), width + 188);
    DialogInput in{QStringLiteral("F2"), QStringLiteral("兩項")};
    in.cancel = cancel;
    saveThroughDialog(f, in);
    // A click as the window system delivers it: the dialog is gone, so the form takes it.
    QWidget* top = f->widget();
    QWidget* hide = f->USERBTN02()->widget();
    // The click goes to the native window and not to the button's widget, so Qt finds the receiver
    // itself and applies any modal block still in force. The position must be in the coordinates
    // of the top window, hence mapTo.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, hide->mapTo(top, hide->rect().center()));
    QCOMPARE(f->width(), width);
    QVERIFY(!f->setPanel()->visible());
}

void tst_UserDefSets::savedSetComesBackAfterRestart() {
    // The super user's role is needed here because the share box is disabled for other roles, and
    // this set is to be stored as shared.
    TfrmZezSets* f = openForm(QStringLiteral("000000"));
    QVERIFY(showActive(f));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);

    f->splTA002->edBegin->setText(QStringLiteral("C001"));
    f->splTA002->edFinal->setText(QStringLiteral("C099"));
    // Each row holds a code and its text. Both have to come back, so that the panel shows the
    // texts again without a new choice by the user.
    f->splTA003->ListBox->AddRow({QStringLiteral("M01"), QStringLiteral("射出模一號")});
    f->splTA003->ListBox->AddRow({QStringLiteral("M02"), QStringLiteral("沖壓模二號")});
    f->splTA003->ListBox->AddRow({QStringLiteral("M03"), QStringLiteral("修模三號")});
    f->splDate->setEditMask(f->DateMask());
    f->splDate->edBegin->setText(QStringLiteral("2004/01/05"));
    f->splDate->edFinal->setText(QStringLiteral("2004/02/29"));
    f->edtTA001->setText(QStringLiteral("N01-0001"));
    f->cboKind->setText(QStringLiteral("壓鑄模")); // not one of the items
    QCOMPARE(f->cboKind->itemIndex(), -1);
    f->cboType->setItemIndex(2);
    f->chkPrinted->setChecked(true);
    // Fills rows 1 and 2 of column 1 and leaves row 3 empty. After the restart row 3 is given a
    // value, to see that loading clears it.
    f->grdMolds->setCell(1, 1, QStringLiteral("G01"));
    f->grdMolds->setCell(1, 2, QStringLiteral("G02"));

    // The fields follow DialogInput: code, name, pick 0 for a new set, then share.
    saveThroughDialog(f, {QStringLiteral("A1"), QStringLiteral("一月新模"), 0, true});
    QCOMPARE(m_dialogCaption, QStringLiteral("使用者自訂條件"));
    QVERIFY2(m_dialogs.isEmpty(), "a new code asks nothing");
    QCOMPARE(f->setList()->items()->count(), 2);
    QCOMPARE(listRow(f->setList(), 1), (QStringList{"A1", "一月新模", "Y", "KT"}));
    const StoredHead head = storedHead(*m_inst, QStringLiteral("KT"), QStringLiteral("A1"));
    QCOMPARE(head.count, 1);
    QCOMPARE(head.name, QStringLiteral("一月新模"));
    QCOMPARE(head.shared, QStringLiteral("Y"));

    // The program ends and starts again, with the user's dates now shown month first.
    f->free();
    // The old form has to be destroyed before its host services are unregistered. The installation
    // itself stays, so the database keeps the set for the second start.
    drain();
    host::unregisterHostServices();
    m_inst->signIn(QStringLiteral("KT"));
    m_inst->setSystemInfo(QStringLiteral("Sys001"), QStringLiteral("2"));
    m_inst->setSystemInfo(QStringLiteral("Sys002"), QStringLiteral("-"));
    f = openForm();
    QVERIFY(showActive(f));
    // Left-over values in the grid and the list panel: loading must replace what is there and not
    // merge with it. Below, cell (1, 3) is expected empty and the panel holds M01 to M03 without
    // X9.
    f->grdMolds->setCell(1, 3, QStringLiteral("OLD"));
    f->splTA003->ListBox->AddRow({QStringLiteral("X9"), QStringLiteral("別的")});
    f->pgOption()->setActivePage(f->tsOption2());
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    QCOMPARE(f->setList()->items()->count(), 2); // shared sets of DS and KT, for this user too
    selectRow(f, QStringLiteral("A1"), QStringLiteral("KT"));
    // Chosen a second time because showing the panel has already switched to the first page. Only
    // so does the check below prove that loading a set switches the page by itself.
    f->pgOption()->setActivePage(f->tsOption2());
    f->showItem()->click();

    QCOMPARE(f->pgOption()->activePage(), f->tsOption1());
    QCOMPARE(f->splTA002->edBegin->text(), QStringLiteral("C001"));
    QCOMPARE(f->splTA002->edFinal->text(), QStringLiteral("C099"));
    QCOMPARE(conditions::PanelRows(f->splTA003),
             (QList<QStringList>{{"M01", "射出模一號"}, {"M02", "沖壓模二號"}, {"M03", "修模三號"}}));
    QCOMPARE(f->splDate->editMask(), QStringLiteral("99-99-9999;1; "));
    // Saved as 2004/01/05 and shown as 01-05-2004: the date returns in the format now set for the
    // user, not as the text that was on screen when it was saved.
    QCOMPARE(f->splDate->edBegin->text(), QStringLiteral("01-05-2004"));
    QCOMPARE(f->splDate->edFinal->text(), QStringLiteral("02-29-2004"));
    QCOMPARE(f->edtTA001->text(), QStringLiteral("N01-0001"));
    QCOMPARE(f->cboType->itemIndex(), 2);
    QCOMPARE(f->cboKind->itemIndex(), -1);
    QCOMPARE(f->cboKind->text(), QStringLiteral("壓鑄模"));
    // The counter belongs to this second form and started at 0, so the saved session cannot have
    // raised it.
    QVERIFY(f->kindChanges > 0); // the box's own change handling ran
    QVERIFY(f->chkPrinted->checked());
    QCOMPARE(f->grdMolds->cell(1, 1), QStringLiteral("G01"));
    QCOMPARE(f->grdMolds->cell(1, 2), QStringLiteral("G02"));
    QCOMPARE(f->grdMolds->cell(1, 3), QString());
    QVERIFY2(f->ErrorCodes().isEmpty(), qPrintable(f->ErrorCodes()));
}

void tst_UserDefSets::sameCodeOfAnotherOwner_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expectedName");
    // On Yes the stored name becomes the new one, on No the first name stays; in both cases the
    // number of rows is the same.
    QTest::newRow("overwrite on Yes") << int(platform::mrYes) << "改過的";
    QTest::newRow("kept on No") << int(platform::mrNo) << "第一次";
}

void tst_UserDefSets::sameCodeOfAnotherOwner() {
    QFETCH(int, answer);
    QFETCH(QString, expectedName);
    TfrmZezSets* f = openForm();
    QVERIFY(showActive(f));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);

    // DS's shared set has code 01: this user's set of the same code is a second row, unasked.
    f->edtTA001->setText(QStringLiteral("N01-0002"));
    // Typed as a new set, although a set 01 is already in the list. The owner differs, so neither
    // a question nor an overwrite may follow.
    saveThroughDialog(f, {QStringLiteral("01"), QStringLiteral("第一次")});
    QVERIFY(m_dialogs.isEmpty());
    QCOMPARE(f->setList()->items()->count(), 2);
    QCOMPARE(listRow(f->setList(), 0), (QStringList{"01", "新模未列印", "Y", "DS"}));
    QCOMPARE(listRow(f->setList(), 1), (QStringList{"01", "第一次", "N", "KT"}));
    QCOMPARE(storedHead(*m_inst, QStringLiteral("DS"), QStringLiteral("01")).name,
             QStringLiteral("新模未列印"));

    // Saving the own code again asks first; picked from the box, the code is the existing one.
    m_answer = answer;
    // The code is left empty because pick 1 supplies it: index 0 is the new entry and index 1 the
    // first existing set. The question below names [01], which confirms the pick.
    saveThroughDialog(f, {QString(), QStringLiteral("改過的"), 1});
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].type, platform::mtConfirmation);
    QCOMPARE(m_dialogs[0].buttons, int(platform::mbYes | platform::mbNo));
    QCOMPARE(m_dialogs[0].text, QStringLiteral("此條件代號:[01]已存在，是否覆蓋? "));
    QCOMPARE(f->setList()->items()->count(), 2);
    QCOMPARE(listRow(f->setList(), 1), (QStringList{"01", expectedName, "N", "KT"}));
    const StoredHead own = storedHead(*m_inst, QStringLiteral("KT"), QStringLiteral("01"));
    // An overwrite replaces the head instead of adding one, so the count stays 1 with either
    // answer.
    QCOMPARE(own.count, 1);
    QCOMPARE(own.name, expectedName);
    QCOMPARE(own.shared, QStringLiteral("N"));
    QCOMPARE(storedHead(*m_inst, QStringLiteral("DS"), QStringLiteral("01")).name,
             QStringLiteral("新模未列印"));
}

// The column refused says which box must come up, an error or a question, and deleted says whether
// the row must be gone. "own set, No" has both false: the question is asked, but nothing is
// removed. In the refused rows the answer plays no part, as their box offers only OK.
void tst_UserDefSets::deleteRights_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("own set, Yes") << "000100"
                                  << "KT" << int(platform::mrYes) << false << true;
    QTest::newRow("own set, No") << "000100"
                                 << "KT" << int(platform::mrNo) << false << false;
    QTest::newRow("another's set, plain user") << "000100"
                                               << "DS" << int(platform::mrYes) << true << false;
    QTest::newRow("another's set, no role") << ""
                                            << "DS" << int(platform::mrYes) << true << false;
    QTest::newRow("another's set, super user") << "000000"
                                               << "DS" << int(platform::mrYes) << false << true;
}

void tst_UserDefSets::deleteRights() {
    QFETCH(QString, role);
    QFETCH(QString, owner);
    QFETCH(int, answer);
    QFETCH(bool, refused);
    QFETCH(bool, deleted);
    TfrmZezSets* f = openForm(role);
    QVERIFY(showActive(f));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    // Gives every data row the same start: the user's own B2 beside the shared 01 of DS. The test
    // can then delete one and check that the other stays.
    saveThroughDialog(f, {QStringLiteral("B2"), QStringLiteral("自己的")});
    QCOMPARE(f->setList()->items()->count(), 2);
    const QString code = owner == QLatin1String("KT") ? QStringLiteral("B2") : QStringLiteral("01");

    selectRow(f, code, owner);
    m_answer = answer;
    QTest::mouseClick(f->deleteButton()->widget(), Qt::LeftButton);
    QCOMPARE(m_dialogs.size(), 1);
    if (refused) {
        QCOMPARE(m_dialogs[0].type, platform::mtError);
        QCOMPARE(m_dialogs[0].buttons, int(platform::mbOK));
        QCOMPARE(m_dialogs[0].text,
                 QStringLiteral("非此自定條件擁有者OR超級使用者，\r無法刪除此筆自訂資料!"));
    } else {
        QCOMPARE(m_dialogs[0].type, platform::mtConfirmation);
        QCOMPARE(m_dialogs[0].text, QStringLiteral("確定要刪除此筆條件設定？"));
    }
    // Two rows at the start, so 1 is left after a deletion and 2 after a refusal or a No. The next
    // line checks the same in the database.
    QCOMPARE(f->setList()->items()->count(), deleted ? 1 : 2);
    QCOMPARE(storedHead(*m_inst, owner, code).count, deleted ? 0 : 1);
    // The other row is untouched.
    const QString otherOwner = owner == QLatin1String("KT") ? QStringLiteral("DS") : QStringLiteral("KT");
    QCOMPARE(storedHead(*m_inst, otherOwner,
                        otherOwner == QLatin1String("KT") ? QStringLiteral("B2") : QStringLiteral("01"))
                 .count,
             1);
}

void tst_UserDefSets::sharedOnlyBySuperUser_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("super user") << "000000" << true;
    QTest::newRow("plain user") << "000100" << false;
    QTest::newRow("no role") << "" << false;
}

void tst_UserDefSets::sharedOnlyBySuperUser() {
    QFETCH(QString, role);
    QFETCH(bool, enabled);
    TfrmZezSets* f = openForm(role);
    QVERIFY(showActive(f));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    // A click on a disabled box does nothing; the set is then stored unshared.
    saveThroughDialog(f, {QStringLiteral("S1"), QStringLiteral("共用嗎"), 0, true});
    const QString shared = enabled ? QStringLiteral("Y") : QStringLiteral("N");
    // The store and the list are checked separately, because the list could show a mark that was
    // never stored.
    QCOMPARE(storedHead(*m_inst, QStringLiteral("KT"), QStringLiteral("S1")).shared, shared);
    QCOMPARE(listRow(f->setList(), 1), (QStringList{"S1", "共用嗎", shared, "KT"}));

    // Another user, signed in to the host program, sees the set only when it was shared.
    f->free();
    drain();
    // The host sign-in and the user given to openForm are changed together, so the server and the
    // form agree on who is asking.
    m_inst->signIn(QStringLiteral("AMY"));
    f = openForm(QStringLiteral("000100"), QStringLiteral("AMY"));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    // The shared set of DS is visible in either case. The new set S1 adds a second row only if it
    // was stored as shared.
    QCOMPARE(f->setList()->items()->count(), enabled ? 2 : 1);
}

void tst_UserDefSets::noAnswerOrNoFocusedRow() {
    TfrmZezSets* f = openForm();
    QVERIFY(showActive(f));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    QCOMPARE(f->setList()->items()->count(), 1);

    // Rows present, none focused: neither load nor delete does anything.
    f->setList()->treeWidget()->setCurrentItem(nullptr);
    QVERIFY(!f->setList()->itemFocused());
    // A marker: if a set were loaded in spite of the missing focus, this text could be replaced.
    f->edtTA001->setText(QStringLiteral("keep"));
    f->showItem()->click();
    QTest::mouseClick(f->deleteButton()->widget(), Qt::LeftButton);
    QVERIFY(m_dialogs.isEmpty());
    QCOMPARE(f->edtTA001->text(), QStringLiteral("keep"));
    QCOMPARE(storedHead(*m_inst, QStringLiteral("DS"), QStringLiteral("01")).count, 1);

    // A cancelled dialog saves nothing.
    saveThroughDialog(f, {QStringLiteral("Z8"), QStringLiteral("取消"), 0, false, true});
    QCOMPARE(storedHead(*m_inst, QStringLiteral("KT"), QStringLiteral("Z8")).count, 0);
    QCOMPARE(f->setList()->items()->count(), 1);
}

void tst_UserDefSets::serverWithoutAnswer_data() {
    QTest::addColumn<bool>("counter"); // false: the host has no counter service
    QTest::newRow("no counter service") << false;
    QTest::newRow("a counter answering false") << true;
}

// Tries two ways for the server to give no answer: the host cannot supply the counter at all, or
// it supplies one that answers false to everything. Both must look the same to the user, with an
// empty list and one error when a set is saved.
void tst_UserDefSets::serverWithoutAnswer() {
    QFETCH(bool, counter);
    class RefusingCounter : public platform::DispatchObject {
    public:
        RefusingCounter() : DispatchObject(QStringLiteral("RefusingCounter")) {
            addMethod(QStringLiteral("GetCounter"), [](platform::VariantArgs&) { return Variant(false); });
        }
    };
    const auto services = formtest::RecordingObject::over(DemoInstallation::services());
    // Only Com_Counter is replaced. Other calls pass through the RecordingObject to the demo
    // services, so the form still opens as usual.
    services->answer(QStringLiteral("Com_Counter"), [counter](platform::VariantArgs&) -> Variant {
        if (!counter)
            throw platform::AutomationError(QStringLiteral("no counter service"));
        return Variant(platform::AutomationPtr(std::make_shared<RefusingCounter>()));
    });
    TfrmZezSets* f = openForm(QStringLiteral("000100"), QStringLiteral("KT"), services->asVariant());
    QVERIFY(showActive(f));

    // The server functions answer nothing: the list is empty.
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    QCOMPARE(f->setList()->items()->count(), 0);
    // Nothing to load or delete in an empty list.
    f->showItem()->click();
    f->deleteItem()->click();
    // Showing the empty list raised no box either, so the single box counted below comes from the
    // save.
    QVERIFY(m_dialogs.isEmpty());

    // Nothing stored either: the list does not pretend the set was saved, and the user is told.
    saveThroughDialog(f, {QStringLiteral("Z9"), QStringLiteral("存不進去")});
    QCOMPARE(f->setList()->items()->count(), 0);
    QCOMPARE(storedHead(*m_inst, QStringLiteral("KT"), QStringLiteral("Z9")).count, 0);
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].type, platform::mtError);
    QCOMPARE(m_dialogs[0].text, QStringLiteral("自訂條件 [Z9] 未能儲存:\r伺服器沒有儲存這組條件"));
}

void tst_UserDefSets::refusedSaveIsShown_data() {
    QTest::addColumn<bool>("raises"); // the counter raises with its reason, else the host answers nothing
    QTest::addColumn<QString>("reason");
    QTest::newRow("the store refuses another owner's set") << false << "伺服器沒有儲存這組條件";
    QTest::newRow("the counter raises") << true << "INSERTUSERDEFOPTION: the database is read-only";
}

// A set the server does not store: the form tells why and lists nothing.
void tst_UserDefSets::refusedSaveIsShown() {
    QFETCH(bool, raises);
    QFETCH(QString, reason);
    // The host program is signed in as another user than the form's, who owns no sets there.
    m_inst->signIn(QStringLiteral("AMY"));
    class RaisingCounter : public platform::DispatchObject {
    public:
        explicit RaisingCounter(Variant real) : DispatchObject(QStringLiteral("Counter")) {
            addMethod(QStringLiteral("GetCounter"), [real](platform::VariantArgs& args) -> Variant {
                // The first argument is the name of the server function. Only the insert raises,
                // and other functions go on to the real counter, so the list can still be read and
                // the error belongs to the save.
                if (args.value(0).toText() == QLatin1String("INSERTUSERDEFOPTION"))
                    throw platform::AutomationError(
                        QStringLiteral("INSERTUSERDEFOPTION: the database is read-only"));
                return platform::invoke(real, QStringLiteral("GetCounter"), args);
            });
        }
    };
    const Variant real = DemoInstallation::services();
    const auto services = formtest::RecordingObject::over(real);
    // Without an answer registered, the RecordingObject passes Com_Counter on, so the first data
    // row runs against the real counter.
    if (raises)
        services->answer(QStringLiteral("Com_Counter"), [real](platform::VariantArgs&) {
            return Variant(platform::AutomationPtr(
                std::make_shared<RaisingCounter>(platform::invoke(real, QStringLiteral("Com_Counter")))));
        });
    TfrmZezSets* f = openForm(QStringLiteral("000200"), QStringLiteral("DS"), services->asVariant());
    QVERIFY(showActive(f));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    // Taken before the save and compared afterwards, so the test does not depend on how many sets
    // this mix of users gets to see.
    const int listed = f->setList()->items()->count();
    saveThroughDialog(f, {QStringLiteral("R1"), QStringLiteral("別人的")});
    QCOMPARE(f->setList()->items()->count(), listed);
    QCOMPARE(storedHead(*m_inst, QStringLiteral("DS"), QStringLiteral("R1")).count, 0);
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].type, platform::mtError);
    QCOMPARE(m_dialogs[0].text, QStringLiteral("自訂條件 [R1] 未能儲存:\r") + reason);
}

// A list the server fails to give is no empty list: the user is told.
void tst_UserDefSets::unreadableListIsShown() {
    const auto services = formtest::RecordingObject::over(DemoInstallation::services());
    // Here GetCounter raises, unlike the counter in serverWithoutAnswer that answers false. An
    // error with a reason must reach the user as soon as the panel is shown, while an answer of
    // false only leaves the list empty.
    services->answer(QStringLiteral("Com_Counter"), [](platform::VariantArgs&) {
        return formtest::FailingObject::make(QStringLiteral("GetCounter"),
                                             QStringLiteral("GETUSERDEFOPTION: the database is locked"));
    });
    TfrmZezSets* f = openForm(QStringLiteral("000100"), QStringLiteral("KT"), services->asVariant());
    QVERIFY(showActive(f));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    QCOMPARE(f->setList()->items()->count(), 0);
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].type, platform::mtError);
    QCOMPARE(m_dialogs[0].text,
             QStringLiteral("自訂條件清單無法讀取:\rGETUSERDEFOPTION: the database is locked"));
}

// Values that plain stored text would cut or misread come back as they were saved.
void tst_UserDefSets::awkwardValuesSurviveTheStore() {
    TfrmZezSets* f = openForm();
    QVERIFY(showActive(f));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    // Both characters separate values in the plain stored form: a range is written as C1~C2 and
    // grid cells as G01;G02;. Split at the first ~, this begin value would come back as C.
    f->splTA002->edBegin->setText(QStringLiteral("C~1;a"));
    f->splTA002->edFinal->setText(QStringLiteral("C;9~b"));
    f->grdMolds->setCell(1, 1, QStringLiteral("G;01"));
    f->grdMolds->setCell(1, 2, QStringLiteral("G02"));
    // A typed text that looks like an index. In the plain stored form a combo value of 1 selects
    // item 1, so the typed 3 must be stored in a way that keeps it apart from an index.
    f->cboKind->setText(QStringLiteral("3"));
    QCOMPARE(f->cboKind->itemIndex(), -1);
    saveThroughDialog(f, {QStringLiteral("W1"), QStringLiteral("怪字")});
    f->free();
    drain();

    f = openForm();
    QVERIFY(showActive(f));
    // Selects an item first, so the -1 expected after loading must come from the set and not from
    // the state of a new form.
    f->cboKind->setItemIndex(0);
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    selectRow(f, QStringLiteral("W1"), QStringLiteral("KT"));
    f->showItem()->click();
    QCOMPARE(f->splTA002->edBegin->text(), QStringLiteral("C~1;a"));
    QCOMPARE(f->splTA002->edFinal->text(), QStringLiteral("C;9~b"));
    QCOMPARE(f->grdMolds->cell(1, 1), QStringLiteral("G;01"));
    QCOMPARE(f->grdMolds->cell(1, 2), QStringLiteral("G02"));
    QCOMPARE(f->grdMolds->cell(1, 3), QString());
    QCOMPARE(f->cboKind->itemIndex(), -1);
    QCOMPARE(f->cboKind->text(), QStringLiteral("3"));
    QVERIFY(m_dialogs.isEmpty());
}

void tst_UserDefSets::rowForMissingControlIsSkipped() {
    TfrmZezSets* f = openForm();
    QVERIFY(showActive(f));
    // A set stored when the form still had a control it has no more, in the plain stored forms
    // every older set uses.
    const Variant data(QList<Variant>{
        Variant(QList<Variant>{"edtTA001", "N09-0009", "", ""}),
        Variant(QList<Variant>{"edtGone", "whatever", "", ""}),
        Variant(QList<Variant>{"splGone", "A~B", "sp_Range", ""}),
        Variant(QList<Variant>{"splTA002", "C1~C2", "sp_Range", ""}),
        Variant(QList<Variant>{"grdMolds", "G01;G02;", "", ""}),
        Variant(QList<Variant>{"cboKind", "1", "", ""}),
    });
    Variant stored;
    // Stores the rows through the server function and not through the dialog, since the form would
    // write only controls it has. The list gives the owner, code and name before ZEZE02, then the
    // rows and the shared mark.
    f->CallServerFunction(QStringLiteral("InsertUserDEFOption"),
                          Variant(QList<Variant>{"SDTest", "KT", "OLD", "舊的", "ZEZE02", data, "N"}),
                          stored);
    QVERIFY(stored.toBool());
    // The stored grid value G01;G02; fills rows 1 and 2 only, so this cell must be empty after
    // loading.
    f->grdMolds->setCell(1, 3, QStringLiteral("OLD"));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    selectRow(f, QStringLiteral("OLD"), QStringLiteral("KT"));
    // A real double click on the row loads it.
    QTreeWidget* tree = f->setList()->treeWidget();
    // selectRow has made the row current, which gives the item to measure. The rectangle is in
    // viewport coordinates, so the double click has to go to the viewport and not to the tree
    // widget.
    const QRect rect = tree->visualItemRect(tree->currentItem());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QCOMPARE(f->edtTA001->text(), QStringLiteral("N09-0009"));
    QCOMPARE(f->splTA002->edBegin->text(), QStringLiteral("C1"));
    QCOMPARE(f->splTA002->edFinal->text(), QStringLiteral("C2"));
    QCOMPARE(f->grdMolds->cell(1, 1), QStringLiteral("G01"));
    QCOMPARE(f->grdMolds->cell(1, 2), QStringLiteral("G02"));
    QCOMPARE(f->grdMolds->cell(1, 3), QString());
    // The plain stored 1 is taken as an index and selects the second of the two items.
    QCOMPARE(f->cboKind->itemIndex(), 1);
    QVERIFY(!f->findComponent(QStringLiteral("edtGone")));
    QVERIFY(m_dialogs.isEmpty()); // a gone control is no fault of the set
}

// One malformed row does not cost the others: they load, the malformed ones change nothing, and
// the user is told which could not be read and why.
void tst_UserDefSets::storedRowsLoadAsFarAsTheyCan() {
    TfrmZezSets* f = openForm();
    QVERIFY(showActive(f));
    const Variant data(QList<Variant>{
        Variant(QList<Variant>{"edtTA001", "N09-0009", "", ""}),
        Variant(QList<Variant>{"splTA002", Variant(QList<Variant>{Variant(QList<Variant>{"a", "b"})}),
                               "sp_Range", ""}),
        Variant(QList<Variant>{"splTA003", "M01", "sp_Discrete", ""}),
        Variant(QList<Variant>{"edPrintDate", "2004x", "", ""}),
        Variant(QList<Variant>{"splDate", "20040101~20040131", "sp_Other", ""}),
        Variant(QList<Variant>{"chkPrinted", "Y", "", ""}),
        Variant(QList<Variant>{"grdMolds", Variant(QList<Variant>{"G01"}), "", ""}),
    });
    Variant stored;
    f->CallServerFunction(QStringLiteral("InsertUserDEFOption"),
                          Variant(QList<Variant>{"SDTest", "KT", "BAD", "壞的", "ZEZE02", data, "N"}),
                          stored);
    // The store accepts the set although several values do not fit their controls. The faults are
    // found when the set is loaded, row by row.
    QVERIFY(stored.toBool());
    // And one the store itself can no longer read back.
    {
        // The braces end the statement and the connection before the form reads the set.
        host::Database db(m_inst->dbPath);
        // Replaces the stored grid value with a list that breaks off in the middle. The code and
        // control name are enough to find the row, because init made a new database for this test.
        host::Statement s = db.prepare(
            QStringLiteral("UPDATE ADMMV SET MV007 = '[[\"G0' WHERE MV003 = 'BAD' AND MV006 = 'grdMolds'"));
        s.step();
    }
    // Values set beforehand in the controls with malformed rows: they must be the same after
    // loading, neither emptied nor half replaced.
    f->splTA002->edBegin->setText(QStringLiteral("kept"));
    f->splTA003->ListBox->AddRow({QStringLiteral("X1"), QStringLiteral("留著")});
    f->edPrintDate()->setText(QStringLiteral("2004/03/05"));
    f->grdMolds->setCell(1, 1, QStringLiteral("keep"));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    selectRow(f, QStringLiteral("BAD"), QStringLiteral("KT"));
    f->showItem()->click();

    QCOMPARE(f->edtTA001->text(), QStringLiteral("N09-0009"));
    QVERIFY(f->chkPrinted->checked());
    QCOMPARE(f->splTA002->edBegin->text(), QStringLiteral("kept"));
    QCOMPARE(conditions::PanelRows(f->splTA003), (QList<QStringList>{{"X1", "留著"}}));
    QCOMPARE(f->edPrintDate()->text(), QStringLiteral("2004/03/05"));
    QCOMPARE(f->grdMolds->cell(1, 1), QStringLiteral("keep"));
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs[0].type, platform::mtWarning);
    // A heading and then one line for each row that failed, in stored order and numbered from 1.
    // Rows 1 and 6 are absent because edtTA001 and chkPrinted were loaded. Row 5 fails for its
    // unknown kind sp_Other, although its dates are well formed.
    QCOMPARE(m_dialogs[0].text.split(QLatin1Char('\r')),
             (QStringList{QStringLiteral("自訂條件 [BAD] 有部分條件無法載入，其餘已載入:"),
                          QStringLiteral("第2筆 splTA002: 範圍值格式錯誤"),
                          QStringLiteral("第3筆 splTA003: 清單值格式錯誤"),
                          QStringLiteral("第4筆 edPrintDate: 日期格式錯誤"),
                          QStringLiteral("第5筆 splDate: 未知的選擇方式: sp_Other"),
                          QStringLiteral("第7筆 grdMolds: 儲存的值無法讀取")}));
}

void tst_UserDefSets::clearEmptiesEditsAndPanels() {
    TfrmZezSets* f = openForm();
    QVERIFY(showActive(f));
    QTest::mouseClick(f->USERBTN01()->widget(), Qt::LeftButton);
    f->edtTA001->setText(QStringLiteral("N01"));
    f->edPrintDate()->setText(QStringLiteral("2004/03/05"));
    f->splTA002->edBegin->setText(QStringLiteral("C1"));
    f->splTA002->edFinal->setText(QStringLiteral("C9"));
    f->splTA003->ListBox->AddRow({QStringLiteral("M01"), QStringLiteral("一號")});
    f->cboKind->setItemIndex(1);
    f->chkPrinted->setChecked(true);
    f->grdMolds->setCell(1, 1, QStringLiteral("G01"));

    QTest::mouseClick(f->clearButton()->widget(), Qt::LeftButton);
    QCOMPARE(f->edtTA001->text(), QString());
    // The date is normalized and the range ends are trimmed before the comparison, so blanks or
    // separators that a mask leaves in an emptied edit do not count as content.
    QCOMPARE(f->NormalizeDate(f->edPrintDate()->text()), QString());
    QCOMPARE(f->splTA002->edBegin->text().trimmed(), QString());
    QCOMPARE(f->splTA002->edFinal->text().trimmed(), QString());
    QCOMPARE(f->splTA003->ListBox->items()->count(), 0);
    // Combo boxes, check boxes and grids keep their values.
    QCOMPARE(f->cboKind->itemIndex(), 1);
    QVERIFY(f->chkPrinted->checked());
    QCOMPARE(f->grdMolds->cell(1, 1), QStringLiteral("G01"));
}

// The column focus names the edit that must have the focus after the refusal, so the user can
// correct it at once. When both fields are missing, only the code is reported. Blanks alone count
// as empty, yet accepted text keeps its blanks: " A1" is returned with the leading one.
void tst_UserDefSets::dialogRefusesEmptyFields_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");
    QTest::newRow("no code") << ""
                             << "名稱"
                             << "[自訂代號] 欄位不可空白 !"
                             << "Usered01";
    QTest::newRow("blank code") << "   "
                                << "名稱"
                                << "[自訂代號] 欄位不可空白 !"
                                << "Usered01";
    QTest::newRow("no name") << "A1"
                             << ""
                             << "[自訂名稱] 欄位不可空白 !"
                             << "Usered02";
    QTest::newRow("both missing: code first") << ""
                                              << " "
                                              << "[自訂代號] 欄位不可空白 !"
                                              << "Usered01";
    QTest::newRow("accepted as typed") << " A1"
                                       << "名稱 "
                                       << ""
                                       << "";
}

void tst_UserDefSets::dialogRefusesEmptyFields() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // Made without an owner and not kept in m_form, so cleanup does not free it and the test does
    // so itself.
    auto* d = new TfrmUserDefOpt(nullptr);
    QVERIFY(showActive(d));
    QCOMPARE(d->Usered01->color(), 0xAFFFFF);
    QVERIFY(d->Usered01->focused()); // no existing sets
    d->Usered01->setText(code);
    d->Usered02->setText(name);
    QTest::mouseClick(d->UserbtnOk->widget(), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(m_dialogs.isEmpty());
        QVERIFY(!d->isVisible());
        // The result is the code, the name and the shared mark. The mark is N because the share
        // box was not clicked.
        QCOMPARE(d->UserDefResult, Variant(QList<Variant>{code, name, "N"}));
    } else {
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs[0].text, message);
        QCOMPARE(m_dialogs[0].type, platform::mtError);
        QCOMPARE(m_dialogs[0].buttons, int(platform::mbOK));
        QVERIFY(d->isVisible());
        // A refused input leaves the result empty, so a caller cannot take it for an accepted one.
        QVERIFY(d->UserDefResult.isEmpty());
        QVERIFY(qobject_cast<platform::Control*>(d->findComponent(focus))->focused());
    }
    d->free();
}

void tst_UserDefSets::dialogOffersExistingSets() {
    auto* d = new TfrmUserDefOpt(nullptr);
    // The mark and the existing sets are put in before the dialog is shown; the items and the
    // enabled share box are checked only afterwards.
    d->SuperUserMark = QStringLiteral("000000");
    d->ExistingSets = Variant(
        QList<Variant>{Variant(QList<Variant>{"01", "新模未列印"}), Variant(QList<Variant>{"A1", "一月"})});
    QVERIFY(showActive(d));
    // The entry for a new set comes first, which moves the existing sets up by one: 01 is at index
    // 1 and A1 at index 2.
    QCOMPARE(d->UserCbo01->items(), (QStringList{"[新增]", "01", "A1"}));
    QCOMPARE(d->UserCbo01->itemIndex(), 0);
    QVERIFY(d->UserChk01->enabled());

    // Picking a set puts its code (fixed) and name in; back to a new set empties both.
    QTest::keyClick(d->UserCbo01->widget(), Qt::Key_Down);
    // The second key press moves from index 1 to 2. The handler is not called by hand here, so
    // this also proves that a choice by keyboard fills the fields.
    QTest::keyClick(d->UserCbo01->widget(), Qt::Key_Down);
    QCOMPARE(d->UserCbo01->itemIndex(), 2);
    QCOMPARE(d->Usered01->text(), QStringLiteral("A1"));
    QVERIFY(!d->Usered01->enabled());
    QCOMPARE(d->Usered02->text(), QStringLiteral("一月"));
    // With the code fixed, the name is the next thing to edit, so the focus moves there.
    QVERIFY(d->Usered02->focused());
    d->UserCbo01->setItemIndex(0);
    d->UserCbo01Change(d->UserCbo01);
    QVERIFY(d->Usered01->enabled());
    QCOMPARE(d->Usered01->text(), QString());
    QCOMPARE(d->Usered02->text(), QString());

    // Cancel leaves no result.
    d->Usered01->setText(QStringLiteral("B1"));
    d->Usered02->setText(QStringLiteral("x"));
    QTest::mouseClick(d->UserbtnCancel->widget(), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QVERIFY(d->UserDefResult.isEmpty());
    d->free();
}

// Supplies main with a QApplication, which widgets need, and runs the slots. The moc file is
// included after it because a class with Q_OBJECT declared in a source file needs its generated
// code in the same file.
QTEST_MAIN(tst_UserDefSets)
#include "tst_userdefsets.moc"
