// The preview window itself: the zoom and page boxes as a user types into them, the navigation
// buttons, the paper text, pages appearing while the report renders, printing through the set-up,
// and the Cancel buttons of the progress windows.
#include "LayoutFixture.h"

#include "report/VRConvPicF.h"
#include "report/VRPreviewF.h"
#include "report/VRSendOutF.h"

#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/StatusBar.h"
#include "platform/report/ReportPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <memory>

namespace {

// A generated layout of `pages` pages and its preview, shown and active as the layout shows it.
struct ShownPreview {
    explicit ShownPreview(int pages) : layout(nullptr, pages) {
        QVERIFY(layout.GenerateReport());
        // The layout owns the preview, while the preview pointer only watches it.
        preview = new TfrmVRPreview(&layout);
        preview->Report = layout.QuickRep1;
        // Gives the preview its pages, so it has to come before GoToPage.
        preview->QRPreview->setPrinter(layout.QuickRep1->printer());
        preview->SetZoom(100);
        preview->GoToPage(1);
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview->widget()));
        preview->widget()->activateWindow();
        // Typing needs keyboard focus, which a window gets only once it is active; being visible
        // is not enough.
        QVERIFY(QTest::qWaitForWindowActive(preview->widget()));
    }
    // The pointer is null when a test has already freed the preview, which keeps it from being
    // freed twice.
    ~ShownPreview() {
        if (preview)
            preview->free();
    }

    // Clicks into a box of the tool bar, types and presses Enter, which moves the focus on.
    void typeAndEnter(QWidget* box, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(box);
        // A combo box takes its typing in an inner line edit, so the first cast gives null for it
        // and the edit is fetched here.
        if (auto* combo = qobject_cast<QComboBox*>(box))
            edit = combo->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(edit->hasFocus());
        // The typed text then replaces what stood in the box instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString pagePanel() const { return preview->StatusBar->panels()->at(0)->text(); }
    QString paperPanel() const { return preview->StatusBar->panels()->at(1)->text(); }

    // Members are built in this order and destroyed in reverse: the installation has to stand
    // before the layout is made and until it is gone.
    LayoutInstallation install;
    TfrmTestFmt layout;
    // Becomes null by itself when the preview is deleted, which the destructor and the test that
    // frees the preview early rely on.
    QPointer<TfrmVRPreview> preview;
};

} // namespace

// Works the preview window through its real widgets: typing, button clicks and a modal print
// dialog, then compares the zoom, page, status bar texts and button states that result.
// ShownPreview gives most tests a generated layout with an active window at page 1 and zoom 100;
// tests that need no keyboard focus, or want an unusual state, build the preview by hand and free
// it themselves. Where a click opens a modal dialog, a zero timer started beforehand acts inside
// the dialog's own event loop.
class tst_PreviewWindow : public QObject {
    Q_OBJECT

private slots:
    // A responder may refer to a test's local variables, so it must not outlive the test.
    void cleanup() { platform::setMessageDialogResponder({}); }

    void theZoomBoxTakesTheNumberTypedWithinItsItems_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("item"); // -1: no item selected
        // Typed numbers are held between the largest item, 200 at index 0, and the smallest, 20 at
        // index 5.
        QTest::newRow("above the first item") << "500" << 200 << 0;
        QTest::newRow("below the last item") << "5" << 20 << 5;
        // Text that is no number gives 100, not the zoom shown before; the page box, in contrast,
        // keeps its page.
        QTest::newRow("no number") << "abc" << 100 << 2;
        QTest::newRow("an item") << "75" << 75 << 3;
        // 88 lies within the range, so it is used as typed although no item can be selected for
        // it.
        QTest::newRow("between the items") << "88" << 88 << -1;
    }
    void theZoomBoxTakesTheNumberTypedWithinItsItems() {
        QFETCH(QString, typed);
        QFETCH(int, zoom);
        QFETCH(int, item);
        ShownPreview shown(3);
        // No row expects 50, so a box that ignored the typing would fail in every row.
        shown.preview->SetZoom(50);
        shown.typeAndEnter(shown.preview->cboZoom->widget(), typed);
        // The number is applied when the box loses focus, so the checks below wait for that.
        QTRY_VERIFY(!shown.preview->cboZoom->focused()); // Enter moved on and so left the box
        QCOMPARE(shown.preview->QRPreview->zoom(), zoom);
        QCOMPARE(shown.preview->cboZoom->itemIndex(), item);
    }

    void pickingAZoomItemShowsThatZoom() {
        ShownPreview shown(3);
        QComboBox* box = shown.preview->cboZoom->comboBox();
        // Setting the index in the Qt combo box itself sends its change signal on to the preview;
        // item 1 is 150.
        box->setCurrentIndex(1); // as a pick from the list does
        QCOMPARE(shown.preview->QRPreview->zoom(), 150);
        QCOMPARE(shown.preview->cboZoom->itemIndex(), 1);
    }

    void thePageBoxShowsThePageTypedWithinThePages_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("page");
        QTest::newRow("below the first page") << "0" << 1;
        QTest::newRow("beyond the last page") << "99" << 3;
        // The text is not read in part: "x1" does not lead to page 1.
        QTest::newRow("no number keeps the page") << "x1" << 2;
        QTest::newRow("a page") << "3" << 3;
    }
    void thePageBoxShowsThePageTypedWithinThePages() {
        QFETCH(QString, typed);
        QFETCH(int, page);
        ShownPreview shown(3);
        // Page 2 is neither end, so being held to page 1 or 3 can be told from staying put.
        shown.preview->GoToPage(2);
        shown.typeAndEnter(shown.preview->edtPageNo->widget(), typed);
        QTRY_COMPARE(shown.preview->QRPreview->pageNumber(), page);
        QCOMPARE(shown.preview->edtPageNo->text(), QString::number(page));
        // The box and the status panel must both show the page really reached: for "99" the box
        // reads 3 and the panel "3 / 3".
        QCOMPARE(shown.pagePanel(), QStringLiteral("%1 / 3").arg(page));
    }

    void navigationButtonsFollowThePage() {
        ShownPreview shown(3);
        TfrmVRPreview* p = shown.preview;
        // The states are read in the order first, previous, next, last.
        auto states = [p] {
            return QList<bool>{p->btnFirstPage->enabled(), p->btnPreviousPage->enabled(),
                               p->btnNextPage->enabled(), p->btnLastPage->enabled()};
        };
        // On the first page the two backward buttons are off; on the last page the two forward
        // ones are.
        QCOMPARE(states(), (QList<bool>{false, false, true, true}));
        QCOMPARE(shown.pagePanel(), QStringLiteral("1 / 3"));
        p->btnNextPage->click();
        QCOMPARE(p->QRPreview->pageNumber(), 2);
        QCOMPARE(states(), (QList<bool>{true, true, true, true}));
        QCOMPARE(p->edtPageNo->text(), QStringLiteral("2"));
        p->btnLastPage->click();
        QCOMPARE(p->QRPreview->pageNumber(), 3);
        QCOMPARE(states(), (QList<bool>{true, true, false, false}));
        QCOMPARE(shown.pagePanel(), QStringLiteral("3 / 3"));
        p->btnPreviousPage->click();
        QCOMPARE(p->QRPreview->pageNumber(), 2);
        p->btnFirstPage->click();
        QCOMPARE(p->QRPreview->pageNumber(), 1);
        // The same states as at the start, so they depend on the page alone and not on the way
        // there.
        QCOMPARE(states(), (QList<bool>{false, false, true, true}));
    }

    void withoutPagesThePageBoxShowsZeroAndNavigationIsOff() {
        LayoutInstallation install;
        TfrmTestFmt layout(nullptr, 1);
        // Gets neither a report nor a printer, so there is nothing to count pages from.
        auto* preview = new TfrmVRPreview(&layout);
        // Asking for page 5 of none has to end at 0 and not at 1, the lowest page otherwise.
        preview->GoToPage(5);
        preview->UpdatePageState();
        QCOMPARE(preview->edtPageNo->text(), QStringLiteral("0"));
        QCOMPARE(preview->StatusBar->panels()->at(0)->text(), QString());
        for (platform::SpeedButton* b :
             {preview->btnFirstPage, preview->btnPreviousPage, preview->btnNextPage, preview->btnLastPage})
            QVERIFY2(!b->enabled(), qPrintable(b->name()));
        preview->free();
    }

    void fittingThePageOrTheWidthSelectsAnItemOnlyWhenOneMatches_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("whole page") << "btnZoomToPage";
        QTest::newRow("page width") << "btnZoomToWidth";
    }
    void fittingThePageOrTheWidthSelectsAnItemOnlyWhenOneMatches() {
        QFETCH(QString, button);
        ShownPreview shown(3);
        TfrmVRPreview* p = shown.preview;
        // A size at which neither fit comes out at 100, the zoom the window starts with.
        p->widget()->resize(700, 900);
        // Lets the resize reach the preview area, because the fit is worked out from its current
        // size.
        QCoreApplication::processEvents();
        // The cast is unchecked, so the names in the data rows have to be those of speed buttons.
        static_cast<platform::SpeedButton*>(p->findComponent(button))->click();
        const int zoom = p->QRPreview->zoom();
        // Still 100 would mean that the click changed nothing and the checks below proved nothing.
        QVERIFY2(zoom != 100, qPrintable(QString::number(zoom)));
        // indexOf gives -1 for a zoom without an item, the same value itemIndex has when nothing
        // is selected, so one comparison covers both cases.
        QCOMPARE(p->cboZoom->itemIndex(), int(p->cboZoom->items().indexOf(QString::number(zoom))));
        // The box shows the zoom the fit gave, item or not.
        QCOMPARE(p->cboZoom->text(), QString::number(zoom));
        // The component's text and the text in the Qt widget are held apart and must agree.
        QCOMPARE(p->cboZoom->comboBox()->currentText(), QString::number(zoom));
        // The zoom of 88 that no item has leaves the box without a selection, showing 88.
        p->SetZoom(88);
        QCOMPARE(p->cboZoom->itemIndex(), -1);
        QCOMPARE(p->cboZoom->text(), QStringLiteral("88"));
        QCOMPARE(p->QRPreview->zoom(), 88);
    }

    void thePreviewOpensLargeAndKeepsTheSizeItWasLeftAt() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QSize leftAt;
        {
            // The first preview, its layout and its installation are gone at the end of this
            // block, so the size has to be kept somewhere that outlives them.
            ShownPreview first(2);
            const QSize opened = first.preview->widget()->frameGeometry().size();
            // At least 80 percent of the free screen each way, frame included; window managers
            // differ too much for an exact size.
            QVERIFY2(opened.width() >= area.width() * 0.8 && opened.height() >= area.height() * 0.8,
                     qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                    .arg(opened.width())
                                    .arg(opened.height())
                                    .arg(area.width())
                                    .arg(area.height())));
            // The user makes it a window of its own size.
            first.preview->setWindowState(platform::WindowState::Normal);
            first.preview->widget()->resize(area.width() / 2, area.height() / 2);
            // The window system may carry out a resize later, so the size is waited for before it
            // is noted as the one left.
            QTRY_COMPARE(first.preview->widget()->size(), QSize(area.width() / 2, area.height() / 2));
            leftAt = first.preview->widget()->size();
        }
        ShownPreview second(2);
        QCOMPARE(second.preview->windowState(), platform::WindowState::Normal);
        QCOMPARE(second.preview->widget()->size(), leftAt);
    }

    void thePaperPanelNamesThePaperAndItsSizeInItsUnits_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("text");
        QTest::newRow("Letter in millimetres")
            << int(platform::PaperSize::Letter) << int(platform::ReportUnits::MM)
            << QStringLiteral(" 紙張格式 : Letter ( 279.4 x 215.9 / MM ) ");
        QTest::newRow("A4 in millimetres") << int(platform::PaperSize::A4) << int(platform::ReportUnits::MM)
                                           << QStringLiteral(" 紙張格式 : A4 ( 297 x 210 / MM ) ");
        // Trailing zeros are dropped, so 14 inches reads "14" and not "14.0".
        QTest::newRow("Legal in inches")
            << int(platform::PaperSize::Legal) << int(platform::ReportUnits::Inches)
            << QStringLiteral(" 紙張格式 : Legal ( 14 x 8.5 / Inches ) ");
    }
    void thePaperPanelNamesThePaperAndItsSizeInItsUnits() {
        QFETCH(int, paper);
        QFETCH(int, units);
        LayoutInstallation install;
        TfrmTestFmt layout(nullptr, 1);
        // Paper and units are set on the report before the first show, when the panel text is
        // made.
        layout.QuickRep1->setPaperSizeValue(paper);
        layout.QuickRep1->setUnitsValue(units);
        auto* preview = new TfrmVRPreview(&layout);
        preview->Report = layout.QuickRep1;
        preview->show();
        preview->hide();
        preview->show(); // shown again, the text is not added twice
        QTEST(preview->StatusBar->panels()->at(1)->text(), "text");
        preview->free();
    }

    void pagesAppearWhileTheReportRenders() {
        LayoutInstallation install;
        TfrmTestFmt layout(nullptr, 3);
        // Made before the report runs and never shown, so the page count has to reach the panel
        // and buttons by way of the printer alone.
        auto* preview = new TfrmVRPreview(&layout);
        preview->Report = layout.QuickRep1;
        preview->QRPreview->setPrinter(layout.QuickRep1->printer());
        QStringList seen;
        platform::GenerateOptions options;
        // Runs during generate and notes what the preview displays at that moment: page panel,
        // page box and whether the next button is on.
        options.progress = [&](int) {
            seen << preview->StatusBar->panels()->at(0)->text() + QLatin1Char(' ') +
                        preview->edtPageNo->text() + QLatin1Char(' ') +
                        (preview->btnNextPage->enabled() ? QStringLiteral("next") : QStringLiteral("-"));
        };
        QVERIFY(layout.QuickRep1->generate(options));
        // The total grows with the pages while the page shown stays 1; the next button comes on as
        // soon as there is a second page.
        QCOMPARE(seen, (QStringList{QStringLiteral("1 / 1 1 -"), QStringLiteral("1 / 2 1 next"),
                                    QStringLiteral("1 / 3 1 next")}));
        preview->free();
    }

    void printingGoesThroughTheSetUp_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("runs"); // runs of the report after the click
        QTest::newRow("set-up cancelled: nothing printed") << false << 0 << 0;
        QTest::newRow("confirmed: printed as a new run") << true << 0 << 1;
        // A report with a tag other than 0 is not printed even after the set-up was confirmed.
        QTest::newRow("confirmed, report tagged: nothing printed") << true << 1 << 0;
    }
    void printingGoesThroughTheSetUp() {
        QFETCH(bool, confirm);
        QFETCH(int, tag);
        QFETCH(int, runs);
        ShownPreview shown(2);
        TfrmTestFmt& layout = shown.layout;
        layout.QuickRep1->setTag(tag);
        QList<int> modes;
        // The layout's own handler is kept and called from the new one, so the report still runs
        // as it would without the counting.
        const platform::ReportBeforePrintEvent own = layout.QuickRep1->OnBeforePrint;
        layout.QuickRep1->OnBeforePrint =
            platform::ReportBeforePrintEvent([&modes, &layout, own](platform::Report* r, bool& print) {
                // One entry for each run, holding the output mode as the run begins; setting the
                // mode only afterwards would show here.
                modes << layout.OutputMode;
                own(r, print);
            });
        // Whatever this machine's printers do with the pages, a failure comes as a message.
        QStringList messages;
        platform::setMessageDialogResponder([&messages](const platform::MessageDialogRequest& r) {
            messages << r.text;
            return int(platform::mrOk);
        });
        bool setUpShown = false;
        // The click below does not return until the dialog closes, so the answer has to come from
        // a timer that fires in the dialog's event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            setUpShown = dialog != nullptr;
            if (dialog)
                confirm ? dialog->accept() : dialog->reject();
        });
        shown.preview->btnPrint->click();
        QVERIFY(setUpShown);
        // The mode is 1 in all three rows, so it is set whether or not anything gets printed.
        QCOMPARE(layout.OutputMode, 1);
        // A list of as many ones as there are runs: empty for 0, a single 1 for one run.
        QCOMPARE(modes, QList<int>(runs, 1));
        // A new run must not add its pages to those on show: two stay two.
        QCOMPARE(shown.preview->QRPreview->pageCount(), 2);
        // After a real run the machine's printers may have caused a message, so silence is only
        // demanded when nothing was printed.
        if (runs == 0)
            QVERIFY(messages.isEmpty());
    }

    // The layout frees its preview (it was closed) while the print set-up of the preview is up.
    void aPreviewFreedDuringItsPrintSetUpGoesAfterIt() {
        ShownPreview shown(2);
        int runs = 0;
        const platform::ReportBeforePrintEvent own = shown.layout.QuickRep1->OnBeforePrint;
        shown.layout.QuickRep1->OnBeforePrint =
            platform::ReportBeforePrintEvent([&runs, own](platform::Report* r, bool& print) {
                ++runs;
                own(r, print);
            });
        bool setUpShown = false;
        QTimer::singleShot(0, [&] {
            setUpShown = qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr;
            // The preview's own click handler is still running at this point, so deleting it on
            // the spot would pull the object away from under that code.
            shown.preview->free();
        });
        shown.preview->btnPrint->click();
        QVERIFY(setUpShown);
        QVERIFY(!QApplication::activeModalWidget());
        // The deletion may wait for the event loop, hence the retry. Afterwards the destructor of
        // shown finds a null pointer and frees nothing.
        QTRY_VERIFY(shown.preview.isNull());
        QCOMPARE(runs, 0); // the set-up ended as cancelled: nothing printed
    }

    void cancelButtonsStopTheLayoutThatOwnsTheWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("picture progress") << "frmVRConvPic";
        QTest::newRow("fax progress") << "frmVRSendOut";
    }
    void cancelButtonsStopTheLayoutThatOwnsTheWindow() {
        QFETCH(QString, window);
        LayoutInstallation install;
        TfrmTestFmt layout(nullptr, 1);
        // The windows are made with the layout as owner, which is the only link between their
        // button and the layout.
        auto make = [&window](platform::Component* owner) -> conversion::TKTForm* {
            if (window == QLatin1String("frmVRConvPic"))
                return new TfrmVRConvPic(owner);
            return new TfrmVRSendOut(owner);
        };
        auto cancel = [](conversion::TKTForm* w) {
            static_cast<platform::Button*>(w->findComponent(QStringLiteral("btnCancel")))->click();
        };
        conversion::TKTForm* owned = make(&layout);
        QCOMPARE(owned->name(), window);
        // Checked first, so that the click, and not the making of the window, is what sets the
        // flag.
        QVERIFY(!layout.Cancelled);
        cancel(owned);
        QVERIFY(layout.Cancelled);
        owned->free();
    }
};

QTEST_MAIN(tst_PreviewWindow)
#include "tst_previewwindow.moc"
