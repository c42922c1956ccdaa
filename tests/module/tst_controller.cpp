#include "module/DLLBaseCtrller.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>

using platform::Variant;

namespace {

QString binDir() {
    return qEnvironmentVariable("CORVANE_BIN_DIR");
}

struct LoadedModule {
    void* handle = nullptr;
    GetControllerFunc getController = nullptr;
    QString error;

    explicit LoadedModule(const QString& file) {
        handle =
            dlopen((binDir() + QLatin1Char('/') + file).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            error = QString::fromLocal8Bit(dlerror());
            return;
        }
        getController = reinterpret_cast<GetControllerFunc>(dlsym(handle, "GetController"));
    }
    // Modules stay loaded: Qt keeps meta-type data of theirs for the life of the process.
};

LoadedModule& recordingModule() {
    static LoadedModule m(QStringLiteral("RecordingModule.so"));
    return m;
}

QStringList& formLog() {
    using LogFunc = QStringList* (*)();
    auto f = reinterpret_cast<LogFunc>(dlsym(recordingModule().handle, "RecordingFormLog"));
    Q_ASSERT(f);
    return *f();
}

Variant params(const QString& user) {
    return Variant(QList<Variant>{user, QStringLiteral("C01"), QStringLiteral("DEMO"), Variant(0)});
}

// A host: receives notifications into the same log the form writes to, so their order shows.
struct Host {
    QList<int> codes;
    int resultCodeAt304 = -1;
    std::unique_ptr<TDLLBaseController> controller; // last: it notifies into the fields above as it goes

    Host() {
        controller.reset(recordingModule().getController());
        controller->OnNotify = [this](int code, TDLLBaseController* sender) {
            QVERIFY(sender == controller.get());
            codes << code;
            formLog() << QStringLiteral("notify %1").arg(code);
            if (code == DLLN_FormDestroyed)
                resultCodeAt304 = sender->ResultCode;
        };
    }
};

} // namespace

class tst_Controller : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(recordingModule().handle, qPrintable(recordingModule().error)); }
    void init() { formLog().clear(); }

    void moduleExportsOnlyGetController();
    void moduleWithoutOptionFormClassRaises();
    void openShowAndCloseNotifyInOrder();
    void destroyingControllerFreesFormFirst();
    void hasNoFormAcrossLifecycle();
    void secondOpenFormIsRefused();
    void operationsWithoutForm();
    void twoControllersAreIndependent();
    void executeCommand_data();
    void executeCommand();
    void runRequests();
    void formInfoAndVersion();
    void modalShowingHidesAndAnswers();
};

void tst_Controller::moduleExportsOnlyGetController() {
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    binDir() + QStringLiteral("/Zeze02Z.so")});
    QVERIFY(nm.waitForFinished());
    QCOMPARE(nm.exitCode(), 0);
    QStringList symbols;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 3)
            symbols << QString::fromLatin1(parts.last());
    }
    QCOMPARE(symbols, QStringList{QStringLiteral("GetController")});
}

void tst_Controller::moduleWithoutOptionFormClassRaises() {
    // The mold-order form is not part of the module yet: opening a form reports the unassigned class.
    LoadedModule zeze(QStringLiteral("Zeze02Z.so"));
    QVERIFY2(zeze.handle, qPrintable(zeze.error));
    QVERIFY(zeze.getController);
    std::unique_ptr<TDLLBaseController> c(zeze.getController());
    QList<int> codes;
    c->OnNotify = [&](int code, TDLLBaseController*) { codes << code; };
    QVERIFY(c->HasNoForm());
    try {
        c->OpenForm(params(QStringLiteral("U1")));
        QFAIL("OpenForm did not raise");
    } catch (const std::exception& e) {
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("NRV DLL Internal Error :\rNot Assign \"frmVRBaseOptClass\" varible"));
    }
    QVERIFY(codes.isEmpty());
    QVERIFY(c->HasNoForm());
}

void tst_Controller::openShowAndCloseNotifyInOrder() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("code7"))), 0);
    host.controller->SetFormVisible(1);
    QCOMPARE(host.controller->IsFormVisible(), -1);
    host.controller->SetFormVisible(0);
    QCOMPARE(host.controller->IsFormVisible(), 0);
    host.controller->FreeForm(0);

    const QStringList expected = {
        QStringLiteral("form created"),
        QStringLiteral("notify 256"), // before the parameters are applied
        QStringLiteral("OpenWithParams [code7,C01,DEMO,0]"),
        QStringLiteral("form OnShow"),
        QStringLiteral("notify 272"), // after the form's own show handler
        QStringLiteral("form OnHide"),
        QStringLiteral("notify 288"),
        QStringLiteral("form OnDestroy"),
        QStringLiteral("notify 304"), // after the form's own destroy handler
    };
    QCOMPARE(formLog(), expected);
    QCOMPARE(host.resultCodeAt304, 7); // ReturnCode copied before 304 went out
    QCOMPARE(host.controller->ResultCode, 7);
    QVERIFY(host.controller->HasNoForm());
}

void tst_Controller::destroyingControllerFreesFormFirst() {
    bool controllerAliveAt304 = false;
    {
        Host host;
        QCOMPARE(host.controller->OpenForm(params(QStringLiteral("U1"))), 0);
        TDLLBaseController* raw = host.controller.get();
        raw->OnNotify = [&](int code, TDLLBaseController* sender) {
            if (code == DLLN_FormDestroyed)
                controllerAliveAt304 = sender == raw && sender->ResultCode == 0;
        };
        host.controller.reset();
    }
    QVERIFY(controllerAliveAt304);
    QCOMPARE(formLog().last(), QStringLiteral("form OnDestroy"));
}

void tst_Controller::hasNoFormAcrossLifecycle() {
    Host host;
    QVERIFY(host.controller->HasNoForm());
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("U1"))), 0);
    QVERIFY(!host.controller->HasNoForm());
    host.controller->SetFormVisible(1);

    // The user closes the window: the form frees itself once the event loop runs.
    host.controller->SendRunRequest(Variant()); // no effect, just a call with a form present
    const quintptr handle = host.controller->GetFormHandle();
    QVERIFY(handle != 0);
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (quintptr(w->winId()) == handle)
            window = w;
    QVERIFY(window);
    window->close();
    QTRY_VERIFY(host.controller->HasNoForm());
    QVERIFY(host.codes.contains(DLLN_FormDestroyed));

    // A new form can be opened after the old one went; its events are chained again.
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("U2"))), 0);
    host.codes.clear();
    host.controller->SetFormVisible(1);
    QCOMPARE(host.codes, QList<int>{DLLN_FormShown});
    host.controller->FreeForm(0);
    QCOMPARE(host.codes.last(), int(DLLN_FormDestroyed));
}

void tst_Controller::secondOpenFormIsRefused() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("U1"))), 0);
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("U1"))), -1);
    QCOMPARE(formLog().count(QStringLiteral("form created")), 1);
    host.codes.clear();
    formLog().clear();
    host.controller->SetFormVisible(1);
    // One show handler call and one notification: nothing was chained twice.
    QCOMPARE(formLog(), (QStringList{QStringLiteral("form OnShow"), QStringLiteral("notify 272")}));
    QCOMPARE(host.codes, QList<int>{DLLN_FormShown});
}

void tst_Controller::operationsWithoutForm() {
    Host host;
    QString version = QStringLiteral("untouched");
    host.controller->GetFormVersion(version);
    QCOMPARE(version, QStringLiteral("untouched"));
    QCOMPARE(host.controller->IsFormVisible(), 0);
    QCOMPARE(host.controller->GetFormHandle(), quintptr(0));
    const Variant modal = host.controller->ShowFormModal();
    QCOMPARE(modal.type(), Variant::Type::Integer);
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
    QCOMPARE(host.codes, QList<int>{DLLN_Reserved});
    QCOMPARE(formLog(), QStringList{QStringLiteral("notify 320")}); // no form was ever asked anything
}

void tst_Controller::twoControllersAreIndependent() {
    Host a;
    Host b;
    QVERIFY(a.controller.get() != b.controller.get());
    QCOMPARE(a.controller->OpenForm(params(QStringLiteral("A"))), 0);
    QCOMPARE(b.controller->OpenForm(params(QStringLiteral("B"))), 0);
    QVERIFY(a.controller->GetFormHandle() != b.controller->GetFormHandle());
    a.controller->FreeForm(0);
    QVERIFY(a.controller->HasNoForm());
    QVERIFY(!b.controller->HasNoForm());
    QCOMPARE(a.codes, (QList<int>{DLLN_FormCreated, DLLN_FormDestroyed}));
    QCOMPARE(b.codes, QList<int>{DLLN_FormCreated});
}

void tst_Controller::executeCommand_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<Variant>("args");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("logged");

    const Variant key(QList<Variant>{QStringLiteral("A1"), QStringLiteral("0001")});
    QTest::newRow("5 preview") << 5 << Variant(QList<Variant>{true}) << 0 << "PrintByConditions 1";
    QTest::newRow("5 print") << 5 << Variant(QList<Variant>{false}) << 0 << "PrintByConditions 0";
    QTest::newRow("6 one voucher") << 6 << Variant(QList<Variant>{true, key}) << 0
                                   << "PrintVoucher [A1,0001] 1";
    QTest::newRow("11 at 200 dpi") << 11 << Variant(QList<Variant>{key, 0, QStringLiteral("/tmp/p"), 200})
                                   << 0 << "ExportVoucherPictures [A1,0001] 0 200 /tmp/p ''";
    QTest::newRow("11 resolution not a number")
        << 11 << Variant(QList<Variant>{key, 0, QStringLiteral("/tmp/p"), QStringLiteral("high")}) << 0
        << "ExportVoucherPictures [A1,0001] 0 96 /tmp/p ''";
    QTest::newRow("11 resolution missing") << 11 << Variant(QList<Variant>{key, 0, QStringLiteral("/tmp/p")})
                                           << 0 << "ExportVoucherPictures [A1,0001] 0 96 /tmp/p ''";
    QTest::newRow("11 fifth element passed on")
        << 11 << Variant(QList<Variant>{key, 1, QStringLiteral("/tmp/q"), 300, QStringLiteral("x")}) << 0
        << "ExportVoucherPictures [A1,0001] 1 300 /tmp/q 'x'";
    QTest::newRow("7 unknown") << 7 << Variant(QList<Variant>{true}) << -1 << "";
}

void tst_Controller::executeCommand() {
    QFETCH(int, command);
    QFETCH(Variant, args);
    QFETCH(int, result);
    QFETCH(QString, logged);
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("U1"))), 0);
    formLog().clear();
    QCOMPARE(host.controller->ExecuteCommand(command, 0, args), result);
    QCOMPARE(formLog(), logged.isEmpty() ? QStringList() : QStringList{logged});
}

void tst_Controller::runRequests() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("U1"))), 0);
    formLog().clear();
    QCOMPARE(host.controller->SendRunRequest(Variant::null()), -1);
    QVERIFY(formLog().isEmpty()); // the form was not touched
    QCOMPARE(host.controller->SendRunRequest(Variant(QList<Variant>{0, QStringLiteral("ok")})), 0);
    // An error raised while the form applies the request is swallowed.
    QCOMPARE(host.controller->SendRunRequest(Variant(QList<Variant>{0, QStringLiteral("raise")})), -1);
    QCOMPARE(formLog().size(), 2);
}

void tst_Controller::formInfoAndVersion() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("U9"))), 0);
    Variant info;
    QCOMPARE(host.controller->GetFormInfo(info), 0);
    QCOMPARE(info.lowBound(), 0);
    QCOMPARE(info.highBound(), 3);
    for (int i = 0; i <= 3; ++i)
        QCOMPARE(info.at(i).type(), Variant::Type::Text);
    QCOMPARE(info.at(0).toText(), QStringLiteral("U9"));
    QCOMPARE(info.at(1).toText(), QStringLiteral("C01"));
    QCOMPARE(info.at(2).toText(), QStringLiteral("ZEZE02"));
    QString version;
    host.controller->GetFormVersion(version);
    QCOMPARE(version, QStringLiteral("870401-0.00.00"));
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("fail"))), -1); // still refused: form exists
    host.controller->FreeForm(0);
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("fail"))), -1); // the form reported failure
    QVERIFY(!host.controller->HasNoForm());
}

void tst_Controller::modalShowingHidesAndAnswers() {
    Host host;
    QCOMPARE(host.controller->OpenForm(params(QStringLiteral("U1"))), 0);
    const quintptr handle = host.controller->GetFormHandle();
    QTimer::singleShot(0, [handle] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (quintptr(w->winId()) == handle)
                w->close();
    });
    host.codes.clear();
    const Variant result = host.controller->ShowFormModal();
    // The close freed the form after its modal showing ended with the cancel result.
    QCOMPARE(result.toInt(), 2);
    QCOMPARE(host.codes.mid(0, 2), (QList<int>{DLLN_FormShown, DLLN_FormHidden}));
    QTRY_VERIFY(host.controller->HasNoForm());
    QCOMPARE(host.codes.last(), int(DLLN_FormDestroyed));
}

QTEST_MAIN(tst_Controller)
#include "tst_controller.moc"
