// The mold-order option form as a user works it: its start state, the send-type and send-way
// states, the order type typed or looked up with its messages, the fields that must be filled,
// the date lookups, and what the layout gets before output.
#include "Zeze02Fixture.h"

#include <QLabel>

#include "host/services/CalendarDialog.h"
#include "host/services/LookupDialog.h"
#include "host/services/ServiceHooks.h"
#include "report/VRBaseFmtF.h"

#include "controls/F2Button.h"
#include "controls/KtRadioButton.h"
#include "platform/components/Button.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportText.h"

#include <QComboBox>
#include <QLineEdit>

using platform::Variant;

namespace {

// The colour a field that must be filled is expected to have. The tests find it on edtTA001 at the
// start, and on edtFaxEmailData exactly where a typed target is open.
constexpr platform::TColor Required = 0xAFFFFF;

// A layout with the fields the mold-order form fills or clears by name.
class TfrmAmountsFmt : public TfrmVRBaseFmt {
public:
    // Builds the controls by name, because field() and caption() here find them through
    // findComponent() on this layout. The test puts the layout on the stack with the form as its
    // owner, so it leaves scope before cleanup() frees the form.
    explicit TfrmAmountsFmt(platform::Component* owner) : TfrmVRBaseFmt(owner) {
        setName(QStringLiteral("frmAmountsFmt"));
        auto* band = new platform::ReportBand(this, platform::BandType::Detail, QuickRep1);
        for (const char* name : {"lblTEL", "lblFAX"}) {
            auto* l = new platform::ReportLabel(this);
            l->setName(QString::fromLatin1(name));
            l->setBand(band);
        }
        // The first ten are the fields the amount right governs. TA016 is the counter-example,
        // which has to keep its data field whoever the user is. The control's name is "txt" plus
        // the field, so TA019 is found as txtTA019.
        for (const char* field : {"TA019", "TA015", "TA021", "TB006", "TA020", "TA031", "TA032", "TA033",
                                  "TA031C", "TA020C", "TA016"}) {
            auto* t = new platform::ReportDBText(this);
            t->setName(QStringLiteral("txt") + QString::fromLatin1(field));
            t->setBand(band);
            t->setDataField(QString::fromLatin1(field));
        }
    }
    // The name has to be one the constructor gave to a ReportDBText, since the result of the cast
    // is used without a check. The same holds for caption() and the labels.
    QString field(const QString& name) const {
        return qobject_cast<platform::ReportDBText*>(findComponent(name))->dataField();
    }
    QString caption(const QString& name) const {
        return qobject_cast<platform::ReportLabel*>(findComponent(name))->caption();
    }
};

// Clicks six pixels in from the left edge at mid height, not at the centre that QTest takes by
// default, so the hit lands at the start of the button however wide it is.
void clickItem(controls::TKtRadioGroup* group, int item) {
    QWidget* b = group->button(item)->widget();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Picks an item of a drop-down list with the keyboard, as a user does.
void pickItem(platform::ComboBox* combo, int item) {
    // The index moves one key press at a time, so going from 0 to 3 makes 1 and 2 current on the
    // way. The item has to exist and the box has to be enabled and react to keys, otherwise the
    // index never arrives and the loop does not end.
    QComboBox* box = combo->comboBox();
    box->setFocus();
    while (box->currentIndex() < item)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > item)
        QTest::keyClick(box, Qt::Key_Up);
}

} // namespace

// QtTest runs init() and cleanup() around each data row, so a row starts with its own
// installation, dialog recorder and form. A test opens the form with openForm() when it only reads
// state, or with showForm() when it sends clicks and keys, and then compares the controls, the
// messages in m_dialogs and the calls counted by m_validator.
class tst_Zeze02Options : public QObject {
    Q_OBJECT

    std::unique_ptr<Zeze02Installation> m_inst;
    // Collects the texts of the messages the form raises, in order, so a test can compare the
    // whole list and also see that there were none.
    std::unique_ptr<DialogsSeen> m_dialogs;
    // Becomes null by itself when the form is destroyed, so cleanup() can tell a form that went
    // during the test from one it still has to free.
    QPointer<TfrmZeze02Probe> m_form;
    std::shared_ptr<formtest::RecordingObject> m_validator;

    // Opens the form without showing it, which is enough for reading its state. The form is kept
    // in m_form even when opening is refused and null is returned, so cleanup() still frees it.
    TfrmZeze02Probe* openForm(const QString& user = QStringLiteral("KT")) {
        const Variant real = platform::invoke(DemoInstallation::services(), QStringLiteral("Com_Validator"));
        m_validator = formtest::RecordingObject::over(real);
        auto services = formtest::RecordingObject::over(DemoInstallation::services());
        // The form gets its validator by asking the services for this name. Answering it here puts
        // the recorder between the two, which is what lets checks() count the questions.
        services->answer(QStringLiteral("Com_Validator"),
                         [this](platform::VariantArgs&) { return m_validator->asVariant(); });
        m_form = new TfrmZeze02Probe;
        // Set before the form is opened, so what it asks while opening goes through the recorder
        // as well. A test that counts calls therefore compares with an earlier count and not with
        // zero.
        m_form->SetHostServices(services->asVariant());
        if (!m_form->OpenWithParams(m_form->openParams(user)))
            return nullptr;
        return m_form;
    }
    // Mouse clicks, typed keys and focus need a form that is shown and active. Null means that
    // either opening or activating failed, and callers stop there.
    TfrmZeze02Probe* showForm() {
        TfrmZeze02Probe* form = openForm();
        if (form && !formtest::showActive(form))
            return nullptr;
        return form;
    }
    qsizetype checks() const { return m_validator->calls().count(QStringLiteral("CheckValue")); }
    // The click and the wait make sure the edit has the focus before keys are sent, and selecting
    // the whole text makes the typed type replace the old one. The function returns void because
    // QTRY_VERIFY leaves it with a plain return on failure.
    void typeOrderType(const QString& type) {
        QLineEdit* edit = qobject_cast<QLineEdit*>(m_form->edtTA001()->widget());
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(m_form->edtTA001()->focused());
        edit->selectAll();
        QTest::keyClicks(edit, type);
        // Leaving the field is what starts the check of the type; typing alone does not show its
        // result.
        QTest::keyClick(edit, Qt::Key_Tab);
    }

private slots:
    // A static setting shared by the forms of this run, so it is made once, before the first form
    // is created.
    void initTestCase() { TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so")); }
    void init() {
        m_inst = std::make_unique<Zeze02Installation>();
        m_dialogs = std::make_unique<DialogsSeen>();
    }
    void cleanup() {
        // The hooks are static and outlive a test, and the lookup hook refers to a local list of
        // the test that set it. QtTest calls cleanup() after a failed test too, so they are
        // cleared here and not at the end of those tests.
        host::ServiceHooks::setLookupHook({});
        host::ServiceHooks::setCalendarHook({});
        if (m_form)
            m_form->free();
        // The form and whatever it left pending go first, while the services and the installation
        // it worked with still exist. Only then are those taken down.
        formtest::drain();
        host::unregisterHostServices();
        m_inst.reset();
        m_dialogs.reset();
    }

    void theFormStartsToPrintConfirmedUnprintedOrders() {
        TfrmZeze02Probe* form = openForm();
        QVERIFY(form);
        QCOMPARE(form->rgSendType()->itemIndex(), 0);
        QCOMPARE(form->rgSendType()->items(), (QStringList{"列印", "FAX/Email"}));
        QCOMPARE(form->cboTA027()->text(), QStringLiteral("已確認"));
        QCOMPARE(form->cboPrintSts()->text(), QStringLiteral("未列印"));
        QCOMPARE(form->cboSendStatus()->text(), QStringLiteral("未傳送"));
        QCOMPARE(form->cboSendWay()->text(), QStringLiteral("FAX To 客戶"));
        QCOMPARE(form->lblFaxEmail()->caption(), QStringLiteral("FAX NO"));
        QVERIFY(form->cboTA027()->enabled());
        QVERIFY(form->cboPrintSts()->enabled());
        // Print is the chosen send type, so the controls for sending are closed. The target edit
        // is closed too but stays visible.
        QVERIFY(!form->cboSendStatus()->enabled());
        QVERIFY(!form->cboSendWay()->enabled());
        QVERIFY(!form->edtFaxEmailData()->enabled());
        QVERIFY(form->edtFaxEmailData()->visible());
        QCOMPARE(form->edtTA001()->color(), Required);
        QCOMPARE(form->edtTA001()->maxLength(), 4);
        QCOMPARE(form->splTA002()->edBegin->maxLength(), 11);
        // The mold order has no shipping marks.
        QVERIFY(!form->ShippingMarks());
        QCOMPARE(form->pgOption()->pageCount(), 3);
        QCOMPARE(form->pgOption()->page(2)->caption(), QStringLiteral("進階選項"));
    }

    void sendTypeAndSendWaySetTheControls_data() {
        QTest::addColumn<int>("sendType");
        QTest::addColumn<int>("sendWay");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("confirmationOpen");
        QTest::addColumn<QString>("printStatus");
        QTest::addColumn<bool>("printStatusOpen");
        QTest::addColumn<bool>("sendOpen");
        QTest::addColumn<bool>("targetOpen");
        QTest::addColumn<QString>("targetLabel");
        // In these rows the send way decides two things. Ways 0 and 2 are fax and label the target
        // FAX NO, while 1 and 3 are e-mail. Ways 0 and 1 go to the customer and keep the target
        // closed, while 2 and 3 open it for typing.
        QTest::newRow("fax to the customer")
            << 1 << 0 << "已確認" << false << "全部" << false << true << false << "FAX NO";
        QTest::newRow("e-mail to the customer")
            << 1 << 1 << "已確認" << false << "全部" << false << true << false << "Email Address";
        QTest::newRow("fax to a typed number")
            << 1 << 2 << "已確認" << false << "全部" << false << true << true << "FAX NO";
        QTest::newRow("e-mail to a typed address")
            << 1 << 3 << "已確認" << false << "全部" << false << true << true << "Email Address";
        // Way 3 is picked first and print is chosen afterwards. Both status lists open again and
        // the print status returns to 未列印, but the confirmation stays 已確認 and not the void choice
        // made before, and the label stays at Email Address because the send way itself is not
        // reset.
        QTest::newRow("back to print")
            << 0 << 3 << "已確認" << true << "未列印" << true << false << false << "Email Address";
    }
    void sendTypeAndSendWaySetTheControls() {
        QFETCH(int, sendType);
        QFETCH(int, sendWay);
        QFETCH(QString, confirmation);
        QFETCH(bool, confirmationOpen);
        QFETCH(QString, printStatus);
        QFETCH(bool, printStatusOpen);
        QFETCH(bool, sendOpen);
        QFETCH(bool, targetOpen);
        QFETCH(QString, targetLabel);
        TfrmZeze02Probe* form = showForm();
        QVERIFY(form);
        // The user had chosen void vouchers, then asks for fax or e-mail.
        form->cboTA027()->setItemIndex(2);
        // Sending is chosen in the print row as well, because cboSendWay is closed while print is
        // chosen and pickItem() could not move it.
        clickItem(form->rgSendType(), 1);
        QCOMPARE(form->rgSendType()->itemIndex(), 1);
        // The send way is picked with the keyboard, so its page has to be the one in front before
        // the box can take the focus.
        form->pgOption()->setActivePage(form->tsAdvanced());
        pickItem(form->cboSendWay(), sendWay);
        if (sendType == 0)
            clickItem(form->rgSendType(), 0);
        QCOMPARE(form->cboTA027()->text(), confirmation);
        QCOMPARE(form->cboTA027()->enabled(), confirmationOpen);
        QCOMPARE(form->cboPrintSts()->text(), printStatus);
        QCOMPARE(form->cboPrintSts()->enabled(), printStatusOpen);
        QCOMPARE(form->cboSendStatus()->enabled(), sendOpen);
        QCOMPARE(form->cboSendWay()->enabled(), sendOpen);
        QCOMPARE(form->edtFaxEmailData()->enabled(), targetOpen);
        QCOMPARE(form->lblFaxEmail()->caption(), targetLabel);
        // A typed target is required where it is open.
        QCOMPARE(form->edtFaxEmailData()->color() == Required, targetOpen);
        QVERIFY(m_dialogs->texts.isEmpty());
    }

    // The keys go from way 3 over 2, which also takes a typed target, to 1, which does not. The
    // test therefore shows that the address is gone on arrival at 1, not at which step it was
    // emptied.
    void leavingATypedTargetEmptiesIt() {
        TfrmZeze02Probe* form = showForm();
        QVERIFY(form);
        clickItem(form->rgSendType(), 1);
        form->pgOption()->setActivePage(form->tsAdvanced());
        pickItem(form->cboSendWay(), 3);
        form->edtFaxEmailData()->setText(QStringLiteral("buyer@example.com"));
        pickItem(form->cboSendWay(), 1);
        QCOMPARE(form->edtFaxEmailData()->text(), QString());
        QVERIFY(!form->edtFaxEmailData()->enabled());
    }

    void requiredFieldsStopTheOutput_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("sendWay"); // -1: print
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no order type") << "" << -1 << "[選擇訂單單別] 欄位不可空白!"
                                       << "tsOption1"
                                       << "edtTA001";
        // The order type is filled here so that the check gets past it and stops at the target.
        // The bracketed name in the message is the label's caption for that send way, so way 2
        // gives FAX NO and way 3 Email Address.
        QTest::newRow("no fax number") << "A1" << 2 << "[FAX NO] 欄位不可空白!"
                                       << "tsOption3"
                                       << "edtFaxEmailData";
        QTest::newRow("no e-mail address") << "A1" << 3 << "[Email Address] 欄位不可空白!"
                                           << "tsOption3"
                                           << "edtFaxEmailData";
    }
    void requiredFieldsStopTheOutput() {
        QFETCH(QString, type);
        QFETCH(int, sendWay);
        QFETCH(QString, message);
        QFETCH(QString, page);
        QFETCH(QString, focused);
        TfrmZeze02Probe* form = showForm();
        QVERIFY(form);
        form->edtTA001()->setText(type);
        if (sendWay >= 0) {
            clickItem(form->rgSendType(), 1);
            form->pgOption()->setActivePage(form->tsAdvanced());
            pickItem(form->cboSendWay(), sendWay);
            // Back to the first page, so that finding tsOption3 in front afterwards can only come
            // from the failed check having turned to it.
            form->pgOption()->setActivePage(form->tsOption1());
        }
        // A request of the host, by the conditions on the form: the capture checks them.
        QVERIFY(!form->PrintByConditions(true));
        // Exactly one message: the check stops at the first empty field.
        QCOMPARE(m_dialogs->texts, QStringList{message});
        QCOMPARE(form->pgOption()->activePage()->name(), page);
        QTRY_VERIFY(qobject_cast<platform::Control*>(form->findComponent(focused))->focused());
        // The refusal comes before any data is asked for.
        QVERIFY(form->queries.isEmpty());
    }

    // 預覽 with no order type shows its message; the form is asked to go while the message is up.
    void theFormGoesOnlyAfterItsMessageReturned_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("the host frees it") << "free";
        QTest::newRow("it is closed") << "close";
    }
    // The click on 預覽 does not return while the message is up, so the form is asked to go from
    // inside its own click handler. It has to outlive that handler and then be destroyed once.
    void theFormGoesOnlyAfterItsMessageReturned() {
        QFETCH(QString, how);
        m_dialogs.reset(); // the real message window
        TfrmZeze02Probe* form = showForm();
        QVERIFY(form);
        QPointer<TfrmZeze02Probe> guard(form);
        int destroys = 0;
        const platform::NotifyEvent destroyed = form->OnDestroy;
        // Counts the destruction and then passes it on to the handler that was there, so the
        // form's own work on destroy still happens.
        form->OnDestroy = platform::NotifyEvent([&destroys, destroyed](platform::Component* c) {
            ++destroys;
            destroyed(c);
        });
        QString shownText;
        // Looks again every 10 ms until a visible modal window with a label named Message is
        // there. It is a std::function so that the lambda can name itself when it sets the next
        // timer.
        std::function<void()> whenUp = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* label = modal ? modal->findChild<QLabel*>(QStringLiteral("Message")) : nullptr;
            if (!label || !modal->isVisible()) {
                QTimer::singleShot(10, this, whenUp);
                return;
            }
            // Read before the form is asked to go, since the window may not outlast that request.
            shownText = label->text();
            if (how == QLatin1String("free"))
                form->free();
            else
                form->close();
        };
        // Queued before the click, because the message's own event loop, started inside the click,
        // is what runs it.
        QTimer::singleShot(0, this, whenUp);
        QTest::mouseClick(form->btnPreview()->widget(), Qt::LeftButton);
        QCOMPARE(shownText, QStringLiteral("[選擇訂單單別] 欄位不可空白!"));
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(destroys, 1);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void theOrderTypeIsCheckedWhenLeft_data() {
        QTest::addColumn<QString>("type");
        // The text left in the edit afterwards: the type itself when it is accepted, empty when it
        // is refused.
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("a mold-order type") << "A2"
                                           << "A2"
                                           << "修模訂單" << QStringList{};
        QTest::newRow("no such type") << "ZZ"
                                      << ""
                                      << "" << QStringList{"單據性質不存在或不屬於本程式可用的單據!"};
        // B1 exists, as a purchase-order type: not one of this program's.
        QTest::newRow("another program's type")
            << "B1"
            << ""
            << "" << QStringList{"單據性質不存在或不屬於本程式可用的單據!"};
    }
    void theOrderTypeIsCheckedWhenLeft() {
        QFETCH(QString, type);
        QFETCH(QString, kept);
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        TfrmZeze02Probe* form = showForm();
        QVERIFY(form);
        typeOrderType(type);
        QCOMPARE(form->edtTA001()->text(), kept);
        QCOMPARE(form->txtTA001()->caption(), name);
        QCOMPARE(m_dialogs->texts, messages);
        // A type refused keeps the focus; one accepted lets it go.
        QTRY_COMPARE(form->edtTA001()->focused(), kept.isEmpty());
        if (!kept.isEmpty()) // the type's note code is on the form
            QCOMPARE(form->edtNote(1)->text(), QStringLiteral("1. 修模期間模具由本公司保管。"));
    }

    void leavingTheOrderTypeUnchangedAsksNothing() {
        TfrmZeze02Probe* form = showForm();
        QVERIFY(form);
        typeOrderType(QStringLiteral("A1"));
        QCOMPARE(form->txtTA001()->caption(), QStringLiteral("新模訂單"));
        // Taken after the first type was checked, so only questions asked by the later visits to
        // the field would change the count.
        const qsizetype before = checks();
        QTest::mouseClick(form->edtTA001()->widget(), Qt::LeftButton);
        QTRY_VERIFY(form->edtTA001()->focused());
        QTest::keyClick(form->edtTA001()->widget(), Qt::Key_Tab);
        QCOMPARE(checks(), before);
        // Emptied, the name goes with it and nothing is asked.
        QTest::mouseClick(form->edtTA001()->widget(), Qt::LeftButton);
        qobject_cast<QLineEdit*>(form->edtTA001()->widget())->clear();
        QTest::keyClick(form->edtTA001()->widget(), Qt::Key_Tab);
        QCOMPARE(form->txtTA001()->caption(), QString());
        QCOMPARE(checks(), before);
        QVERIFY(m_dialogs->texts.isEmpty());
    }

    void f2PicksAnOrderTypeOfThisProgram() {
        TfrmZeze02Probe* form = showForm();
        QVERIFY(form);
        QStringList offered;
        // Takes the user's part in the lookup window: it notes the first column of the visible
        // rows and then picks A3. It runs within the F2 key press, so the list is complete when it
        // is compared.
        host::ServiceHooks::setLookupHook([&](host::LookupDialog& d) {
            for (int r : d.visibleRows())
                offered << d.row(r).at(0);
            return d.selectCode(QStringLiteral("A3"));
        });
        QTest::mouseClick(form->edtTA001()->widget(), Qt::LeftButton);
        QTRY_VERIFY(form->edtTA001()->focused());
        QTest::keyClick(form->edtTA001()->widget(), Qt::Key_F2);
        // B1 is missing although it exists, because it belongs to another program, so the lookup
        // offers no type that the check on leaving would refuse for that reason.
        QCOMPARE(offered, (QStringList{"A1", "A2", "A3"}));
        QCOMPARE(form->edtTA001()->text(), QStringLiteral("A3"));
        QCOMPARE(form->txtTA001()->caption(), QStringLiteral("外銷模具訂單"));
        // The type's settings came with it: the title printed on its vouchers.
        QCOMPARE(form->VoucherTitle(), QStringLiteral("模具訂單(外銷)"));
        QVERIFY(m_dialogs->texts.isEmpty());
    }

    void f2OnADatePanelOpensTheDatePicker() {
        TfrmZeze02Probe* form = showForm();
        QVERIFY(form);
        // Returning true accepts the date, which the edit then shows as year, month and day with
        // leading zeros: 15 March 2004 becomes 2004/03/15.
        host::ServiceHooks::setCalendarHook([](host::CalendarDialog& d) {
            d.setSelectedDate(QDate(2004, 3, 15));
            return true;
        });
        platform::Edit* begin = form->splTA003()->edBegin;
        QTest::mouseClick(begin->widget(), Qt::LeftButton);
        QTRY_VERIFY(begin->focused());
        QTest::keyClick(begin->widget(), Qt::Key_F2);
        QCOMPARE(begin->text(), QStringLiteral("2004/03/15"));
    }

    void theLayoutGetsThePhoneAndFaxAndAmountsByRight_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("amounts");
        QTest::newRow("with the amount right") << "KT" << true;
        QTest::newRow("without it") << "AMY" << false;
    }
    // Nothing is clicked here, so the form is opened for the given user but not shown, and the
    // layout is prepared by a direct call.
    void theLayoutGetsThePhoneAndFaxAndAmountsByRight() {
        QFETCH(QString, user);
        QFETCH(bool, amounts);
        TfrmZeze02Probe* form = openForm(user);
        QVERIFY(form);
        TfrmAmountsFmt layout(form);
        form->PrepareLayout(&layout);
        QCOMPARE(layout.caption(QStringLiteral("lblTEL")), QStringLiteral("02-2755-1234"));
        QCOMPARE(layout.caption(QStringLiteral("lblFAX")), QStringLiteral("02-2755-5678"));
        for (const char* field :
             {"TA019", "TA015", "TA021", "TB006", "TA020", "TA031", "TA032", "TA033", "TA031C", "TA020C"}) {
            const QString name = QStringLiteral("txt") + QString::fromLatin1(field);
            // Without the right the control stays on the layout but loses its data field, so
            // txtTA019 is bound to TA019 for KT and to nothing for AMY.
            QCOMPARE(layout.field(name), amounts ? QString::fromLatin1(field) : QString());
        }
        // A field that is no amount keeps its data.
        QCOMPARE(layout.field(QStringLiteral("txtTA016")), QStringLiteral("TA016"));
    }
};

// Supplies main() with the QApplication the widgets need. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and has to be complete first.
QTEST_MAIN(tst_Zeze02Options)
#include "tst_zeze02options.moc"
