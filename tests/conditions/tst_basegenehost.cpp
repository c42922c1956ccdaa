/*
 * Checks what the option form asks of the host's calendar, lookup and phrase windows and what it
 * does with the answers. The windows need no user: a hook set through host::ServiceHooks gets the
 * dialog, reads how it was started, makes a choice and returns true to accept or false to cancel.
 * A case sets its hook before the call or key that opens the window, and cleanup() takes the hooks
 * away again. For the lookup, a recorder also stands between form and host, so the request itself
 * can be compared slot by slot.
 */
#include "ConditionTestForm.h"
#include "FormTestSupport.h"

#include "host/services/CalendarDialog.h"
#include "host/services/LookupDialog.h"
#include "host/services/ServiceHooks.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/PageControl.h"
#include "runtime/DateFormats.h"

#include <QPointer>
#include <QtTest>

using platform::Variant;

namespace {

// The option form whose F2 on the order number opens the document-kind lookup of kind F1 and
// puts the chosen code into the edit, as option forms do.
class TfrmLookupTest : public TfrmZezTest {
public:
    using TfrmZezTest::TfrmZezTest;

    // The inherited handling runs first for all controls, and only the order number gets the
    // lookup on top.
    void F2Pressed(int key, platform::Control* control) override {
        TfrmZezTest::F2Pressed(key, control);
        if (control != edtTA001)
            return;
        Variant result;
        OpenLookup(QStringLiteral("CMSMQ"), QStringLiteral("06"), result, QStringLiteral("870401"), false,
                   edtTA001->text(), Variant(QList<Variant>{"F1"}));
        // A cancelled lookup leaves no rows in result, and the edit keeps its text. Otherwise the
        // code is column 0 of the first row, taken at lowBound() because the array need not start
        // at 0.
        if (result.isArray() && result.count() > 0)
            edtTA001->setText(result.at(result.lowBound()).at(0).toText());
    }
};

// Stands in the form's lookup slot: keeps each request, then hands it to the host's own window.
class RecordingLookup : public platform::DispatchObject {
public:
    QList<Variant> requests;
    RecordingLookup(const Variant& real) : DispatchObject(QStringLiteral("F2Window")) {
        // The method name must be the one the form calls. The request is kept before it is passed
        // on, and the real window's answer goes back unchanged, so the form behaves as it would
        // without the recorder.
        addMethod(QStringLiteral("F2GetData"), [this, real](platform::VariantArgs& args) {
            requests << args.value(0);
            return platform::invoke(real, QStringLiteral("F2GetData"), {args.value(0)});
        });
    }
};

} // namespace

class tst_BaseGeneHost : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pickDateOnF2_data();
    void pickDateOnF2();
    void pickDateStartsAtAnEightLetterDate();
    void lookupRequestAndAnswer_data();
    void lookupRequestAndAnswer();
    void fillPhrase_data();
    void fillPhrase();

private:
    std::unique_ptr<DemoInstallation> m_inst;
    // Becomes null when the form is destroyed, so cleanup() frees only a form that still exists.
    QPointer<TfrmLookupTest> m_form;
    // Texts of the message boxes in the order shown; the lookup case reads the last one.
    QStringList m_dialogTexts;
    // Unlike its namesake in the other test, this one also opens the form. It returns null when
    // opening fails, so callers check the pointer before using it.
    TfrmLookupTest* openForm(const QString& user = QStringLiteral("KT"),
                             const Variant& services = DemoInstallation::services());
};

void tst_BaseGeneHost::initTestCase() {
    TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
    platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
        m_dialogTexts << r.text;
        return int(platform::mrOk);
    });
}

void tst_BaseGeneHost::init() {
    m_inst = std::make_unique<DemoInstallation>();
    m_dialogTexts.clear();
}

void tst_BaseGeneHost::cleanup() {
    // Taken away first: the hooks refer to local variables of the case that has just ended and
    // must not be called again.
    host::ServiceHooks::setCalendarHook({});
    host::ServiceHooks::setLookupHook({});
    if (m_form)
        m_form->free();
    formtest::drain();
    host::unregisterHostServices();
    m_inst.reset();
}

TfrmLookupTest* tst_BaseGeneHost::openForm(const QString& user, const Variant& services) {
    m_form = new TfrmLookupTest(QStringLiteral("frmZezTest"));
    m_form->SetHostServices(services);
    if (!m_form->OpenWithParams(m_form->openParams(user)))
        return nullptr;
    return m_form;
}

// The calendar hook picks 15 March 2004 in each row, so expected shows how the kind and separator
// write that day; republic years give 2004 - 1911 = 93. Rows that keep the date expect 2001/02/03,
// the text put in beforehand.
void tst_BaseGeneHost::pickDateOnF2_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("rocYears");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("picker");
    QTest::newRow("kind 1") << "1"
                            << "/" << true << false << "2004/03/15" << true;
    QTest::newRow("kind 2") << "2"
                            << "/" << true << false << "03/15/2004" << true;
    QTest::newRow("kind 3") << "3"
                            << "-" << true << false << "15-03-2004" << true;
    QTest::newRow("kind 4, republic years") << "4"
                                            << "/" << true << true << "93/03/15" << true;
    QTest::newRow("kind 5, republic years") << "5"
                                            << "." << true << true << "093.03.15" << true;
    QTest::newRow("cancel keeps the date") << "1"
                                           << "/" << false << false << "2001/02/03" << true;
    QTest::newRow("no date picker keeps the date") << "1"
                                                   << "/" << true << false << "2001/02/03" << false;
}

void tst_BaseGeneHost::pickDateOnF2() {
    QFETCH(QString, kind);
    QFETCH(QString, separator);
    QFETCH(bool, accept);
    QFETCH(bool, rocYears);
    QFETCH(QString, expected);
    QFETCH(bool, picker);
    m_inst->setSystemInfo(QStringLiteral("Sys001"), kind);
    m_inst->setSystemInfo(QStringLiteral("Sys002"), separator);
    // Removed before the form opens. Later cases that expect a calendar rely on the next
    // installation bringing the date picker back.
    if (!picker) // the installation has no date picker
        platform::ProgIdRegistry::instance().remove(QStringLiteral("RidevUvaR.Class1"));
    TfrmLookupTest* f = openForm();
    QVERIFY(f);
    QVERIFY(formtest::showActive(f));
    f->pgOption()->setActivePage(f->tsOption2());
    f->edPrintDate()->setFocus();
    // The starting date, 3 February 2001, is written in the row's own kind and separator, as the
    // user would see it.
    f->edPrintDate()->setText(runtime::FormatDateByOrder(f->DateKind(), f->DateSeparator(),
                                                         runtime::YmdToDate(QStringLiteral("20010203"))));
    const QString before = f->edPrintDate()->text();

    int shown = 0;
    QDate startedAt;
    // Starts as the opposite of what is expected, so the comparison fails if the hook does not set
    // it.
    bool roc = !rocYears;
    host::ServiceHooks::setCalendarHook([&](host::CalendarDialog& d) {
        ++shown;
        startedAt = d.selectedDate();
        roc = d.rocYears();
        // The date is chosen even in the row that cancels, which proves that a cancelled choice is
        // thrown away.
        d.setSelectedDate(QDate(2004, 3, 15));
        return accept;
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(f->edPrintDate()->text(), expected);
    if (!accept || !picker)
        QCOMPARE(before, expected);
    QCOMPARE(shown, picker ? 1 : 0);
    if (!picker)
        return;
    QCOMPARE(roc, rocYears);
    // The edit's masked text is no eight-letter date, so the calendar opens on today.
    QCOMPARE(startedAt, QDate::currentDate());
}

void tst_BaseGeneHost::pickDateStartsAtAnEightLetterDate() {
    TfrmLookupTest* f = openForm();
    QVERIFY(f);
    QDate startedAt;
    host::ServiceHooks::setCalendarHook([&](host::CalendarDialog& d) {
        startedAt = d.selectedDate();
        return false;
    });
    // Cancelling gives back the date that was passed in. Without a date picker, further down, the
    // answer is an empty string instead, so the two outcomes can be told apart.
    QCOMPARE(f->PickDate(QStringLiteral("20040105")), QStringLiteral("20040105"));
    QCOMPARE(startedAt, QDate(2004, 1, 5));

    // Without a date picker nothing is asked and nothing answered.
    f->free();
    platform::ProgIdRegistry::instance().remove(QStringLiteral("RidevUvaR.Class1"));
    f = openForm();
    QVERIFY(f);
    startedAt = QDate();
    QCOMPARE(f->PickDate(QStringLiteral("20040105")), QString());
    QVERIFY(!startedAt.isValid());
}

void tst_BaseGeneHost::lookupRequestAndAnswer_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");
    QTest::newRow("chosen row fills the edit") << true << "A2";
    QTest::newRow("cancel keeps the edit") << false << "A1";
}

void tst_BaseGeneHost::lookupRequestAndAnswer() {
    QFETCH(bool, accept);
    QFETCH(QString, expected);
    // The host's lookup window, with a recorder in front of it.
    const Variant real = DemoInstallation::services();
    // Takes the lookup window from the demo's services directly, before they are wrapped, so that
    // the recorder has the real one to pass requests to.
    auto recorder = std::make_shared<RecordingLookup>(platform::invoke(real, QStringLiteral("Com_F2Window")));
    const auto services = formtest::RecordingObject::over(real);
    // The lambda holds its own share of the recorder, and each request for the service gets the
    // same object; all requests therefore end up in one list.
    services->answer(QStringLiteral("Com_F2Window"), [recorder](platform::VariantArgs&) {
        return Variant(platform::AutomationPtr(recorder));
    });
    TfrmLookupTest* f = openForm(QStringLiteral("KT"), services->asVariant());
    QVERIFY(f);
    // Lookup letter 7 off, 8 on: the two rights travel in their own places.
    f->ParsePowerData(Variant(QList<Variant>{"", "000001,KT,SDTest,YYYYYYNY,ZEZE02,MTMTA", "KT", "G1"}));
    QVERIFY(formtest::showActive(f));
    f->edtTA001->setFocus();
    f->edtTA001->setText(QStringLiteral("A1"));

    QStringList kinds;
    QString preselected;
    // Column 2 of a row is the kind and column 0 the code. What the window has preselected is read
    // before A2 is chosen, as the choice would replace it. The choice is made in the cancel row
    // too, where it must have no effect.
    host::ServiceHooks::setLookupHook([&](host::LookupDialog& d) {
        for (int r : d.visibleRows())
            kinds << d.row(r).at(2);
        if (!d.chosenRows().isEmpty())
            preselected = d.row(d.chosenRows().first()).at(0);
        if (!d.selectCode(QStringLiteral("A2")))
            return false;
        return accept;
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);

    QCOMPARE(f->edtTA001->text(), expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(m_dialogTexts.last().contains(QStringLiteral("\r\nF2Window   : CMSMQ-06\r\n")));
    QCOMPARE(preselected, QStringLiteral("A1")); // the current value is found in the window
    // Needed before the next comparison, which two empty lists would also pass.
    QVERIFY(!kinds.isEmpty());
    QCOMPARE(kinds, QStringList(kinds.size(), QStringLiteral("F1"))); // the parameter chose the rows

    QCOMPARE(recorder->requests.size(), 1);
    const Variant& r = recorder->requests.first();
    // Thirteen slots counted from 0; the window reads them by position, so their order is part of
    // the agreement with the host.
    QCOMPARE(r.lowBound(), 0);
    QCOMPARE(r.highBound(), 12);
    QCOMPARE(r.at(0).toText(), QStringLiteral("CMSMQ"));
    QCOMPARE(r.at(1).toText(), QStringLiteral("06"));
    QCOMPARE(r.at(2).count(), 1);
    QCOMPARE(r.at(2).at(r.at(2).lowBound()).toText(), QStringLiteral("F1"));
    QCOMPARE(r.at(3).type(), Variant::Type::Boolean);
    QCOMPARE(r.at(3).toBool(), false);
    QCOMPARE(r.at(4).toText(), QStringLiteral("A1"));
    QCOMPARE(r.at(5).toText(), QStringLiteral("SDTest"));
    QCOMPARE(r.at(6).toText(), QStringLiteral("SDTest"));
    // The form's window handle, passed as a plain integer.
    QCOMPARE(r.at(7).toInteger(), qint64(f->handle()));
    QVERIFY(r.at(8).isNull());
    QVERIFY(r.at(9).isNull());
    QCOMPARE(r.at(10).toBool(), true);  // right 8
    QCOMPARE(r.at(11).toBool(), false); // right 7
    // The fourth argument of OpenLookup arrives unchanged in the last slot.
    QCOMPARE(r.at(12).toText(), QStringLiteral("870401"));
}

void tst_BaseGeneHost::fillPhrase_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("choose"); // row to take in the phrase window, -1 to cancel
    QTest::addColumn<int>("windows");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one of several") << "KT" << 1 << 1 << "試模後請客戶簽認";
    QTest::newRow("cancel keeps the text") << "KT" << -1 << 1 << "原有文字";
    // With exactly one phrase there is nothing to choose, so it is filled in and the hook is not
    // called.
    QTest::newRow("a single phrase needs no window") << "DS" << 0 << 0 << "急件, 請優先處理";
    QTest::newRow("no phrases keeps the text") << "NOBODY" << 0 << 0 << "原有文字";
}

void tst_BaseGeneHost::fillPhrase() {
    QFETCH(QString, user);
    QFETCH(int, choose);
    QFETCH(int, windows);
    QFETCH(QString, expected);
    TfrmLookupTest* f = openForm(user);
    QVERIFY(f);
    f->edtTA001->setText(QStringLiteral("原有文字"));
    int shown = 0;
    // The phrase window is a lookup dialog too, so the same hook serves it; shown counts how often
    // it opened.
    host::ServiceHooks::setLookupHook([&](host::LookupDialog& d) {
        ++shown;
        if (choose < 0)
            return false;
        d.selectRow(choose);
        return true;
    });
    // Called directly, so the form need not be shown. A chosen phrase replaces the old text and is
    // not added to it, while cancelling or having no phrases leaves the edit as it was.
    f->FillPhrase(f->edtTA001);
    QCOMPARE(shown, windows);
    QCOMPARE(f->edtTA001->text(), expected);
}

// Brings its own main(), so this test is built as a program separate from the other one.
QTEST_MAIN(tst_BaseGeneHost)
#include "tst_basegenehost.moc"
