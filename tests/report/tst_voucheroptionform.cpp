// The voucher option form over a demo installation: notes and sign-in lines by code (typed, looked
// up, refused), the settings of voucher types and of the program, one-voucher requests, and what
// the voucher layout is handed before output.
#include "VoucherOptionFixture.h"

#include "host/services/LookupDialog.h"
#include "host/services/ServiceHooks.h"

#include "controls/F2Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/PageControl.h"

#include <QDate>
#include <QLineEdit>

using platform::Variant;

namespace {

// The lines expected for each code, three entries each. Codes with fewer lines are filled up with
// empty strings, because noteLines and signInLines return three entries whatever the edits hold.
const QStringList N01 = {"1. 本訂單經雙方簽認後生效。", "2. 模具所有權歸客戶所有。",
                         "3. 付款依各期應收款辦理。"};
const QStringList N02 = {"1. 修模期間模具由本公司保管。", "2. 修模費用另行報價。", ""};
const QStringList N03 = {"1. Prices are FOB Keelung.", "2. 以美金報價。", ""};
// The runs of blanks belong to the text and are compared with it.
const QStringList S01 = {"總經理:          經理:          承辦:", "客戶簽認:", "日期:"};
const QStringList S02 = {"主管:          承辦:", "", ""};
// Three empty strings and not an empty list, which would differ in size from what the helpers
// return.
const QStringList None = {"", "", ""};

const QString NoteMissing = QStringLiteral("註記代號 不存在, 請重新輸入!");
const QString SignInMissing = QStringLiteral("簽核代號 不存在, 請重新輸入!");
const QString TypeMissing = QStringLiteral("單據性質不存在或不屬於本程式可用的單據!");

} // namespace

// Around each test, and each data row of it, init makes a fresh installation and cleanup takes it
// down. In between a test calls openForm once, works on m_form and compares the dialogs, validator
// calls and layout calls recorded meanwhile.
class tst_VoucherOptionForm : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoInstallation> m_inst;
    // Turns null by itself when the form is deleted, so cleanup can tell whether one is still
    // there to be freed.
    QPointer<TfrmVoucherOpt> m_form;
    // Message texts in the order they were shown. Tests compare the whole list, so an unexpected
    // dialog fails them, and they clear it between two steps.
    QStringList m_dialogs;
    // Stands between the form and the real validator and records the calls. It is replaced by
    // every openForm.
    std::shared_ptr<formtest::RecordingObject> m_validator;

    // Opens the form on the demo services with a recording validator put in their place for
    // Com_Validator. It returns null when the form refuses to open; m_form is set even then, so
    // cleanup still frees it.
    TfrmVoucherOpt* openForm() {
        // Taken from the services before they are wrapped, so that the recorder has the real
        // validator behind it and answers with real data.
        const Variant real = platform::invoke(DemoInstallation::services(), QStringLiteral("Com_Validator"));
        m_validator = formtest::RecordingObject::over(real);
        auto services = formtest::RecordingObject::over(DemoInstallation::services());
        services->answer(QStringLiteral("Com_Validator"),
                         [this](platform::VariantArgs&) { return m_validator->asVariant(); });
        m_form = new TfrmVoucherOpt;
        // The services must be there before OpenWithParams, since the program's notes and sign-in
        // lines are loaded while the form opens.
        m_form->SetHostServices(services->asVariant());
        if (!m_form->OpenWithParams(m_form->openParams()))
            return nullptr;
        return m_form;
    }
    // Uses its own connection, closed on return. Changes to the program's settings must be made
    // before openForm, which reads them.
    void runSql(const QString& sql) {
        host::Database db(m_inst->dbPath);
        db.prepare(sql).run();
    }
    // The edits are numbered from 1. Empty ones are returned as empty strings, so the list has
    // three entries at all times.
    QStringList noteLines() const {
        return {m_form->edtNote(1)->text(), m_form->edtNote(2)->text(), m_form->edtNote(3)->text()};
    }
    QStringList signInLines() const {
        return {m_form->edtSignIn(1)->text(), m_form->edtSignIn(2)->text(), m_form->edtSignIn(3)->text()};
    }
    // The system page in front, the code edit focused as a user's click does.
    void focusOnSystemPage(platform::Edit* edit) {
        // Keyboard focus is given only in an active window, so the form is shown and activated
        // before the click.
        QVERIFY(formtest::showActive(m_form));
        m_form->pgOption()->setActivePage(m_form->tsOption2());
        QTest::mouseClick(edit->widget(), Qt::LeftButton);
        // Focus arrives through the event loop, so this waits for it instead of checking once.
        QTRY_VERIFY(edit->focused());
    }
    // Selecting everything first makes the typed code replace the old one instead of being added
    // to it. The Tab moves the focus on, which is what starts the lookup of a changed code.
    void typeCodeAndLeave(platform::Edit* edit, const QString& code) {
        auto* line = qobject_cast<QLineEdit*>(edit->widget());
        line->selectAll();
        QTest::keyClicks(line, code);
        QTest::keyClick(line, Qt::Key_Tab);
    }

private slots:
    // Runs once before all tests. The responder answers each message with OK and notes its text,
    // so no modal dialog waits for a user.
    void initTestCase() {
        TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            m_dialogs << r.text;
            return int(platform::mrOk);
        });
    }
    // voucherLayoutCalls is one list shared by all tests, so it is emptied here along with the
    // dialogs.
    void init() {
        m_inst = std::make_unique<DemoInstallation>();
        m_dialogs.clear();
        voucherLayoutCalls().clear();
    }
    // Also runs after a failed test. The lookup hook goes first because it refers to local
    // variables of a test that has ended. The form is freed and pending events are drained while
    // the services and the installation still exist, and the installation goes last.
    void cleanup() {
        host::ServiceHooks::setLookupHook({});
        if (m_form)
            m_form->free();
        formtest::drain();
        host::unregisterHostServices();
        m_inst.reset();
    }

    // show decides whether a missing code is reported, and answer is what the load returns. A
    // missing code empties the code edit and all three lines either way.
    void linesAreLoadedByCode_data() {
        QTest::addColumn<bool>("note"); // else sign-in
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("note found") << true << "N02" << true << true << "N02" << N02 << QStringList{};
        QTest::newRow("note missing, told")
            << true << "N77" << true << false << "" << None << QStringList{NoteMissing};
        // Without the message a missing code counts as handled: the load returns true although
        // nothing was found.
        QTest::newRow("note missing, quiet") << true << "N77" << false << true << "" << None << QStringList{};
        // An empty code is a valid choice meaning no lines, so it returns true and gives no
        // message even when messages are wanted.
        QTest::newRow("no note code") << true << "" << true << true << "" << None << QStringList{};
        // The kind keeps notes and sign-in lines apart.
        QTest::newRow("a sign-in code is no note")
            << true << "S01" << true << false << "" << None << QStringList{NoteMissing};
        QTest::newRow("sign-in found") << false << "S02" << true << true << "S02" << S02 << QStringList{};
        QTest::newRow("sign-in missing, told")
            << false << "S77" << true << false << "" << None << QStringList{SignInMissing};
    }
    void linesAreLoadedByCode() {
        QFETCH(bool, note);
        QFETCH(QString, code);
        QFETCH(bool, show);
        QFETCH(bool, answer);
        QFETCH(QString, shownCode);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, messages);
        TfrmVoucherOpt* form = openForm();
        QVERIFY(form);
        // The program's defaults were loaded at the start; a load replaces them.
        QCOMPARE(noteLines(), N01);
        QCOMPARE(signInLines(), S01);
        // Both loaders share one contract, so the note column only picks which of them is called
        // and which group is read afterwards.
        QCOMPARE(note ? form->LoadNote(code, show) : form->LoadSignIn(code, show), answer);
        QCOMPARE((note ? form->edtNoteID() : form->edtSignInID())->text(), shownCode);
        QCOMPARE(note ? noteLines() : signInLines(), lines);
        // The group that was not loaded must still show the program's defaults.
        QCOMPARE(note ? signInLines() : noteLines(), note ? S01 : N01);
        QCOMPARE(m_dialogs, messages);
    }

    void aTypedCodeIsLookedUpWhenLeft() {
        TfrmVoucherOpt* form = openForm();
        QVERIFY(form);
        focusOnSystemPage(form->edtNoteID());
        typeCodeAndLeave(form->edtNoteID(), QStringLiteral("N03"));
        QCOMPARE(noteLines(), N03);
        // A known code lets the focus move on, unlike the unknown one at the end of this test.
        QVERIFY(!form->edtNoteID()->focused());

        // Entered and left unchanged: no question to the host.
        QTest::mouseClick(form->edtNoteID()->widget(), Qt::LeftButton);
        QTRY_VERIFY(form->edtNoteID()->focused());
        // Only the difference matters, as opening the form and the first lookup may already have
        // called CheckValue.
        const qsizetype checks = m_validator->calls().count(QStringLiteral("CheckValue"));
        QTest::keyClick(form->edtNoteID()->widget(), Qt::Key_Tab);
        QCOMPARE(m_validator->calls().count(QStringLiteral("CheckValue")), checks);
        QCOMPARE(noteLines(), N03);

        // An unknown code is told, emptied, and the focus comes back.
        QTest::mouseClick(form->edtSignInID()->widget(), Qt::LeftButton);
        QTRY_VERIFY(form->edtSignInID()->focused());
        typeCodeAndLeave(form->edtSignInID(), QStringLiteral("S77"));
        // The list was never cleared in this test, so this also proves that the known code N03
        // gave no message.
        QCOMPARE(m_dialogs, QStringList{SignInMissing});
        QCOMPARE(form->edtSignInID()->text(), QString());
        QCOMPARE(signInLines(), None);
        // The focus may return only after the Tab has been handled, so it is waited for.
        QTRY_VERIFY(form->edtSignInID()->focused());
    }

    void f2AndTheLookupButtonsPickACode() {
        TfrmVoucherOpt* form = openForm();
        QVERIFY(form);
        QStringList kinds;
        QString pick = QStringLiteral("N02");
        // Called in place of a user for each lookup dialog. It captures by reference, so changing
        // pick later changes what the next dialog selects, and kinds gains one entry per dialog.
        host::ServiceHooks::setLookupHook([&](host::LookupDialog& d) {
            QStringList codes;
            // visibleRows gives row numbers, and the first column of each row is its code. Joined,
            // they show what the dialog offered.
            for (int r : d.visibleRows())
                codes << d.row(r).at(0);
            kinds << codes.join(u',');
            return d.selectCode(pick);
        });
        focusOnSystemPage(form->edtNoteID());
        QTest::keyClick(form->edtNoteID()->widget(), Qt::Key_F2);
        QCOMPARE(form->edtNoteID()->text(), QStringLiteral("N02"));
        QCOMPARE(noteLines(), N02);
        // Leaving the picked code does not look it up again.
        const qsizetype checks = m_validator->calls().count(QStringLiteral("CheckValue"));
        QTest::keyClick(form->edtNoteID()->widget(), Qt::Key_Tab);
        // The pick has already loaded the lines and counts as the known code, so leaving the edit
        // must not ask the validator again.
        QCOMPARE(m_validator->calls().count(QStringLiteral("CheckValue")), checks);

        // The hook reads this variable when the second dialog opens, so it has to be set before
        // the click on the button.
        pick = QStringLiteral("S02");
        auto* button = qobject_cast<controls::TF2Button*>(form->findComponent(QStringLiteral("btnSignIn")));
        QVERIFY(button);
        QTest::mouseClick(button->widget(), Qt::LeftButton);
        QTRY_COMPARE(form->edtSignInID()->text(), QStringLiteral("S02"));
        QCOMPARE(signInLines(), S02);
        // The note lookup lists notes, the sign-in lookup sign-in codes.
        QCOMPARE(kinds, (QStringList{"N01,N02,N03", "S01,S02"}));
        QVERIFY(m_dialogs.isEmpty());
    }

    // A voucher type's own codes and style come before the program's, which fill in where the type
    // has none. CMSMQ holds the settings by type and CMSMT those of the program.
    void voucherTypesPresetTheGroups_data() {
        QTest::addColumn<QString>("setup"); // SQL run before the form opens
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<bool>("notesChangeable");
        QTest::addColumn<QStringList>("signIn");
        QTest::addColumn<bool>("signInChangeable");
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("styleChangeable");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("everyPage"); // sign-in, notes, totals
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("the program's defaults") << ""
                                                << "" << N01 << true << S01 << true << "" << true << ""
                                                << "NNN" << QStringList{};
        QTest::newRow("new molds") << ""
                                   << "A1" << N01 << true << S01 << true << "" << true << "模具訂單"
                                   << "NNN" << QStringList{};
        // Notes and sign-in lines are locked separately: this type fixes its notes and leaves the
        // sign-in lines open.
        QTest::newRow("repairs: notes fixed")
            << ""
            << "A2" << N02 << false << S02 << true << "" << true << "修模訂單"
            << "NNN" << QStringList{};
        QTest::newRow("no codes of its own: the program's")
            << ""
            << "A3" << N01 << true << S01 << true << "" << true << "模具訂單(外銷)"
            << "NNN" << QStringList{};
        // A type that falls back on the program's codes also takes over whether they may be
        // changed. The small n counts like the capital one.
        QTest::newRow("the program's codes with its leave")
            << "UPDATE CMSMT SET MT003 = 'N', MT009 = 'n'"
            << "A3" << N01 << false << S01 << false << "" << true << "模具訂單(外銷)"
            << "NNN" << QStringList{};
        // The type's style comes with its own permission, so Wide is shown and the combo box is
        // disabled. The WHERE clause keeps the other types as they were.
        QTest::newRow("the type's style")
            << "UPDATE CMSMQ SET MQ012 = 'Wide', MQ013 = 'N' WHERE MQ001 = 'A1'"
            << "A1" << N01 << true << S01 << true << "Wide" << false << "模具訂單"
            << "NNN" << QStringList{};
        QTest::newRow("no style of its own: the program's")
            << "UPDATE CMSMT SET MT014 = 'Big', MT015 = 'N'"
            << "A1" << N01 << true << S01 << true << "Big" << false << "模具訂單"
            << "NNN" << QStringList{};
        // The notes of A2 are locked, yet their tick is still set: the lock stops the user and not
        // the settings. A small y counts as yes.
        QTest::newRow("every page")
            << "UPDATE CMSMQ SET MQ010 = 'Y', MQ011 = 'y', MQ015 = 'Y' WHERE MQ001 = 'A2'"
            << "A2" << N02 << false << S02 << true << "" << true << "修模訂單"
            << "YYY" << QStringList{};
        // With no type chosen the three ticks come straight from the program's settings.
        QTest::newRow("the program's every page") << "UPDATE CMSMT SET MT016 = 'Y', MT017 = 'Y', MT018 = 'Y'"
                                                  << "" << N01 << true << S01 << true << "" << true << ""
                                                  << "YYY" << QStringList{};
        // A type of another voucher kind: told, and the groups keep what they showed.
        QTest::newRow("another kind's type") << ""
                                             << "B1" << N01 << true << S01 << true << "" << true << ""
                                             << "NNN" << QStringList{TypeMissing};
    }
    void voucherTypesPresetTheGroups() {
        QFETCH(QString, setup);
        QFETCH(QString, type);
        QFETCH(QStringList, notes);
        QFETCH(bool, notesChangeable);
        QFETCH(QStringList, signIn);
        QFETCH(bool, signInChangeable);
        QFETCH(QString, style);
        QFETCH(bool, styleChangeable);
        QFETCH(QString, title);
        QFETCH(QString, everyPage);
        QFETCH(QStringList, messages);
        // Must come before openForm, because the form takes the program's settings when it opens.
        if (!setup.isEmpty())
            runSql(setup);
        TfrmVoucherOpt* form = openForm();
        QVERIFY(form);
        Variant record;
        form->LoadVoucherType(type, true, record);
        // The record is filled only when the load succeeds. That includes the empty type of the
        // first row, which gives no message and still returns an array.
        QCOMPARE(record.isArray(), messages.isEmpty());
        QCOMPARE(noteLines(), notes);
        QCOMPARE(signInLines(), signIn);
        QCOMPARE(form->VoucherTitle(), title);
        QCOMPARE(form->cboFormStyleName()->text(), style);
        QCOMPARE(form->cboFormStyleName()->enabled(), styleChangeable);
        // One letter per box in the order sign-in, notes, totals, to match the column.
        const QString ticks = QString(QLatin1Char(form->chkSignInEPPrint()->checked() ? 'Y' : 'N')) +
                              QLatin1Char(form->chkNoteEPPrint()->checked() ? 'Y' : 'N') +
                              QLatin1Char(form->chkTotalPrint()->checked() ? 'Y' : 'N');
        QCOMPARE(ticks, everyPage);
        // The totals box belongs to neither group and stays usable in every row, including those
        // where both groups are locked.
        QVERIFY(form->chkTotalPrint()->enabled());
        // A group that may not be changed shows so, and its controls are off.
        for (const auto& [box, changeable] : {std::pair{QStringLiteral("Note"), notesChangeable},
                                              std::pair{QStringLiteral("SignIn"), signInChangeable}}) {
            // The component names are put together from the group name: Note gives grpNote,
            // edtNoteID, btnNote, edtNote1, edtNote3 and chkNoteEPPrint.
            auto* group = qobject_cast<platform::GroupBox*>(form->findComponent(QStringLiteral("grp") + box));
            auto* code =
                qobject_cast<platform::Edit*>(form->findComponent(QStringLiteral("edt%1ID").arg(box)));
            QCOMPARE(group->enabled(), changeable);
            QCOMPARE(code->color(), changeable ? platform::clWindow : platform::clBtnFace);
            for (const QString& name :
                 {QStringLiteral("btn") + box, QStringLiteral("edt%1%2").arg(box).arg(1),
                  QStringLiteral("edt%1%2").arg(box).arg(3), QStringLiteral("chk%1EPPrint").arg(box)}) {
                auto* c = qobject_cast<platform::Control*>(form->findComponent(name));
                // Checked before use, so a renamed component is reported by its name instead of
                // ending in a null pointer.
                QVERIFY2(c, qPrintable(name));
                QCOMPARE(c->enabled(), changeable);
            }
        }
        QCOMPARE(m_dialogs, messages);
    }

    void aVoucherRequestLoadsItsTypeWhateverTheKind() {
        TfrmVoucherOpt* form = openForm();
        QVERIFY(form);
        QVERIFY(!form->ByVoucherKey());
        // B1 is a purchase-order type, of no mold-order kind: a request by key still finds it.
        QVERIFY(!form->PrintVoucher(Variant(QList<Variant>{"B1", "none"}), true));
        // The title proves that the type was found. The request fails only because no order has
        // the number none, hence the message about missing data and not the one about the type.
        QCOMPARE(form->VoucherTitle(), QStringLiteral("採購單"));
        QCOMPARE(m_dialogs, QStringList{"查無符合條件的資料!"});
        // And from then on the form looks types up by key.
        QVERIFY(form->ByVoucherKey());
        Variant record;
        // The same call is refused with TypeMissing on a form that has had no request by key, as
        // the row for another kind's type above shows.
        form->LoadVoucherType(QStringLiteral("B1"), true, record);
        QVERIFY(record.isArray());

        // A type that does not exist at all: told, nothing printed.
        m_dialogs.clear();
        QVERIFY(!form->PrintVoucher(Variant(QList<Variant>{"ZZ", "1"}), true));
        QCOMPARE(m_dialogs, QStringList{TypeMissing});
        // A picture request is quiet about its lines and refused the same way.
        m_dialogs.clear();
        QVERIFY(!form->ExportVoucherPictures(Variant(QList<Variant>{"ZZ", "1"}), 0, 96,
                                             m_inst->dir.filePath(QStringLiteral("p")), QString()));
        QCOMPARE(m_dialogs, QStringList{TypeMissing});
        // The layout calls were not cleared in this test, so this covers all three refused
        // requests: each ended before a layout was handed anything.
        QVERIFY(voucherLayoutCalls().isEmpty());
    }

    void theVoucherLayoutIsHandedTheTexts() {
        TfrmVoucherOpt* form = openForm();
        QVERIFY(form);
        // Taken from the demo data, so the request names an order that exists. The list must not
        // be empty.
        const QString number = orderNumbers(*m_inst, QStringLiteral("A2")).first();
        // Set up before the print, so that it is there when the preview opens.
        PreviewWatcher watcher(form);
        QVERIFY(form->PrintVoucher(Variant(QList<Variant>{"A2", number}), true));
        // Without a date of its own the form hands over the current day, as eight digits without
        // separators.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        // The whole list is compared, so the order counts and so would an extra call. The three
        // EveryPage figures are sign-in, notes and totals, as the second run shows.
        QCOMPARE(voucherLayoutCalls(),
                 (QStringList{"VoucherType A2", "FetchSignOffData", "Header 0 修模訂單", "Header 1 " + today,
                              "EveryPage 0 0 0", "Notes " + N02.join(u'|'), "SignIn " + S02.join(u'|'),
                              "Typed " + S02.join(u'|')}));
        QCOMPARE(watcher.seen.size(), 1);

        // What the user changed on the form is what the layout gets.
        voucherLayoutCalls().clear();
        form->edtSignIn(2)->setText(QStringLiteral("客戶:"));
        form->chkSignInEPPrint()->setChecked(true);
        form->chkTotalPrint()->setChecked(true);
        form->edPrintDate()->setText(QStringLiteral("2005/03/07"));
        // Prints again from what the form shows, without loading the type's settings anew, so the
        // edits above survive. The date loses its slashes on the way: 2005/03/07 arrives as
        // 20050307.
        QVERIFY(form->PrintByConditions(true));
        // Only the second line was changed; the first and third are still those of code S02.
        const QStringList typed = {S02[0], QStringLiteral("客戶:"), S02[2]};
        QCOMPARE(voucherLayoutCalls(),
                 (QStringList{"VoucherType A2", "FetchSignOffData", "Header 0 修模訂單", "Header 1 20050307",
                              "EveryPage 1 0 1", "Notes " + N02.join(u'|'), "SignIn " + typed.join(u'|'),
                              "Typed " + typed.join(u'|')}));
    }
};

// The tests click, type and wait for focus, so they need the application object that QTEST_MAIN
// creates around them.
QTEST_MAIN(tst_VoucherOptionForm)
#include "tst_voucheroptionform.moc"
