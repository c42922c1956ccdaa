// The layout form itself: what it takes from its owner at creation, its components, InitData and
// the print conversion, report generation, the host calls and the temporary folder.
#include "LayoutFixture.h"

#include "report/LayoutError.h"

#include "platform/components/MenuItem.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PopupMenu.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportProgressWindow.h"

#include <QApplication>

#include <memory>

namespace {

// Local to this test, so the code under test cannot catch it by type; it can only let it pass
// while unwinding.
struct GenerationAborted {};

// Wraps the recorder through its AutomationObject base. Two variants built from the same recorder
// compare equal, so the tests can check which object a server variant holds.
platform::Variant server(const std::shared_ptr<RecordingAppServer>& s) {
    return platform::Variant(std::static_pointer_cast<platform::AutomationObject>(s));
}

// topLevelWidgets also lists hidden windows, so a count of 0 means that the progress window was
// destroyed and not merely hidden. Each successful cast adds 1, each failed one 0.
int progressWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<platform::ReportProgressWindow*>(w) != nullptr;
    return n;
}

} // namespace

// Each test builds its own installation before any layout, so the layout is destroyed first and
// has the installation for its whole life. Message dialogs go to m_messages instead of the screen.
class tst_LayoutForm : public QObject {
    Q_OBJECT
    QStringList m_messages;

private slots:
    // Runs before each test and each data row. Answering OK at once keeps a message dialog from
    // waiting for a click, and the cleared list lets a test count just its own messages.
    void init() {
        m_messages.clear();
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            m_messages << r.text;
            return int(platform::mrOk);
        });
    }
    // The responder captures this object, so it is taken out again after every test, also after a
    // failed one.
    void cleanup() { platform::setMessageDialogResponder({}); }

    void creationStartsFromTheDesignedState() {
        LayoutInstallation install;
        TfrmVRBaseFmt layout(nullptr);
        QCOMPARE(layout.caption(), QStringLiteral("frmVRBaseFmt"));
        QCOMPARE(layout.width(), 811);
        QCOMPARE(layout.height(), 576);
        QCOMPARE(layout.className(), QStringLiteral("TfrmVRBaseFmt"));
        QCOMPARE(layout.ClientPath(), QStringLiteral("C:\\ERP\\"));
        QCOMPARE(layout.SendModes(), 0);
        QCOMPARE(layout.Resolution, 96);
        QVERIFY(layout.NoMarginX);
        QVERIFY(layout.NoMarginY);
        QVERIFY(!layout.ExportMode);
        QVERIFY(layout.SendList().isEmpty());
        QVERIFY(!layout.isVisible());

        // The report is tied to its dataset at creation, but the dataset stays closed.
        QCOMPARE(layout.QuickRep1->dataSet(), layout.ClientDataSet1);
        QVERIFY(!layout.ClientDataSet1->active());
        QCOMPARE(layout.ClientDataSet1->providerName(), QStringLiteral("pvdMain"));
        const platform::ReportPage& page = layout.QuickRep1->page();
        QCOMPARE(page.paperSize(), platform::PaperSize::Letter);
        QCOMPARE(page.orientation(), platform::Orientation::Portrait);
        QCOMPARE(page.units(), platform::ReportUnits::MM);
        // The seven page values are in tenths of a millimetre: 2794 by 2159 is Letter, 279.4 mm by
        // 215.9 mm, and 100 is 10 mm.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(page.value(i), (QList<int>{100, 2794, 100, 2159, 100, 100, 0}).at(i));
        QVERIFY(layout.QuickRep1->printIfEmpty());
        QVERIFY(layout.QuickRep1->printBackground());
        QCOMPARE(layout.QuickRep1->pageStyle(), platform::PageStyle::None);
    }

    void theDesignerMenuHoldsItsItemsInOrder() {
        LayoutInstallation install;
        TfrmVRBaseFmt layout(nullptr);
        const QList<std::pair<QString, QString>> expected{{"ShowObjectInsp1", "顯示元件檢示器"},
                                                          {"mnuDOCtoEMF", "Word doc轉emf圖檔"},
                                                          {"N1", "-"},
                                                          {"nuAlignToGrid", "對齊格線"},
                                                          {"nuBringToFront", "提至上一層"},
                                                          {"nuSendToBack", "移至下一層"},
                                                          {"N5", "-"},
                                                          {"nuAlignSelected", "元件對齊"},
                                                          {"nuSize", "大小"}};
        // The count is checked first because a failed QCOMPARE leaves the test, so the loop cannot
        // ask for an item that is not there. A caption of "-" marks a separator.
        QCOMPARE(layout.PopupMenu1->count(), int(expected.size()));
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(layout.PopupMenu1->item(i)->name(), expected[i].first);
            QCOMPARE(layout.PopupMenu1->item(i)->caption(), expected[i].second);
        }
    }

    void anOwnedLayoutConvertsWithTheOwnersServiceAndKeepsItsKinds() {
        // The interface is simplified Chinese (936) and the database traditional (950), while the
        // designed captions are traditional. The captions must therefore change to simplified.
        LayoutInstallation install(QStringLiteral("936"), QStringLiteral("950"));
        auto service = std::make_shared<RecordingConversionService>();
        TestOwnerForm owner;
        // The service has to be with the owner before the layout is constructed: the captions are
        // checked straight after construction, with no further call that could convert them.
        owner.SetConverterService(
            platform::Variant(std::static_pointer_cast<platform::AutomationObject>(service)));
        TfrmVRBaseFmt layout(&owner);
        QCOMPARE(layout.UIConversion(), quint8(1));
        QCOMPARE(layout.DBConversion(), quint8(1));
        QVERIFY(layout.Converted);
        QCOMPARE(layout.ShowObjectInsp1->caption(), QStringLiteral("显示元件检示器"));
        QCOMPARE(layout.nuAlignToGrid->caption(), QStringLiteral("对齐格线"));

        // Without an owner there is nothing to convert with.
        TfrmVRBaseFmt alone(nullptr);
        // The installation still has two different code pages here, so the 0 comes from the
        // missing owner alone.
        QCOMPARE(alone.UIConversion(), quint8(0));
        QCOMPARE(alone.ShowObjectInsp1->caption(), QStringLiteral("顯示元件檢示器"));
    }

    void initDataAttachesBothDatasetsToTheOwnersServer() {
        LayoutInstallation install;
        auto appServer = std::make_shared<RecordingAppServer>();
        TestOwnerForm owner;
        owner.SetAppServer(server(appServer));
        TfrmVRBaseFmt layout(&owner);
        // InitData does two things to each dataset: it sets the owner's server as the remote
        // server and gives the dataset its numbered provider. For ClientDataSet1 that replaces the
        // designed name, pvdMain.
        layout.InitData();
        QCOMPARE(layout.ClientDataSet1->remoteServer(), owner.AppServer());
        QCOMPARE(layout.ClientDataSet2->remoteServer(), owner.AppServer());
        QCOMPARE(layout.ClientDataSet1->providerName(), QStringLiteral("Provider1"));
        QCOMPARE(layout.ClientDataSet2->providerName(), QStringLiteral("Provider2"));
        // The in-process server of an unconnected socket stays the owner's.
        QCOMPARE(owner.AppServer(), server(appServer));
    }

    // The interface is 950 in both rows, so just the database's code page decides. With 936 the
    // two differ and printed texts need converting; with 950 they agree and no handler is set.
    void printConversionHooksDataBoundTexts_data() {
        QTest::addColumn<QString>("dbCodePage");
        QTest::addColumn<bool>("hooked");
        QTest::newRow("database in GB") << "936" << true;
        QTest::newRow("same code page") << "950" << false;
    }
    void printConversionHooksDataBoundTexts() {
        QFETCH(QString, dbCodePage);
        QFETCH(bool, hooked);
        LayoutInstallation install(QStringLiteral("950"), dbCodePage);
        auto service = std::make_shared<RecordingConversionService>();
        TestOwnerForm owner;
        owner.SetConverterService(
            platform::Variant(std::static_pointer_cast<platform::AutomationObject>(service)));
        TfrmVRBaseFmt layout(&owner);

        auto* plain = new platform::ReportDBText(&layout);
        auto* ownEvent = new platform::ReportDBText(&layout);
        // A handler that does nothing but has a method name of its own. It must still be there
        // after InitData, since the conversion hook may not replace a handler that a layout has
        // set itself.
        const platform::TextPrintEvent own([](platform::ReportControl*, QString&) {}, &layout,
                                           QStringLiteral("Own"));
        ownEvent->OnPrint = own;
        // The two coded texts differ in their items only. One without items is hooked like a plain
        // database text; one with items keeps an empty OnPrint even when the code pages differ.
        auto* codedNoItems = new platform::ReportCodedText(&layout);
        auto* coded = new platform::ReportCodedText(&layout);
        coded->setItems({QStringLiteral("1=新模")});
        // The controls are created before this call so that InitData finds them when it sets the
        // hooks.
        layout.InitData();

        const QString convert = QStringLiteral("ConvertPrintedText");
        // One comparison serves both rows: an unhooked control has another method name, which
        // equals the expected false.
        QCOMPARE(plain->OnPrint.method() == convert, hooked);
        QCOMPARE(codedNoItems->OnPrint.method() == convert, hooked);
        QVERIFY(ownEvent->OnPrint == own);
        QVERIFY(!coded->OnPrint);

        if (hooked) {
            // A GB text from the database prints in the interface's Big5.
            QString text = QStringLiteral("台湾");
            // The event is called directly, as printing would do, and changes the text in place.
            // Both characters have to change, 台 to 臺 and 湾 to 灣, and the last recorded call
            // confirms the direction.
            plain->OnPrint(plain, text);
            QCOMPARE(text, QStringLiteral("臺灣"));
            QCOMPARE(service->calls.last(), QStringLiteral("GBtoBig5"));
        }
    }

    // While a report is generated, other windows are disabled but the layout's owner is not. The
    // test runs it once to the end and once into an exception, and expects the same state
    // afterwards.
    void generationDisablesTheOtherWindowsAndAlwaysEnablesThem() {
        LayoutInstallation install;
        TestOwnerForm owner;
        owner.show();
        platform::Form other;
        other.show();
        TfrmTestFmt layout(&owner, 2);
        // Both flags start as the opposite of what is expected, so the test also fails if the page
        // event never runs.
        bool otherEnabled = true;
        bool ownerEnabled = false;
        bool raise = false;
        // The event fires while generation is under way, the one moment at which the disabled
        // state can be seen. It reads raise by reference, so the same handler serves both runs.
        layout.QuickRep1->OnEndPage = platform::ReportNotifyEvent([&](platform::Report*) {
            otherEnabled = other.widget()->isEnabled();
            ownerEnabled = owner.widget()->isEnabled();
            if (raise)
                throw GenerationAborted{};
        });
        QVERIFY(layout.GenerateReport());
        QVERIFY(!otherEnabled);
        QVERIFY(ownerEnabled);
        QVERIFY(other.widget()->isEnabled());
        QCOMPARE(progressWindows(), 0);
        QCOMPARE(layout.PageCounter(), 2);

        raise = true;
        // The exception must come out of GenerateReport unchanged. Enabling the windows and
        // removing the progress window therefore have to happen during unwinding, not just on the
        // normal way out.
        QVERIFY_THROWS_EXCEPTION(GenerationAborted, layout.GenerateReport());
        QVERIFY(!otherEnabled);
        QVERIFY(other.widget()->isEnabled());
        QVERIFY(owner.widget()->isEnabled());
        QCOMPARE(progressWindows(), 0);
    }

    void generationThatDoesNotFinishIsFalse() {
        LayoutInstallation install;
        TfrmTestFmt cancelled(nullptr, 3);
        // Cancelling at the end of the first of three pages makes the result false, but shows no
        // message.
        cancelled.QuickRep1->OnEndPage =
            platform::ReportNotifyEvent([&](platform::Report* r) { r->printer()->cancel(); });
        QVERIFY(!cancelled.GenerateReport());
        QVERIFY(m_messages.isEmpty());

        // A failure is said, not only answered.
        TfrmTestFmt failing(nullptr, 3);
        // Bound to a field that the dataset does not have, so generation fails while filling the
        // detail band. The error does not leave GenerateReport: it becomes one message that names
        // the field, and a false result.
        auto* text = new platform::ReportDBText(&failing);
        text->setBand(failing.Detail);
        text->setDataSet(failing.ClientDataSet1);
        text->setDataField(QStringLiteral("NO_SUCH_FIELD"));
        QVERIFY(!failing.GenerateReport());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith(QStringLiteral("The report could not be generated: ")),
                 qPrintable(m_messages.first()));
        QVERIFY(m_messages.first().contains(QStringLiteral("NO_SUCH_FIELD")));
    }

    // Only output that leaves the screen raises the print count: modes 1 and 2 call the server,
    // mode 0 returns 0 without a call.
    void hostCallsGoToTheOwnersServer_data() {
        QTest::addColumn<int>("outputMode");
        QTest::addColumn<bool>("counted");
        QTest::newRow("preview") << 0 << false;
        QTest::newRow("print") << 1 << true;
        QTest::newRow("send") << 2 << true;
    }
    void hostCallsGoToTheOwnersServer() {
        QFETCH(int, outputMode);
        QFETCH(bool, counted);
        LayoutInstallation install;
        auto appServer = std::make_shared<RecordingAppServer>();
        TestOwnerForm owner;
        owner.SetAppServer(server(appServer));
        TfrmVRBaseFmt layout(&owner);
        layout.OutputMode = outputMode;
        // The list travels as a single argument and must reach the server unchanged.
        const platform::Variant params(QList<platform::Variant>{"$$MTMTA", "TA024", "TA001='A1'"});
        QCOMPARE(layout.UpdatePrintCount(params), counted ? 3 : 0);
        if (counted) {
            QCOMPARE(appServer->calls, QStringList{QStringLiteral("UpdatePrintCount")});
            QCOMPARE(appServer->arguments.first(), params);
        } else {
            QVERIFY(appServer->calls.isEmpty());
        }
        // 7 is neither of the values expected above, so the result can only be the server's new
        // answer. RunFreeSQL is checked in every row, as it does not depend on the output mode.
        appServer->answer = 7;
        QCOMPARE(layout.RunFreeSQL(QStringLiteral("SELECT 1")), 7);
        QCOMPARE(appServer->calls.last(), QStringLiteral("RunFreeSQL"));
        QCOMPARE(appServer->arguments.last(), platform::Variant("SELECT 1"));
    }

    void sysInfoValuesComeFromTheOwner() {
        LayoutInstallation install;
        TestOwnerForm owner;
        // Each entry is split at its first equals sign, so a value may contain another one. The
        // lookup ignores case and needs the whole name: Sys0 does not find Sys001. An entry with
        // an empty value and a missing entry both give an empty string.
        owner.SetSysInfo(
            {QStringLiteral("Sys001=4"), QStringLiteral("NRV002=Corvane=Test"), QStringLiteral("Sys026=")});
        TfrmVRBaseFmt layout(&owner);
        QCOMPARE(layout.GetSysInfoValue(QStringLiteral("Sys001")), QStringLiteral("4"));
        QCOMPARE(layout.GetSysInfoValue(QStringLiteral("nrv002")), QStringLiteral("Corvane=Test"));
        QCOMPARE(layout.GetSysInfoValue(QStringLiteral("Sys026")), QString());
        QCOMPARE(layout.GetSysInfoValue(QStringLiteral("Sys0")), QString());
        QCOMPARE(layout.SysInfo(), owner.SysInfo());
    }

    // The system folder is used if it exists and its path is not too long; otherwise the prefix
    // lies in the installation's own temporary folder.
    void tempPrefixFallsBackToTheInstallation_data() {
        QTest::addColumn<QString>("tmpdir"); // relative to a scratch folder; "" keeps the folder itself
        QTest::addColumn<bool>("system");
        QTest::newRow("system folder") << "" << true;
        QTest::newRow("missing system folder") << "gone" << false;
        // Six names of 50 characters and five slashes make 305, before the scratch path is added.
        // Each single name stays short enough for the file system to create.
        QTest::newRow("longer than 255")
            << QStringList(6, QString(50, QLatin1Char('d'))).join(QLatin1Char('/')) << false;
    }
    void tempPrefixFallsBackToTheInstallation() {
        QFETCH(QString, tmpdir);
        QFETCH(bool, system);
        LayoutInstallation install;
        QTemporaryDir scratch;
        const QString folder = tmpdir.isEmpty() ? scratch.path() : scratch.filePath(tmpdir);
        // Just the long folder is created, so that its length and not its absence causes the
        // fallback. The name "gone" has 4 characters and stays missing.
        if (tmpdir.size() > 100)
            QVERIFY(QDir().mkpath(folder));
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", folder.toLocal8Bit());
        TfrmVRBaseFmt layout(nullptr);
        layout.ProgramID = QStringLiteral("ZEZE02");
        const QString prefix = layout.GetTempPrefix();
        // Restored before the checks, because a failed check returns at once and would leave the
        // changed variable to the tests that follow.
        qputenv("TMPDIR", saved);
        if (system) {
            QCOMPARE(prefix, folder + QStringLiteral("/ZEZE02"));
        } else {
            // The program ID follows the folder directly and begins the file name. The folder
            // itself must exist by the time the prefix is returned.
            QCOMPARE(prefix, QStringLiteral("C:\\ERP\\C_DATA\\C_TEMP\\ZEZE02"));
            QVERIFY(QFileInfo(LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA\\C_TEMP"))).isDir());
        }
    }

    void aTempFolderThatCannotBeMadeIsAnError() {
        LayoutInstallation install;
        // A plain file takes the place of the parent folder, so creating C_TEMP below it has to
        // fail.
        install.writeFile(QStringLiteral("C:\\ERP\\C_DATA"), "a file where the folder belongs");
        const QByteArray saved = qgetenv("TMPDIR");
        // A system folder that does not exist forces the fallback, which is the path that fails
        // here.
        qputenv("TMPDIR", "/nonexistent/corvane-tmp");
        TfrmVRBaseFmt layout(nullptr);
        QString error;
        // Catching the error here lets the variable be restored before the text is checked. If
        // nothing is thrown, error stays empty and the comparison below fails.
        try {
            layout.GetTempPrefix();
        } catch (const report::LayoutError& e) {
            error = e.text();
        }
        qputenv("TMPDIR", saved);
        QCOMPARE(error, QStringLiteral("無法Create C:\\ERP\\C_DATA\\C_TEMP\\ 這個目錄"));
    }
};

QTEST_MAIN(tst_LayoutForm)
#include "tst_layoutform.moc"
