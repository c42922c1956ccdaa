/*
 * Builds the voucher preview window in code and lets the user page, zoom, print, mail and fax the
 * report it shows. The constructor makes the controls first and then calls FormCreate, which
 * already uses them. Page moves go through showPage, which clamps the number, and UpdatePageState,
 * which brings the status bar, page box and buttons into line with QRPreview. Printing, mailing
 * and faxing are handed to the layout form when that form owns the window. Size and window state
 * outlive the window in a static that the next preview reads.
 */
#include "report/VRPreviewF.h"

#include "report/PreviewImages.h"
#include "report/VRBaseFmtF.h"

#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Label.h"
#include "platform/components/Memo.h"
#include "platform/components/MenuItem.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/StatusBar.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrintOut.h"
#include "platform/report/ReportPrinter.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

constexpr int ToolButtonWidth = 25;
constexpr int SeparatorWidth = 8;
constexpr int DefaultZoom = 100;

// A whole number typed into a box, or nothing.
std::optional<int> typedNumber(const QString& text) {
    // toInt clears ok for empty text, other characters and numbers too large for an int: " 75 "
    // gives 75, "75%" gives nothing. Callers choose their own fallback.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Where the last preview of this run stood, so the next one opens as the user left it.
struct KeptPlace {
    QRect normal; // empty: no preview closed yet
    // Starts true, so the first preview of a run opens maximized.
    bool maximized = true;
};
// One place shared by all previews of the process, made on the first call. FormDestroy writes it
// and FormCreate reads it.
KeptPlace& keptPlace() {
    static KeptPlace place;
    return place;
}

} // namespace

// The order matters: FormCreate sets the zoom, the page box and the paper text, so the lists, tool
// bar, status bar and QRPreview must all exist before it is called at the end.
TfrmVRPreview::TfrmVRPreview(platform::Component* owner) : conversion::TKTForm(owner) {
    setName(QStringLiteral("frmVRPreview"));
    setCaption(QStringLiteral("憑證預覽"));
    setBounds(left(), top(), 551, 459);
    platform::Font font(QStringLiteral("新細明體"), 12, platform::CHINESEBIG5_CHARSET);
    font.setHeight(-16);
    setFont(font);
    setShowHint(true);

    createHiddenLists();
    createToolBar();
    createStatusBar();

    QRPreview = new TQRPreview(this);
    QRPreview->setName(QStringLiteral("QRPreview"));
    QRPreview->setParentControl(this);
    QRPreview->setAlign(platform::Align::Client);
    // With this window as context object, Qt drops the connection when the window is destroyed, so
    // the lambda is not called on a dead one.
    QObject::connect(QRPreview->view(), &platform::ReportPreview::pageAvailable, this,
                     [this](int page) { QRPreviewPageAvailable(page); });

    OnShow = platform::NotifyEvent::bind(this, &TfrmVRPreview::FormShow, QStringLiteral("FormShow"));
    OnClose = platform::CloseEvent::bind(this, &TfrmVRPreview::FormClose, QStringLiteral("FormClose"));
    OnDestroy = platform::NotifyEvent::bind(this, &TfrmVRPreview::FormDestroy, QStringLiteral("FormDestroy"));
    FormCreate(this);
}

void TfrmVRPreview::createHiddenLists() {
    // These memos are never seen; they serve as lookup tables, read by line number in
    // ShowPaperInfo.
    auto hidden = [this](const char* name, const QStringList& lines) {
        auto* memo = new platform::Memo(this);
        memo->setName(QString::fromLatin1(name));
        memo->setParentControl(this);
        memo->setVisible(false);
        memo->setLines(lines);
        return memo;
    };
    // Line n names paper size n and unit n of the report.
    moPaperSize = hidden("moPaperSize",
                         {"Default",   "Letter", "LetterSmall", "Tabloid", "Ledger", "Legal",  "Statement",
                          "Executive", "A3",     "A4",          "A4Small", "A5",     "B4",     "B5",
                          "Folio",     "Quarto", "qr10X14",     "qr11X17", "Note",   "Env9",   "Env10",
                          "Env11",     "Env12",  "Env14",       "CSheet",  "DSheet", "ESheet", "Custom"});
    // ShowPaperInfo indexes this list with unitsValue(), so inserting or reordering lines changes
    // the unit shown.
    moUnits = hidden("moUnits", {"MM", "Inches", "Pixels", "Characters", "Native"});
}

void TfrmVRPreview::createToolBar() {
    ToolBar1 = new platform::Panel(this);
    ToolBar1->setName(QStringLiteral("ToolBar1"));
    ToolBar1->setParentControl(this);
    ToolBar1->setAlign(platform::Align::Top);
    ToolBar1->setBevelOuter(platform::bvNone);
    ToolBar1->setBorderWidth(2);
    ToolBar1->setHeight(31);

    // The left edge of the next control. Each place() moves it on, so the order of the calls below
    // is the order on the bar from left to right.
    int x = 2;
    auto place = [&x](platform::Control* c, int width, int height = 25) {
        // Centres lower controls in the 25-pixel row: a label of height 18 gets top 2 + 7 / 2 = 5,
        // a box of height 24 gets 2 + 1 / 2 = 2.
        c->setBounds(x, 2 + (25 - height) / 2, width, height);
        x += width;
    };
    // The handler comes twice, as a member pointer and as its name in text; both go to bind and
    // have to be kept in step.
    auto button = [this, &place](const char* name, const QString& hint, int image,
                                 void (TfrmVRPreview::*click)(platform::Component*), const char* handler) {
        auto* b = new platform::SpeedButton(this);
        b->setName(QString::fromLatin1(name));
        b->setParentControl(ToolBar1);
        b->setHint(hint);
        b->setFlat(true);
        b->setGlyph(report::PreviewImage(image));
        b->OnClick = platform::NotifyEvent::bind(this, click, QString::fromLatin1(handler));
        place(b, ToolButtonWidth);
        return b;
    };
    auto separator = [this, &place](const char* name) {
        auto* s = new platform::Panel(this);
        s->setName(QString::fromLatin1(name));
        s->setParentControl(ToolBar1);
        s->setCaption(QString());
        s->setBevelOuter(platform::bvNone);
        place(s, SeparatorWidth);
        return s;
    };
    auto label = [this, &place](const char* name, const QString& caption, int width) {
        auto* l = new platform::Label(this);
        l->setName(QString::fromLatin1(name));
        l->setParentControl(ToolBar1);
        l->setCaption(caption);
        l->setAlignment(platform::taCenter);
        // Keeps the width given to place(); a label that sized itself to its caption would no
        // longer match the running x.
        l->setAutoSize(false);
        place(l, width, 18);
        return l;
    };

    btnZoomToPage = button("btnZoomToPage", QStringLiteral("顯示整頁"), 0, &TfrmVRPreview::btnZoomToPageClick,
                           "btnZoomToPageClick");
    btnZoomToWidth = button("btnZoomToWidth", QStringLiteral("顯示頁寬"), 1,
                            &TfrmVRPreview::btnZoomToWidthClick, "btnZoomToWidthClick");
    for (platform::SpeedButton* b : {btnZoomToPage, btnZoomToWidth}) {
        b->setGroupIndex(1);
        b->setAllowAllUp(true);
    }
    lblScale = label("lblScale", QStringLiteral("縮放比率(%)"), 92);
    cboZoom = new platform::ComboBox(this);
    cboZoom->setName(QStringLiteral("cboZoom"));
    cboZoom->setParentControl(ToolBar1);
    // Keep these from highest to lowest: cboZoomExit takes the first and last items as the limits
    // for a typed zoom.
    cboZoom->setItems({"200", "150", "100", "75", "50", "20"});
    cboZoom->OnClick =
        platform::NotifyEvent::bind(this, &TfrmVRPreview::cboZoomClick, QStringLiteral("cboZoomClick"));
    cboZoom->OnExit =
        platform::NotifyEvent::bind(this, &TfrmVRPreview::cboZoomExit, QStringLiteral("cboZoomExit"));
    cboZoom->OnKeyPress = platform::KeyPressEvent::bind(this, &TfrmVRPreview::cboZoomKeyPress,
                                                        QStringLiteral("cboZoomKeyPress"));
    place(cboZoom, 60, 24);
    // A zoom is typed whole: "5" means 5 (and so 20), not the item "50" it begins.
    cboZoom->comboBox()->setCompleter(nullptr);
    ToolButton1 = separator("ToolButton1");
    btnPrint = button("btnPrint", QStringLiteral("列印"), 3, &TfrmVRPreview::btnPrintClick, "btnPrintClick");
    ToolButton2 = separator("ToolButton2");
    btnFirstPage = button("btnFirstPage", QStringLiteral("第一頁"), 4, &TfrmVRPreview::btnFirstPageClick,
                          "btnFirstPageClick");
    btnPreviousPage = button("btnPreviousPage", QStringLiteral("上一頁"), 5,
                             &TfrmVRPreview::btnPreviousPageClick, "btnPreviousPageClick");
    lblPageNo = label("lblPageNo", QStringLiteral("頁次"), 36);
    edtPageNo = new platform::Edit(this);
    edtPageNo->setName(QStringLiteral("edtPageNo"));
    edtPageNo->setParentControl(ToolBar1);
    edtPageNo->OnExit =
        platform::NotifyEvent::bind(this, &TfrmVRPreview::edtPageNoExit, QStringLiteral("edtPageNoExit"));
    edtPageNo->OnKeyPress = platform::KeyPressEvent::bind(this, &TfrmVRPreview::edtPageNoKeyPress,
                                                          QStringLiteral("edtPageNoKeyPress"));
    place(edtPageNo, 44, 24);
    btnNextPage = button("btnNextPage", QStringLiteral("下一頁"), 6, &TfrmVRPreview::btnNextPageClick,
                         "btnNextPageClick");
    btnLastPage = button("btnLastPage", QStringLiteral("最後一頁"), 7, &TfrmVRPreview::btnLastPageClick,
                         "btnLastPageClick");
    ToolButton3 = separator("ToolButton3");
    btnExit = button("btnExit", QStringLiteral("離開"), 11, &TfrmVRPreview::btnExitClick, "btnExitClick");
    btnEmail = button("btnEmail", QStringLiteral("Email"), 9, &TfrmVRPreview::btnEmailClick, "btnEmailClick");
    btnFax = button("btnFax", QStringLiteral("Fax"), 10, &TfrmVRPreview::btnFaxClick, "btnFaxClick");
    // Widened for the menu arrow after x has moved on by only 25, so a control placed after this
    // one would overlap it by 12 pixels.
    btnFax->setWidth(ToolButtonWidth + 12);

    // The fax button sends to the first server; its arrow drops the menu of all of them.
    PopupMenuSendFax = new platform::PopupMenu(this);
    PopupMenuSendFax->setName(QStringLiteral("PopupMenuSendFax"));
    // Only a QToolButton can carry the drop-down; with another widget the button still works but
    // has no menu. MenuButtonPopup keeps the click on the button apart from the arrow.
    if (auto* tool = qobject_cast<QToolButton*>(btnFax->widget())) {
        tool->setMenu(PopupMenuSendFax->menu());
        tool->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TfrmVRPreview::createStatusBar() {
    StatusBar = new platform::StatusBar(this);
    StatusBar->setName(QStringLiteral("StatusBar"));
    StatusBar->setParentControl(this);
    StatusBar->setAlign(platform::Align::Bottom);
    // Panels are addressed by index later: 0 is the page position in UpdatePageState, 1 the paper
    // text in ShowPaperInfo. Add new ones after these two.
    platform::StatusPanel* position = StatusBar->panels()->add();
    position->setAlignment(platform::taRightJustify);
    position->setWidth(80);
    platform::StatusPanel* paper = StatusBar->panels()->add();
    paper->setWidth(50);
    paper->setText(QStringLiteral(" 紙張格式 : "));
}

void TfrmVRPreview::FormCreate(platform::Component*) {
    SetZoom(DefaultZoom);
    // Without pages this just writes "0" into the page box; with pages, 0 is clamped to page 1.
    GoToPage(0);
    // Large enough to read a page even where the window system does not maximize it: most of the
    // screen, or the size the last preview was left at.
    const KeptPlace& kept = keptPlace();
    QRect normal = kept.normal;
    if (normal.isEmpty()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // A free area of 1920 x 1040 gives a window of 1728 x 936, then centred in that area.
            normal = QRect(QPoint(), area.size() * 0.9);
            normal.moveCenter(area.center());
        }
    }
    // Set before maximizing, so that the window has a normal size to go back to when the user
    // restores it.
    if (!normal.isEmpty())
        widget()->setGeometry(normal);
    if (kept.maximized)
        setWindowState(platform::WindowState::Maximized);
    ShowPaperInfo();
}

void TfrmVRPreview::FormShow(platform::Component*) {
    // The layout hands over its report after the window was made.
    ShowPaperInfo();
}

// The box is rewritten even when the zoom stays the same: at zoom 20 a typed "5" arrives here as
// 20, and the box must show 20 again. The view scrolls back to the top left only on a real change.
void TfrmVRPreview::SetZoom(int zoom) {
    selectZoomItem(zoom);
    if (zoom != QRPreview->zoom()) {
        QRPreview->scrollToTopLeft();
        QRPreview->setZoom(zoom);
    }
}

void TfrmVRPreview::selectZoomItem(int zoom) {
    // Gives a negative index for a zoom outside the list, such as 85, which leaves no item
    // selected.
    const int item = cboZoom->indexOf(QString::number(zoom));
    cboZoom->setItemIndex(item);
    // A zoom no item has still shows in the box.
    if (item < 0)
        cboZoom->setText(QString::number(zoom));
}

// Entry for page numbers that may come before there is anything to show. The printer is tested
// before the page count is asked for.
void TfrmVRPreview::GoToPage(int page) {
    const int pages = QRPreview->printer() ? QRPreview->pageCount() : 0;
    if (pages < 1) {
        edtPageNo->setText(QStringLiteral("0"));
        return;
    }
    showPage(page);
}

void TfrmVRPreview::showPage(int page) {
    // Callers may pass a number one step outside the range: previous on page 1 passes 0 and stays
    // on 1. The inner max keeps the upper bound at 1 with no pages, because std::clamp is
    // undefined when the upper bound is below the lower.
    QRPreview->setPageNumber(std::clamp(page, 1, std::max(1, QRPreview->pageCount())));
    UpdatePageState();
}

// Runs after each page move and again whenever a page becomes available, so the total and the Next
// and Last buttons follow a report that is still growing.
void TfrmVRPreview::UpdatePageState() {
    QRPreview->scrollToTopLeft();
    const int pages = QRPreview->pageCount();
    platform::StatusPanel* position = StatusBar->panels()->at(0);
    if (pages < 1) {
        for (platform::SpeedButton* b : {btnFirstPage, btnPreviousPage, btnNextPage, btnLastPage})
            b->setEnabled(false);
        position->setText(QString());
        return;
    }
    const int page = QRPreview->pageNumber();
    position->setText(QString::number(page) + QStringLiteral(" / ") + QString::number(pages));
    edtPageNo->setText(QString::number(page));
    selectZoomItem(QRPreview->zoom());
    // On page 1 of 3 the first two buttons are off and the last two on; on a single page all four
    // are off.
    btnFirstPage->setEnabled(page > 1);
    btnPreviousPage->setEnabled(page > 1);
    btnNextPage->setEnabled(page < pages);
    btnLastPage->setEnabled(page < pages);
}

void TfrmVRPreview::ShowPaperInfo() {
    // The text is appended to the panel's caption, so it may be added just once. The flag is set
    // only when there is a Report, which lets FormShow try again after a call from FormCreate that
    // came too early.
    if (!Report || m_paperShown)
        return;
    m_paperShown = true;
    const platform::ReportPage& page = Report->page();
    // QStringList::value answers an empty string for an index outside the list, so an unlisted
    // paper size or unit leaves a gap instead of failing.
    const QString paper = moPaperSize->lines().value(Report->paperSizeValue());
    const QString units = moUnits->lines().value(Report->unitsValue());
    platform::StatusPanel* panel = StatusBar->panels()->at(1);
    panel->setText(panel->text() + paper + QStringLiteral(" ( ") +
                   QString::number(page.valueInUnits(platform::PageValue::Length)) + QStringLiteral(" x ") +
                   QString::number(page.valueInUnits(platform::PageValue::Width)) + QStringLiteral(" / ") +
                   units + QStringLiteral(" ) "));
}

void TfrmVRPreview::DetachPrinter() {
    QRPreview->setPrinter(nullptr);
}

void TfrmVRPreview::btnZoomToPageClick(platform::Component*) {
    // Events still queued, such as a resize of the window, are handled before the fit is measured.
    QCoreApplication::processEvents();
    QRPreview->zoomToFit();
    // The view has already set its zoom, so only the box needs to follow; a fitted zoom that is no
    // item is written there as a number.
    selectZoomItem(QRPreview->zoom());
}

void TfrmVRPreview::btnZoomToWidthClick(platform::Component*) {
    QCoreApplication::processEvents();
    QRPreview->zoomToWidth();
    selectZoomItem(QRPreview->zoom());
}

void TfrmVRPreview::btnFirstPageClick(platform::Component*) {
    showPage(1);
}

void TfrmVRPreview::btnPreviousPageClick(platform::Component*) {
    showPage(QRPreview->pageNumber() - 1);
}

void TfrmVRPreview::btnNextPageClick(platform::Component*) {
    showPage(QRPreview->pageNumber() + 1);
}

void TfrmVRPreview::btnLastPageClick(platform::Component*) {
    showPage(QRPreview->pageCount());
}

// The page number passed in is not needed, since UpdatePageState reads the current count itself.
void TfrmVRPreview::QRPreviewPageAvailable(int) {
    UpdatePageState();
}

void TfrmVRPreview::cboZoomClick(platform::Component*) {
    // The text is used without the limits of cboZoomExit; text that is no number falls back to
    // 100.
    SetZoom(typedNumber(cboZoom->text()).value_or(DefaultZoom));
}

void TfrmVRPreview::cboZoomExit(platform::Component*) {
    // The box's last and first items bound what may be typed.
    const QStringList items = cboZoom->items();
    const int lowest = items.last().toInt();
    const int highest = items.first().toInt();
    const std::optional<int> typed = typedNumber(cboZoom->text());
    // With the present items "5" becomes 20, "500" becomes 200, "85" stays 85, and text that is no
    // number becomes 100.
    SetZoom(typed ? std::clamp(*typed, lowest, highest) : DefaultZoom);
}

void TfrmVRPreview::cboZoomKeyPress(platform::Component* sender, QChar& key) {
    if (key != QLatin1Char('\r'))
        return;
    // Clearing the key marks Enter as used up. The value is not applied here: moving the focus on
    // makes the box lose it, and its OnExit handler does the work.
    key = QChar();
    selectNext(static_cast<platform::Control*>(sender), true, true);
}

void TfrmVRPreview::edtPageNoExit(platform::Component*) {
    // Text that is no number keeps the current page and puts its number back in the box. In a
    // report of 5 pages "0" goes to page 1 and "99" to page 5.
    GoToPage(typedNumber(edtPageNo->text()).value_or(QRPreview->pageNumber()));
}

void TfrmVRPreview::edtPageNoKeyPress(platform::Component* sender, QChar& key) {
    // Can be shared because that handler works on the sender alone and never touches cboZoom.
    cboZoomKeyPress(sender, key);
}

void TfrmVRPreview::btnPrintClick(platform::Component*) {
    if (!Report)
        return;
    // Null when the window's owner is not a layout form; the report is then printed directly at
    // the end of this method.
    auto* layout = dynamic_cast<TfrmVRBaseFmt*>(owner());
    if (layout)
        layout->OutputMode = 1;
    bringToFront();
    // A set-up the user cancelled prints nothing.
    if (!platform::ReportPrintOut::printSetup(*Report, widget()) || Report->tag() != 0)
        return;
    if (layout) {
        // Printed as a new run of the layout, so the vouchers count as printed; the preview goes on
        // showing its pages.
        layout->PrintReport(true);
        return;
    }
    // Reached only without a layout. There is no new run here: the report goes straight to the
    // system printer, and a failure is shown with the error text it returned.
    QString error;
    if (!platform::ReportPrintOut::printToSystem(*Report, &error))
        MessageDialog(error, platform::mtError, platform::mbOK);
}

void TfrmVRPreview::btnEmailClick(platform::Component*) {
    // Does nothing when no layout owns the window. The first argument tells the two ways of
    // sending apart: 1 here, 2 in sendByFax.
    if (auto* layout = dynamic_cast<TfrmVRBaseFmt*>(owner()))
        layout->SendReport(1, 1, QString());
}

void TfrmVRPreview::btnFaxClick(platform::Component*) {
    // Without a server item the fax application's own default server is used.
    platform::MenuItem* first = PopupMenuSendFax->item(0);
    sendByFax(first ? first->caption() : QString());
}

// The item's caption is itself the server name passed on, so changing a caption changes which
// server is asked for.
void TfrmVRPreview::FaxServerItemClick(platform::Component* sender) {
    if (auto* item = qobject_cast<platform::MenuItem*>(sender))
        sendByFax(item->caption());
}

// Both the fax button and the menu items end here; an empty caption means that no server was
// chosen.
void TfrmVRPreview::sendByFax(const QString& serverCaption) {
    if (auto* layout = dynamic_cast<TfrmVRBaseFmt*>(owner()))
        layout->SendReport(2, 1, serverCaption);
}

void TfrmVRPreview::btnExitClick(platform::Component*) {
    close();
}

void TfrmVRPreview::FormClose(platform::Component*, platform::CloseAction& action) {
    // Closing destroys the window rather than hiding it, so FormDestroy runs and the next preview
    // starts from a new form.
    action = platform::CloseAction::Free;
}

// Needs the widget and QRPreview alive: it reads the window's state and geometry before letting go
// of the printer.
void TfrmVRPreview::FormDestroy(platform::Component*) {
    KeptPlace& kept = keptPlace();
    kept.maximized = windowState() == platform::WindowState::Maximized;
    // While maximized, geometry() is the size of the full screen; normalGeometry() is the size to
    // restore, which is what the next preview needs.
    const QRect normal = kept.maximized ? widget()->normalGeometry() : widget()->geometry();
    // An empty rectangle would wipe out the place kept from an earlier preview, so that one stays.
    if (!normal.isEmpty())
        kept.normal = normal;
    DetachPrinter();
}

const platform::PropertyTable& TfrmVRPreview::staticProperties() {
    // Built on the first call and then shared. It adds no properties of its own and points to the
    // table of the base form for the inherited ones.
    static const platform::PropertyTable table(QStringLiteral("TfrmVRPreview"),
                                               &conversion::TKTForm::staticProperties());
    return table;
}
