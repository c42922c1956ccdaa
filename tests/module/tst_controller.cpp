/*
 * Drives form modules the way a host program does: a shared library is loaded, its exported
 * GetController makes a controller, and the controller opens, shows, commands and frees one form
 * at a time. Most tests use a recording module whose form writes into a log that the Host callback
 * also writes to, so one list shows the order of form events and notifications. The log and the
 * collected dialog texts are emptied and the demo installation rebuilt before each test, while the
 * libraries stay loaded. A form can go at once through FreeForm or later through the event loop,
 * and the checks follow that difference.
 */
#include "DemoInstallation.h"
#include "module/DLLBaseCtrller.h"
#include "platform/components/Form.h"
#include "platform/components/MessageDialog.h"
#include "platform/system/DynamicLibrary.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QProcess>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using platform::Variant;

namespace {

// An unset variable gives an empty string, and the module path then becomes "/RecordingModule.so",
// so the variable has to be set for the run.
QString binDir() {
    return qEnvironmentVariable("CORVANE_BIN_DIR");
}

// A module loaded for the whole run: Qt keeps meta-type data of its classes for the life of the
// process, so it is never unloaded.
struct LoadedModule {
    // Held by a raw pointer that is not deleted: the static LoadedModule objects are destroyed at
    // exit, and that leaves the library object untouched.
    platform::DynamicLibrary* library = new platform::DynamicLibrary;
    // Stays null when load() fails, so the tests check it before the first call and print error()
    // with the failure.
    GetControllerFunc getController = nullptr;

    explicit LoadedModule(const QString& file) {
        if (library->load(binDir() + QLatin1Char('/') + file))
            getController = library->function<GetControllerFunc>("GetController");
    }
    QString error() const { return library->errorText(); }
};

// The library is loaded on the first call; later calls get the same object, so the controllers and
// the log come from one loaded copy.
LoadedModule& recordingModule() {
    static LoadedModule m(QStringLiteral("RecordingModule.so"));
    return m;
}

// The module hands out a pointer to its own list, so test and form work on the same object and a
// clear() here also empties what the form wrote. The symbol is looked up again at each call.
QStringList& formLog() {
    using LogFunc = QStringList* (*)();
    auto f = recordingModule().library->function<LogFunc>("RecordingFormLog");
    Q_ASSERT(f);
    return *f();
}

// Four positional values with the user first. The form logs them as "[KT,SDTest,SDTest,0]", and
// GetFormInfo gives the user back as element 0.
Variant params(const QString& user) {
    return Variant(QList<Variant>{user, QStringLiteral("SDTest"), QStringLiteral("SDTest"), Variant(0)});
}

// Year, month and day as eight digits without separators, the form in which the expected queries
// compare TA003.
QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// A host: hands the controller its services, receives notifications into the same log the form
// writes to, so their order shows.
struct Host {
    QList<int> codes;
    // -1 marks that the destroyed notification has not come, which keeps it apart from a real
    // result of 0.
    int resultCodeAt304 = -1;
    std::unique_ptr<TDLLBaseController> controller; // last: it notifies into the fields above as it goes

    // Needs getController to be set, which initTestCase() has checked; Qt Test runs no test
    // function when that check fails. The callback captures this, so a Host has to stay where it
    // was built.
    Host() {
        controller.reset(recordingModule().getController());
        controller->HostServices = DemoInstallation::services();
        controller->OnNotify = [this](int code, TDLLBaseController* sender) {
            // QVERIFY returns from the lambda here, not from the test: a wrong sender is recorded
            // as a failure and the code is neither stored nor logged.
            QVERIFY(sender == controller.get());
            codes << code;
            formLog() << QStringLiteral("notify %1").arg(code);
            // Read inside the callback, because a later look at ResultCode could not tell whether
            // it was set before or after the notification went out.
            if (code == DLLN_FormDestroyed)
                resultCodeAt304 = sender->ResultCode;
        };
    }
};

} // namespace

// Qt Test runs the slots in the order declared, with init() and cleanup() around every test
// function and again around every data row. A slot ending in _data fills the rows for the test of
// the same name.
class tst_Controller : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void moduleExportsOnlyGetController();
    void moduleWithoutOptionFormClassRaises();
    void thePrintModuleOpensTheMoldOrderForm();
    void openShowAndCloseNotifyInOrder();
    void destroyingControllerFreesFormFirst();
    void hostFreesTheControllerOnFormFreed_data();
    void hostFreesTheControllerOnFormFreed();
    void hasNoFormAcrossLifecycle();
    void secondOpenFormIsRefused();
    void operationsWithoutForm();
    void twoControllersAreIndependent();
    void executeCommand_data();
    void executeCommand();
    void runRequests();
    void formInfoAndVersion();
    void modalShowingHidesAndAnswers();

private:
    // Lives from init() to cleanup(), so it outlasts the Host objects, which are locals of the
    // test functions.
    std::unique_ptr<DemoInstallation> m_inst;
    // Texts of the message dialogs raised since init(); tests that expect no complaint check that
    // it is empty.
    QStringList m_dialogs;
};

void tst_Controller::initTestCase() {
    QVERIFY2(recordingModule().getController, qPrintable(recordingModule().error()));
    // Answers each message dialog with OK and keeps its text, so no test waits for a click and the
    // wording can be compared afterwards.
    platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
        m_dialogs << r.text;
        return int(platform::mrOk);
    });
}

void tst_Controller::init() {
    m_inst = std::make_unique<DemoInstallation>();
    // The list belongs to the module and outlives a single test, so entries of the previous one
    // have to be dropped here.
    formLog().clear();
    m_dialogs.clear();
}

void tst_Controller::cleanup() {
    // Objects given to deleteLater() would otherwise wait for the event loop. They are freed here,
    // while the host services and the installation they may still use exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host::unregisterHostServices();
    m_inst.reset();
}

// Reads the dynamic symbol table with the nm tool, so nm must be found on the path. The whole list
// is compared, and a single additional export fails the test.
void tst_Controller::moduleExportsOnlyGetController() {
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    binDir() + QStringLiteral("/Zeze02Z.so")});
    // Also false when nm could not be started or did not end within Qt's default waiting time.
    QVERIFY(nm.waitForFinished());
    QCOMPARE(nm.exitCode(), 0);
    QStringList symbols;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // A defined symbol prints as address, type and name. The empty piece after the last line
        // break gives fewer parts and is skipped.
        if (parts.size() >= 3)
            symbols << QString::fromLatin1(parts.last());
    }
    QCOMPARE(symbols, QStringList{QStringLiteral("GetController")});
}

void tst_Controller::moduleWithoutOptionFormClassRaises() {
    // A module whose main block assigned no option form class: opening a form reports it.
    static LoadedModule noForm(QStringLiteral("NoFormModule.so"));
    // Checked before the call because the module's main block and its export are separate matters:
    // the library has to load and export normally for the missing form class to be what fails.
    QVERIFY2(noForm.getController, qPrintable(noForm.error()));
    std::unique_ptr<TDLLBaseController> c(noForm.getController());
    QList<int> codes;
    c->OnNotify = [&](int code, TDLLBaseController*) { codes << code; };
    QVERIFY(c->HasNoForm());
    try {
        c->OpenForm(params(QStringLiteral("KT")));
        // Reached only when no exception came; QFAIL records the failure and leaves the test.
        QFAIL("OpenForm did not raise");
    } catch (const std::exception& e) {
        // The text is compared character by character, including the carriage return and the
        // spelling.
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("NRV DLL Internal Error :\rNot Assign \"frmVRBaseOptClass\" varible"));
    }
    // The error comes before any notification, and the controller does not count a half-opened
    // form as its own.
    QVERIFY(codes.isEmpty());
    QVERIFY(c->HasNoForm());
}

void tst_Controller::thePrintModuleOpensTheMoldOrderForm() {
    static LoadedModule zeze(QStringLiteral("Zeze02Z.so"));
    QVERIFY2(zeze.getController, qPrintable(zeze.error()));
    std::unique_ptr<TDLLBaseController> c(zeze.getController());
    // Set before OpenForm, in the same order as Host does it.
    c->HostServices = DemoInstallation::services();
    QList<int> codes;
    c->OnNotify = [&](int code, TDLLBaseController*) { codes << code; };
    QCOMPARE(c->OpenForm(params(QStringLiteral("DS"))), 0);
    Variant info;
    // GetFormInfo returns 0 and fills its argument with user, company text, program code and
    // program title, at positions 0 to 3.
    QCOMPARE(c->GetFormInfo(info), 0);
    QCOMPARE(info.at(0).toText(), QStringLiteral("DS"));
    QCOMPARE(info.at(2).toText(), QStringLiteral("ZEZE02"));
    QCOMPARE(info.at(3).toText(), QStringLiteral("模具訂單憑證列印"));

    // The window the host shows is the mold-order form, with its three pages.
    c->SetFormVisible(1);
    // A host only gets a native handle, so the widget is found by comparing that number with
    // winId() of the top-level windows.
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (quintptr(w->winId()) == c->GetFormHandle())
            window = w;
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("模具訂單憑證列印[示範精密模具]"));
    QStringList pages;
    // Collects the titles of every tab bar below the window, so a further tab bar with tabs would
    // also break the comparison.
    for (QTabBar* tabs : window->findChildren<QTabBar*>())
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->tabText(i);
    QCOMPARE(pages, (QStringList{"基本選項", "系統選項", "進階選項"}));

    // A voucher of a type this program does not print: the form says so, the host gets -1.
    QCOMPARE(c->ExecuteCommand(6, 0, Variant(QList<Variant>{true, Variant(QList<Variant>{"ZZ", "1"})})), -1);
    QCOMPARE(m_dialogs, QStringList{"單據性質不存在或不屬於本程式可用的單據!"});
    c->FreeForm(0);
    // The form was still visible when it was freed, and no DLLN_FormHidden appears between shown
    // and destroyed.
    QCOMPARE(codes, (QList<int>{DLLN_FormCreated, DLLN_FormShown, DLLN_FormDestroyed}));
    QCOMPARE(c->ResultCode, 0);
}

// Follows one form from creation to destruction and compares the complete merged sequence. The
// numbers in the log are the notification codes: 256 created, 272 shown, 288 hidden, 304
// destroyed.
void tst_Controller::openShowAndCloseNotifyInOrder() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("KT"))), 0);
    host.controller->SetFormVisible(1);
    // Visibility is answered as an integer, -1 for visible and 0 for hidden, so a test against 1
    // would fail.
    QCOMPARE(host.controller->IsFormVisible(), -1);
    host.controller->SetFormVisible(0);
    QCOMPARE(host.controller->IsFormVisible(), 0);
    // Two outputs: the form hands their count and the last query back as its result.
    QCOMPARE(host.controller->ExecuteCommand(5, 0, Variant(QList<Variant>{true})), 0);
    QCOMPARE(host.controller->ExecuteCommand(5, 0, Variant(QList<Variant>{false})), 0);
    // Drops the query and print entries of the two commands. It runs before FreeForm, so whatever
    // freeing the form writes stays in the list unfiltered.
    formLog().removeIf([](const QString& line) {
        return !line.startsWith(QLatin1String("form ")) && !line.startsWith(QLatin1String("notify ")) &&
               !line.startsWith(QLatin1String("OpenWithParams"));
    });
    host.controller->FreeForm(0);

    const QStringList expected = {
        QStringLiteral("form created"),
        QStringLiteral("notify 256"), // before the parameters are applied
        QStringLiteral("OpenWithParams [KT,SDTest,SDTest,0]"),
        QStringLiteral("form OnShow"),
        QStringLiteral("notify 272"), // after the form's own show handler
        QStringLiteral("form OnHide"),
        QStringLiteral("notify 288"),
        QStringLiteral("form OnDestroy"),
        QStringLiteral("notify 304"), // after the form's own destroy handler
    };
    QCOMPARE(formLog(), expected);
    QCOMPARE(host.resultCodeAt304, 2); // ReturnCode copied before 304 went out
    QCOMPARE(host.controller->ResultCode, 2);
    // Read after the form is gone: the controller keeps the last query itself. Both commands ran
    // with the default condition, so it is the one on today's date.
    QCOMPARE(host.controller->ResultValue.toText(),
             QStringLiteral("Select TA001, TA002  From $$MTMTA Where (TA003 <= '%1') ").arg(today()));
    QVERIFY(host.controller->HasNoForm());
    QVERIFY(m_dialogs.isEmpty());
}

// Deletes the controller while its form is still open and checks that the form goes first, with
// the controller still able to notify and answer.
void tst_Controller::destroyingControllerFreesFormFirst() {
    bool controllerAliveAt304 = false;
    {
        Host host;
        QCOMPARE(host.controller->OpenForm(params(QStringLiteral("KT"))), 0);
        TDLLBaseController* raw = host.controller.get();
        // Replaces the callback of Host. reset() empties the unique_ptr before it deletes the
        // object, so the sender check in Host would compare with null and fail.
        raw->OnNotify = [&](int code, TDLLBaseController* sender) {
            // Reading ResultCode needs a live controller; it is 0 because no command ran before.
            if (code == DLLN_FormDestroyed)
                controllerAliveAt304 = sender == raw && sender->ResultCode == 0;
        };
        host.controller.reset();
    }
    QVERIFY(controllerAliveAt304);
    // The replaced callback writes no log line, so the form's own destroy entry is the last one
    // and no "notify 304" follows.
    QCOMPARE(formLog().last(), QStringLiteral("form OnDestroy"));
}

// The two rows cover the two ways a form ends: freed within the FreeForm call, or closed by the
// user and freed later from the event loop.
void tst_Controller::hostFreesTheControllerOnFormFreed_data() {
    QTest::addColumn<bool>("userCloses"); // else the host asks for FreeForm
    QTest::newRow("FreeForm") << false;
    QTest::newRow("the user closes the window") << true;
}

// The host may drop the controller as soon as it hears the form is gone; the controller must not
// touch itself afterwards (the sanitizer build shows it).
void tst_Controller::hostFreesTheControllerOnFormFreed() {
    QFETCH(bool, userCloses);
    // A plain unique_ptr instead of a Host, since the callback itself has to be able to delete the
    // controller.
    std::unique_ptr<TDLLBaseController> controller(recordingModule().getController());
    controller->HostServices = DemoInstallation::services();
    int resultAt304 = -1;
    controller->OnNotify = [&](int code, TDLLBaseController* sender) {
        if (code != DLLN_FormDestroyed)
            return;
        // Copied before the reset below, after which sender points to a deleted object.
        resultAt304 = sender->ResultCode;
        // Deletes the controller whose callback is running, so this has to stay the last statement
        // of the lambda.
        controller.reset();
    };
    QCOMPARE(controller->OpenForm(params(QStringLiteral("KT"))), 0);
    QCOMPARE(controller->ExecuteCommand(5, 0, Variant(QList<Variant>{true})), 0);
    // Taken now because after the close there may be no controller left to ask.
    const quintptr handle = controller->GetFormHandle();
    if (userCloses) {
        controller->SetFormVisible(1);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (quintptr(w->winId()) == handle)
                w->close();
        // The form is freed only when the event loop runs. QTRY_VERIFY keeps processing events
        // until the pointer is empty or its time is up.
        QTRY_VERIFY(!controller);
    } else {
        controller->FreeForm(0);
        // No waiting here: FreeForm has destroyed the form and sent the notification before it
        // returns.
        QVERIFY(!controller);
    }
    // One preview was made, so the result is 1, and it was already in place when the notification
    // arrived.
    QCOMPARE(resultAt304, 1);
    QCOMPARE(formLog().last(), QStringLiteral("form OnDestroy"));
}

// HasNoForm has to turn true again after the user closes the window, and the same controller must
// then accept another OpenForm.
void tst_Controller::hasNoFormAcrossLifecycle() {
    Host host;
    QVERIFY(host.controller->HasNoForm());
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("KT"))), 0);
    QVERIFY(!host.controller->HasNoForm());
    host.controller->SetFormVisible(1);

    // The user closes the window: the form frees itself once the event loop runs.
    const quintptr handle = host.controller->GetFormHandle();
    // A zero handle would mean no form, as operationsWithoutForm() shows, and the search below
    // would have nothing to match.
    QVERIFY(handle != 0);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (quintptr(w->winId()) == handle)
            window = w;
    QVERIFY(window);
    window->close();
    // close() does not free the form at once, so the state is polled while events are processed.
    QTRY_VERIFY(host.controller->HasNoForm());
    QVERIFY(host.codes.contains(DLLN_FormDestroyed));

    // A new form can be opened after the old one went; its events are chained again.
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("DS"))), 0);
    // Cleared after opening, so DLLN_FormCreated is left out. Exactly one DLLN_FormShown then
    // shows that the callbacks were attached to the new form once.
    host.codes.clear();
    host.controller->SetFormVisible(1);
    QCOMPARE(host.codes, QList<int>{DLLN_FormShown});
    host.controller->FreeForm(0);
    QCOMPARE(host.codes.last(), int(DLLN_FormDestroyed));
}

// A controller holds one form. The second call answers -1, creates nothing and leaves the first
// form working as before.
void tst_Controller::secondOpenFormIsRefused() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("KT"))), 0);
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("KT"))), -1);
    QCOMPARE(formLog().count(QStringLiteral("form created")), 1);
    // Both records are emptied so that only the effects of the one SetFormVisible call below are
    // counted.
    host.codes.clear();
    formLog().clear();
    host.controller->SetFormVisible(1);
    // One show handler call and one notification: nothing was chained twice.
    QCOMPARE(formLog(), (QStringList{QStringLiteral("form OnShow"), QStringLiteral("notify 272")}));
    QCOMPARE(host.codes, QList<int>{DLLN_FormShown});
}

// Each call has a defined answer when no form is open: 0 or -1, the modal result 2, or no effect.
// By-reference arguments keep the marker texts put into them.
void tst_Controller::operationsWithoutForm() {
    Host host;
    QString version = QStringLiteral("untouched");
    host.controller->GetFormVersion(version);
    QCOMPARE(version, QStringLiteral("untouched"));
    QCOMPARE(host.controller->IsFormVisible(), 0);
    QCOMPARE(host.controller->GetFormHandle(), quintptr(0));
    const Variant modal = host.controller->ShowFormModal();
    QCOMPARE(modal.type(), Variant::Type::Integer);
    // The same number a modal showing gives when the user closes the window, so a host sees a
    // missing form as a cancel.
    QCOMPARE(modal.toInt(), 2);
    Variant info(QStringLiteral("kept"));
    QCOMPARE(host.controller->GetFormInfo(info), -1);
    QCOMPARE(info.toText(), QStringLiteral("kept"));
    QCOMPARE(host.controller->ExecuteCommand(5, 0, Variant(QList<Variant>{true})), -1);
    QCOMPARE(host.controller->SendRunRequest(Variant(QList<Variant>{0, 1})), -1);
    host.controller->SetFormVisible(1);
    host.controller->FreeForm(0);
    host.controller->EndDesign();
    host.controller->NotifyReserved();
    // NotifyReserved() sends its code even without a form, while showing, freeing and ending the
    // design send nothing.
    QCOMPARE(host.codes, QList<int>{DLLN_Reserved});
    QCOMPARE(formLog(), QStringList{QStringLiteral("notify 320")}); // no form was ever asked anything
}

// Both hosts write to the same form log, so the checks use the separate codes lists. Freeing the
// form of a must leave the form and the notifications of b alone.
void tst_Controller::twoControllersAreIndependent() {
    Host a;
    Host b;
    QVERIFY(a.controller.get() != b.controller.get());
    QCOMPARE(a.controller->OpenForm(params(QStringLiteral("KT"))), 0);
    QCOMPARE(b.controller->OpenForm(params(QStringLiteral("DS"))), 0);
    QVERIFY(a.controller->GetFormHandle() != b.controller->GetFormHandle());
    a.controller->FreeForm(0);
    QVERIFY(a.controller->HasNoForm());
    QVERIFY(!b.controller->HasNoForm());
    QCOMPARE(a.codes, (QList<int>{DLLN_FormCreated, DLLN_FormDestroyed}));
    QCOMPARE(b.codes, QList<int>{DLLN_FormCreated});
}

// Every row gives the user, the command, its arguments, the return code and the exact log lines.
// Commands 5 and 6 preview or print and 11 exports pictures.
void tst_Controller::executeCommand_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("command");
    QTest::addColumn<Variant>("args");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("logged");

    // A voucher key is a pair, type first and number second; the query tests them as TA001 and
    // TA002.
    const Variant key(QList<Variant>{QStringLiteral("A1"), QStringLiteral("0001")});
    // The text ends with a space after the bracket. The data-rights row cuts that one character
    // and appends its own condition, giving "...') and (MTMTA.TA001='A1') ".
    const QString byDate =
        QStringLiteral("Select TA001, TA002  From $$MTMTA Where (TA003 <= '%1') ").arg(today());
    const QString byKey =
        QStringLiteral("Select TA001, TA002  From $$MTMTA Where (TA001 = 'A1' and TA002 = '0001') ");
    // Kind 0 builds the query from the form's date condition, kind 1 from a given voucher key.
    const QString build0 = QStringLiteral("BuildQuery 0 [%1]").arg(today());
    const QString build1 = QStringLiteral("BuildQuery 1 [A1,0001]");
    // Builds the expected export line: kind 0, 200 dpi and prefix "/tmp/p" give
    // "ExportVoucherPictures [A1,0001] 0 200 /tmp/p ''". The last quoted part is empty unless a
    // fifth argument was passed.
    auto exported = [](int kind, int dpi, const QString& prefix, const QString& extra) {
        return QStringList{QStringLiteral("ExportVoucherPictures [A1,0001] %1 %2 %3 '%4'")
                               .arg(kind)
                               .arg(dpi)
                               .arg(prefix, extra)};
    };
    const QString p = QStringLiteral("/tmp/p");

    // The flag in the first argument reaches the form as 1 for preview and 0 for print; the query
    // is the same in both cases.
    QTest::newRow("5 preview") << "KT" << 5 << Variant(QList<Variant>{true}) << 0
                               << QStringList{build0, QStringLiteral("PreviewOrPrint 1 ") + byDate};
    QTest::newRow("5 print") << "KT" << 5 << Variant(QList<Variant>{false}) << 0
                             << QStringList{build0, QStringLiteral("PreviewOrPrint 0 ") + byDate};
    // The user's data-rights condition of the server joins the report's own.
    QTest::newRow("5, a user with data rights")
        << "AMY" << 5 << Variant(QList<Variant>{true}) << 0
        << QStringList{build0, QStringLiteral("PreviewOrPrint 1 ") + byDate.chopped(1) +
                                   QStringLiteral(" and (MTMTA.TA001='A1') ")};
    QTest::newRow("6 one voucher") << "KT" << 6 << Variant(QList<Variant>{true, key}) << 0
                                   << QStringList{build1, QStringLiteral("PreviewOrPrint 1 ") + byKey};
    // Arguments of command 11 by position: key, kind, file prefix, resolution and an optional
    // extra value.
    QTest::newRow("11 at 200 dpi") << "KT" << 11 << Variant(QList<Variant>{key, 0, p, 200}) << 0
                                   << exported(0, 200, p, "");
    // An unusable resolution is no error: the command still answers 0 and exports at 96. The rows
    // below try the same with a missing, too large, empty and zero value.
    QTest::newRow("11 resolution not a number")
        << "KT" << 11 << Variant(QList<Variant>{key, 0, p, QStringLiteral("high")}) << 0
        << exported(0, 96, p, "");
    QTest::newRow("11 resolution missing")
        << "KT" << 11 << Variant(QList<Variant>{key, 0, p}) << 0 << exported(0, 96, p, "");
    // 1e12 lies above 2147483647, the largest 32-bit integer, and falls back to 96 instead of
    // being cut to some other number.
    QTest::newRow("11 resolution beyond 32 bits")
        << "KT" << 11 << Variant(QList<Variant>{key, 0, p, 1e12}) << 0 << exported(0, 96, p, "");
    QTest::newRow("11 resolution empty")
        << "KT" << 11 << Variant(QList<Variant>{key, 0, p, Variant()}) << 0 << exported(0, 96, p, "");
    QTest::newRow("11 resolution zero")
        << "KT" << 11 << Variant(QList<Variant>{key, 0, p, 0}) << 0 << exported(0, 96, p, "");
    QTest::newRow("11 fifth element passed on")
        << "KT" << 11 << Variant(QList<Variant>{key, 1, QStringLiteral("/tmp/q"), 300, QStringLiteral("x")})
        << 0 << exported(1, 300, QStringLiteral("/tmp/q"), "x");
    // An unknown command answers -1 and leaves no trace in the log, so neither a query nor an
    // output was started.
    QTest::newRow("7 unknown") << "KT" << 7 << Variant(QList<Variant>{true}) << -1 << QStringList();
}

void tst_Controller::executeCommand() {
    QFETCH(QString, user);
    QFETCH(int, command);
    QFETCH(Variant, args);
    QFETCH(int, result);
    QFETCH(QStringList, logged);
    Host host;
    QCOMPARE(host.controller->OpenForm(params(user)), 0);
    // Drops the entries of creating and opening the form, so the log holds only what the command
    // caused.
    formLog().clear();
    QCOMPARE(host.controller->ExecuteCommand(command, 0, args), result);
    QCOMPARE(formLog(), logged);
    QVERIFY(m_dialogs.isEmpty());
}

void tst_Controller::runRequests() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("KT"))), 0);
    formLog().clear();
    QCOMPARE(host.controller->SendRunRequest(Variant::null()), -1);
    QVERIFY(formLog().isEmpty()); // the form was not touched
    QCOMPARE(host.controller->SendRunRequest(Variant(QList<Variant>{0, QStringLiteral("ok")})), 0);
    // An error raised while the form applies the request is swallowed.
    QCOMPARE(host.controller->SendRunRequest(Variant(QList<Variant>{0, QStringLiteral("raise")})), -1);
    // One entry for each request that reached the form, including the one that raised; the null
    // request left none.
    QCOMPARE(formLog().size(), 2);
    // Neither the accepted nor the failed request made the form visible.
    QVERIFY(host.controller->IsFormVisible() == 0);

    // Mode 1 with values the form accepts: the print runs at once, the form stays hidden.
    formLog().clear();
    // One entry per condition, pairing a label with the name of the control that takes the value.
    const Variant names(QList<Variant>{Variant(QList<Variant>{"製表日期", "edPrintDate"})});
    // Nested by position: an unused first element, then the mode with a flag and two parallel
    // lists, names and values. Here the single name edPrintDate goes with the single value
    // today().
    const Variant request(QList<Variant>{
        Variant(), Variant(QList<Variant>{
                       1, Variant(QList<Variant>{
                              true, Variant(QList<Variant>{names, Variant(QList<Variant>{today()})})})})});
    QCOMPARE(host.controller->SendRunRequest(request), 0);
    // mid(1) leaves out the entry for the request itself. What follows is the same pair of lines
    // command 5 gives for printing.
    QCOMPARE(formLog().mid(1),
             (QStringList{QStringLiteral("BuildQuery 0 [%1]").arg(today()),
                          QStringLiteral("PreviewOrPrint 0 Select TA001, TA002  From $$MTMTA "
                                         "Where (TA003 <= '%1') ")
                              .arg(today())}));
    QCOMPARE(host.controller->IsFormVisible(), 0);
    // Mode 0 only shows the form.
    QCOMPARE(host.controller->SendRunRequest(Variant(QList<Variant>{
                 Variant(),
                 Variant(QList<Variant>{
                     0, Variant(QList<Variant>{
                            true, Variant(QList<Variant>{names, Variant(QList<Variant>{today()})})})})})),
             0);
    // Same values as before, so the mode number alone decides between printing hidden and showing
    // the form.
    QCOMPARE(host.controller->IsFormVisible(), -1);
}

// Checks the four-element answer about a form, then an opening that fails after the form was
// already created.
void tst_Controller::formInfoAndVersion() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("DS"))), 0);
    Variant info;
    QCOMPARE(host.controller->GetFormInfo(info), 0);
    QCOMPARE(info.lowBound(), 0);
    QCOMPARE(info.highBound(), 3);
    for (int i = 0; i <= 3; ++i)
        QCOMPARE(info.at(i).type(), Variant::Type::Text);
    QCOMPARE(info.at(0).toText(), QStringLiteral("DS"));
    QCOMPARE(info.at(1).toText(), QStringLiteral("SDTest"));
    QCOMPARE(info.at(2).toText(), QStringLiteral("ZEZE02"));
    QCOMPARE(info.at(3).toText(), QStringLiteral("模具訂單憑證列印")); // from the program master data
    QString version;
    host.controller->GetFormVersion(version);
    QCOMPARE(version, QStringLiteral("870401-0.00.00"));
    // Frees the first form because a controller refuses to open a second one.
    host.controller->FreeForm(0);

    // No application server to reach: the form reports it, answers false and closes itself.
    m_inst->setServerAddress(QStringLiteral("10.1.2.3"));
    // The failed opening below still creates a form, so its codes have to start from an empty
    // list.
    host.codes.clear();
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("DS"))), -1);
    QCOMPARE(m_dialogs.size(), 1);
    QVERIFY2(m_dialogs[0].contains(QStringLiteral("無法連線應用程式伺服器")), qPrintable(m_dialogs[0]));
    // OpenForm has already answered -1, but the form closes itself through the event loop, so its
    // end has to be waited for.
    QTRY_VERIFY(host.controller->HasNoForm());
    QCOMPARE(host.codes, (QList<int>{DLLN_FormCreated, DLLN_FormDestroyed}));
}

void tst_Controller::modalShowingHidesAndAnswers() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("KT"))), 0);
    const quintptr handle = host.controller->GetFormHandle();
    // ShowFormModal() blocks, so the close has to be queued beforehand; the timer fires once the
    // modal loop processes events. The handle is captured by value and looked up again at that
    // time.
    QTimer::singleShot(0, [handle] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (quintptr(w->winId()) == handle)
                w->close();
    });
    host.codes.clear();
    const Variant result = host.controller->ShowFormModal();
    // The close freed the form after its modal showing ended with the cancel result.
    QCOMPARE(result.toInt(), 2);
    // Only the first two codes are compared, because the destroyed notification may come during
    // the call or later. It is waited for below.
    QCOMPARE(host.codes.mid(0, 2), (QList<int>{DLLN_FormShown, DLLN_FormHidden}));
    QTRY_VERIFY(host.controller->HasNoForm());
    QCOMPARE(host.codes.last(), int(DLLN_FormDestroyed));
}

// The test class is defined in this source file, so its generated meta-object code is included
// after it.
QTEST_MAIN(tst_Controller)
#include "tst_controller.moc"
