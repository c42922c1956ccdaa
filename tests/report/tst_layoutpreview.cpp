// The preview a layout opens: its send buttons by the layout's send modes, the fax server menu
// from the fax application, and what happens without one.
#include "LayoutFixture.h"

#include "report/VRPreviewF.h"
#include "runtime/AlertLog.h"

#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/MenuItem.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/SpeedButton.h"
#include "platform/report/ReportPrinter.h"

#include <QFile>
#include <QTimer>

#include <memory>

namespace {

// The fax application's server list, as the preview reads it.
class RecordingFaxApplication : public platform::DispatchObject {
public:
    // Each entry pairs a server's name with its address. The constructor publishes the object's
    // members under the names a late-bound caller asks for, so a changed spelling here shows up as
    // a failing call at run time and not as a build error.
    explicit RecordingFaxApplication(QList<std::pair<QString, QString>> servers)
        : platform::DispatchObject(QStringLiteral("RecordingFaxApplication")), m_servers(std::move(servers)) {
        // Refreshing leaves the list alone and is just counted, so a test can tell how often the
        // preview asked for it.
        addMethod(QStringLiteral("RefreshFaxServerInfo"), [this](platform::VariantArgs&) {
            ++refreshed;
            return platform::Variant();
        });
        addProperty(QStringLiteral("FaxServerCount"),
                    [this] { return platform::Variant(int(m_servers.size())); });
        // Argument 0 is the index of the server, counted from 0; the name and the address go back
        // through arguments 1 and 2. QList::at does no clamping, so the index must stay below
        // FaxServerCount.
        addMethod(QStringLiteral("GetFaxServerInfo"), [this](platform::VariantArgs& args) {
            const auto& s = m_servers.at(args.at(0).deref().toInt());
            args[1].assign(s.first);
            args[2].assign(s.second);
            return platform::Variant();
        });
    }
    // Static because the factory in the registry makes the instance and the test holds no pointer
    // to it. The count therefore runs on across tests, and a test that checks it sets it to 0
    // first.
    inline static int refreshed = 0;

private:
    QList<std::pair<QString, QString>> m_servers;
};

// What the preview showed while it was open.
struct PreviewSeen {
    // Stays false when no modal preview was found. The other fields then still hold their
    // defaults, so a test checks this one before it trusts them.
    bool shown = false;
    bool emailVisible = false, emailEnabled = false, faxVisible = false, faxEnabled = false;
    QStringList faxItems;
    int page = 0, pages = 0, zoom = 0;
    bool printerAttached = false;
};

// Closes the layout's preview as soon as it is shown modally, noting what it showed.
void closePreviewWhenShown(TfrmVRBaseFmt& layout, PreviewSeen& seen) {
    // ShowPreview does not return while the modal window is open, so this must be called before
    // it. The timer fires inside the modal loop and does the looking and the closing there. As a
    // child of the layout it goes when the layout goes.
    auto* timer = new QTimer(&layout);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, &layout, [&layout, &seen, timer] {
        // The preview may not exist yet or may not be modal yet; either way the tick does nothing
        // and the next one, 5 ms later, looks again.
        auto* p = qobject_cast<TfrmVRPreview*>(layout.findComponent(QStringLiteral("frmVRPreview")));
        if (!p || !p->isModal())
            return;
        // Stopped before anything else, so that no further tick can read the window or close it a
        // second time.
        timer->stop();
        seen.shown = true;
        seen.emailVisible = p->btnEmail->visible();
        seen.emailEnabled = p->btnEmail->enabled();
        seen.faxVisible = p->btnFax->visible();
        seen.faxEnabled = p->btnFax->enabled();
        // The captions are copied out now, because the window and its menu are gone by the time
        // the test compares them.
        for (platform::MenuItem* item : p->PopupMenuSendFax->items()->items())
            seen.faxItems << item->caption();
        seen.page = p->QRPreview->pageNumber();
        seen.pages = p->QRPreview->pageCount();
        seen.zoom = p->QRPreview->zoom();
        // Compares the pointers: the preview has to show the very printer the report rendered
        // into, not another one with equal pages.
        seen.printerAttached = p->QRPreview->printer() == layout.QuickRep1->printer();
        // Ends the modal loop, which lets ShowPreview return to the test.
        p->close();
    });
    timer->start();
}

} // namespace

class tst_LayoutPreview : public QObject {
    Q_OBJECT

private slots:
    // The registry is one object for the whole process. Without the removal, a fax application
    // registered by one test would still be found by the test that needs it absent.
    void cleanup() { platform::ProgIdRegistry::instance().remove(QStringLiteral("NRVFAX.APP")); }

    // The modes add up as bits: 1 is e-mail, 2 is fax, and 3 = 1 + 2 is both. The row for -1
    // matters because a negative number has both bits set, yet neither button may show.
    void sendButtonsFollowTheSendModes_data() {
        QTest::addColumn<int>("modes");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("fax");
        QTest::newRow("none") << 0 << false << false;
        QTest::newRow("below none") << -1 << false << false;
        QTest::newRow("e-mail") << 1 << true << false;
        QTest::newRow("fax") << 2 << false << true;
        QTest::newRow("both") << 3 << true << true;
    }
    void sendButtonsFollowTheSendModes() {
        QFETCH(int, modes);
        QFETCH(bool, email);
        QFETCH(bool, fax);
        LayoutInstallation install;
        // The server list is empty on purpose. The fax button is still expected to be enabled for
        // modes 2 and 3, so it depends on the application being there and not on the number of
        // servers.
        platform::ProgIdRegistry::instance().add(QStringLiteral("NRVFAX.APP"), [] {
            return std::make_shared<RecordingFaxApplication>(QList<std::pair<QString, QString>>{});
        });
        TfrmTestFmt layout(nullptr, 3);
        layout.SetSendModes(modes);
        PreviewSeen seen;
        closePreviewWhenShown(layout, seen);
        layout.ShowPreview();
        QVERIFY(seen.shown);
        QCOMPARE(seen.emailVisible, email);
        QCOMPARE(seen.emailEnabled, email);
        QCOMPARE(seen.faxVisible, fax);
        QCOMPARE(seen.faxEnabled, fax);
        QCOMPARE(seen.page, 1);
        QCOMPARE(seen.pages, 3);
        QCOMPARE(seen.zoom, 100);
        QVERIFY(seen.printerAttached);
        // The preview lives no longer than the call that opened it; a leftover would be found here
        // under its name.
        QVERIFY(!layout.findComponent(QStringLiteral("frmVRPreview")));
    }

    void theFaxMenuNamesEachServerWithItsAddress() {
        LayoutInstallation install(QStringLiteral("936")); // the interface shows Simplified Chinese
        platform::ProgIdRegistry::instance().add(QStringLiteral("NRVFAX.APP"), [] {
            return std::make_shared<RecordingFaxApplication>(
                QList<std::pair<QString, QString>>{{QStringLiteral("總公司"), QStringLiteral("127.0.0.1")},
                                                   {QStringLiteral("Plant 2"), QString()}});
        });
        // The fax application answers in Traditional Chinese and the menu is expected in
        // Simplified, so a conversion service is needed. The layout gets at it through the form
        // that owns it.
        auto service = std::make_shared<RecordingConversionService>();
        TestOwnerForm owner;
        owner.SetConverterService(
            platform::Variant(std::static_pointer_cast<platform::AutomationObject>(service)));
        TfrmTestFmt layout(&owner, 1);
        layout.SetSendModes(2);
        RecordingFaxApplication::refreshed = 0;
        PreviewSeen seen;
        closePreviewWhenShown(layout, seen);
        layout.ShowPreview();
        QVERIFY(seen.shown);
        // One opened preview asks for one refresh.
        QCOMPARE(RecordingFaxApplication::refreshed, 1);
        // A caption is the name followed by the address in brackets. The second server has no
        // address and keeps the empty brackets: "Plant 2" becomes "Plant 2()".
        QCOMPARE(seen.faxItems,
                 (QStringList{QStringLiteral("总公司(127.0.0.1)"), QStringLiteral("Plant 2()")}));
        QVERIFY(seen.faxEnabled);
    }

    void withoutTheFaxApplicationTheLogSaysSoAndSendingIsOff() {
        LayoutInstallation install;
        TfrmTestFmt layout(nullptr, 1);
        // Mode 3 asks for both ways of sending, so the disabled buttons below come from the absent
        // application and not from the modes. E-mail goes off together with fax.
        layout.SetSendModes(3);
        PreviewSeen seen;
        closePreviewWhenShown(layout, seen);
        // The log's file name is built from this moment, so it is taken right before the preview
        // writes its entry.
        const QDateTime now = QDateTime::currentDateTime();
        layout.ShowPreview();
        QVERIFY(seen.shown);
        QVERIFY(!seen.emailEnabled);
        QVERIFY(!seen.faxEnabled);
        QVERIFY(seen.faxItems.isEmpty());

        QFile log(runtime::AlertLogFileName(QStringLiteral("SendToFax"), QStringLiteral("D"), now));
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        QVERIFY(log.fileName().startsWith(LayoutInstallation::native(QStringLiteral("C:\\ERP\\Log\\"))));
        // The file is compared from its end, since what stands before the closing bracket differs
        // from run to run. Trimming takes off the line break that would otherwise spoil endsWith.
        const QString line = QString::fromUtf8(log.readAll()).trimmed();
        QVERIFY2(line.endsWith(
                     QStringLiteral("] Can not create application NrvFax!! Maybe have not registered!!")),
                 qPrintable(line));
    }

    void anUnfinishedReportShowsNoPreview() {
        LayoutInstallation install;
        TfrmTestFmt layout(nullptr, 3);
        // Cancelling the printer at the end of the first page breaks off a report of three, so the
        // rendering does not finish and ShowPreview has nothing complete to show.
        layout.QuickRep1->OnEndPage =
            platform::ReportNotifyEvent([](platform::Report* r) { r->printer()->cancel(); });
        PreviewSeen seen;
        closePreviewWhenShown(layout, seen);
        layout.ShowPreview();
        // ShowPreview has already returned here. Pending events get a turn before the checks, so
        // that a window still on its way would be noticed.
        QCoreApplication::processEvents();
        QVERIFY(!seen.shown);
        QVERIFY(!layout.findComponent(QStringLiteral("frmVRPreview")));
    }
};

QTEST_MAIN(tst_LayoutPreview)
#include "tst_layoutpreview.moc"
