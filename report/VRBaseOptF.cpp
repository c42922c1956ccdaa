/*
 * Runs the options form shown before a report is printed, previewed or designed, and holds the
 * settings that the print code reads back from it. The constructor builds the controls and reads
 * the paths; OpenWithParams then connects the application server and loads the printer, the
 * company lines and the default style. LoadSystemOptions sets up the date fields, ApplyRights
 * enables the buttons by permission, and FormShow converts the captions once and lays out the
 * button row. State lives in the private object d, which the accessors at the end expose. The main
 * table has to be set before OpenWithParams, since it is part of the connect call.
 */
#include "report/VRBaseOptFPrivate.h"

#include "report/PrinterChoice.h"
#include "report/RecordFields.h"
#include "report/StyleFiles.h"
#include "report/VRBaseFmtF.h"

#include "conditions/SocketConnection.h"
#include "platform/automation/AutomationObject.h"
#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Label.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/Memo.h"
#include "platform/components/PageControl.h"
#include "platform/components/Panel.h"
#include "platform/components/TabSheet.h"
#include "platform/system/Printers.h"
#include "runtime/CorvaneIniC.h"
#include "runtime/DateFormats.h"

#include <QDate>

using platform::Variant;

namespace {

// A company record that cannot be read still gives the header its lines, empty.
constexpr int EmptyCompanyLines = 27;

// Indexes of the two Republic-of-China items of the date-type list.
constexpr int MinguoShortItem = 3;
// Both indexes count from zero in the list that createControls fills, so a change to the order or
// number of items there must be matched here.
constexpr int MinguoLongItem = 4;

} // namespace

TfrmVRBaseOpt::TfrmVRBaseOpt(platform::Component* owner)
    : TfrmBaseGene(owner), d(std::make_unique<Private>()) {
    MainMidas()->ServerName = QStringLiteral("VazeruvI.Class1");
    createControls();

    // This object lives only as long as the constructor, so the paths are copied into d.
    const runtime::TCorvaneIniC client;
    d->WorkPath = client.WorkPath;
    d->ClientPath = client.ClientPath;
    d->RTBuilderDataPath = report::ReadRTBuilderDataPath();
}

// Defaulted here and not in a header because destroying the unique_ptr needs the complete Private
// type.
TfrmVRBaseOpt::~TfrmVRBaseOpt() = default;

// Creates the controls with this form as owner and binds their handlers. The buttons get no
// position here; FormShow places them.
void TfrmVRBaseOpt::createControls() {
    setBounds(left(), top(), 794, 318);
    Panel1()->setAlign(platform::Align::Bottom);
    Panel1()->setHeight(34);

    // These memos are never shown by this code; they serve as fixed lists of names that other code
    // reaches through moPaperSize() and moUnits().
    auto memo = [this](const QString& name, const QStringList& lines) {
        auto* m = new platform::Memo(this);
        m->setName(name);
        m->setParentControl(tsOption1());
        m->setLines(lines);
        m->setVisible(false);
        return m;
    };
    d->moPaperSize = memo(QStringLiteral("moPaperSize"),
                          {"Default",   "Letter", "LetterSmall", "Tabloid", "Ledger", "Legal",  "Statement",
                           "Executive", "A3",     "A4",          "A4Small", "A5",     "B4",     "B5",
                           "Folio",     "Quarto", "qr10X14",     "qr11X17", "Note",   "Env9",   "Env10",
                           "Env11",     "Env12",  "Env14",       "CSheet",  "DSheet", "ESheet", "Custom"});
    d->moUnits = memo(QStringLiteral("moUnits"), {"MM", "Inches", "Pixels", "Characters", "Native"});

    auto label = [this](const QString& name, const QString& caption, int left, int top) {
        auto* l = new platform::Label(this);
        l->setName(name);
        l->setParentControl(tsOption2());
        l->setCaption(caption);
        l->setLeft(left);
        l->setTop(top);
        return l;
    };
    auto combo = [this](const QString& name, platform::ComboBoxStyle style, int left, int width) {
        auto* c = new platform::ComboBox(this);
        c->setName(name);
        c->setParentControl(tsOption2());
        c->setStyle(style);
        c->setBounds(left, 8, width, 20);
        return c;
    };
    d->lblFormStyleName = label(QStringLiteral("lblFormStyleName"), QStringLiteral("列印使用格式"), 216, 12);
    // A style name can be typed as well as picked, up to six characters, while the date type below
    // can only be picked from its list.
    d->cboFormStyleName = combo(QStringLiteral("cboFormStyleName"), platform::csDropDown, 300, 96);
    d->cboFormStyleName->setMaxLength(6);
    d->cboFormStyleName->OnKeyPress = platform::KeyPressEvent::bind(
        this, &TfrmVRBaseOpt::cboFormStyleNameKeyPress, QStringLiteral("cboFormStyleNameKeyPress"));
    d->lblDateType = label(QStringLiteral("lblDateType"), QStringLiteral("日期型態"), 410, 12);
    d->cboDateType = combo(QStringLiteral("cboDateType"), platform::csDropDownList, 470, 130);
    // The order follows the date kinds: LoadSystemOptions selects item DateKind() - 1, so kind 1
    // is the first item and kind 4 the first Republic-of-China one.
    d->cboDateType->setItems({QStringLiteral("西元年 YYYYMMDD"), QStringLiteral("西元年 MMDDYYYY"),
                              QStringLiteral("西元年 DDMMYYYY"), QStringLiteral("民國年 YYMMDD"),
                              QStringLiteral("民國年 YYYMMDD")});

    btnOk()->setCaption(QStringLiteral("列印"));
    btnOk()->OnClick =
        platform::NotifyEvent::bind(this, &TfrmVRBaseOpt::btnOkClick, QStringLiteral("btnOkClick"));
    // Shared set-up for the buttons of the bottom panel; the handler's name is passed along with
    // the method because the event binding takes both.
    auto button = [this](const QString& name, const QString& caption,
                         void (TfrmVRBaseOpt::*click)(platform::Component*), const QString& handler) {
        auto* b = new platform::Button(this);
        b->setName(name);
        b->setParentControl(Panel1());
        b->setCaption(caption);
        b->setShowHint(true);
        b->OnClick = platform::NotifyEvent::bind(this, click, handler);
        return b;
    };
    d->btnPreview = button(QStringLiteral("btnPreview"), QStringLiteral("預覽"),
                           &TfrmVRBaseOpt::btnPreviewClick, QStringLiteral("btnPreviewClick"));
    d->btnDesign = button(QStringLiteral("btnDesign"), QStringLiteral("設計憑證"),
                          &TfrmVRBaseOpt::btnDesignClick, QStringLiteral("btnDesignClick"));
    d->btnPrintSetup = button(QStringLiteral("btnPrintSetup"), QStringLiteral("設定印表機"),
                              &TfrmVRBaseOpt::btnPrintSetupClick, QStringLiteral("btnPrintSetupClick"));
    d->btnPaperSize = button(QStringLiteral("btnPaperSize"), QStringLiteral("紙張格式"),
                             &TfrmVRBaseOpt::btnPaperSizeClick, QStringLiteral("btnPaperSizeClick"));
    d->btnPreviewHAND = button(QStringLiteral("btnPreviewHAND"), QStringLiteral("預覽子單頭"),
                               &TfrmVRBaseOpt::btnPreviewHANDClick, QStringLiteral("btnPreviewHANDClick"));
    // Stays hidden until FormShow finds that there are sub-layouts to preview.
    d->btnPreviewHAND->setVisible(false);

    OnShow = platform::NotifyEvent::bind(this, &TfrmVRBaseOpt::FormShow, QStringLiteral("FormShow"));
    OnDestroy = platform::NotifyEvent::bind(this, &TfrmVRBaseOpt::FormDestroy, QStringLiteral("FormDestroy"));
}

bool TfrmVRBaseOpt::OpenWithParams(const Variant& params) {
    // A second start is refused by the condition form and must not connect or add lines again.
    if (!CompanyID().isEmpty())
        return false;
    // The base result is only kept for the return value; the steps below run whether it is true or
    // false.
    const bool opened = TfrmBaseGene::OpenWithParams(params);
    // Without an application server the connection is skipped, and SQLType and PowerData keep the
    // values they had.
    if (!platform::IsNullValue(AppServer())) {
        // Connect goes first, ahead of the questions to the server. Its single argument is an
        // array whose order counts: program, user, company, database, main table.
        platform::invoke(
            AppServer(), QStringLiteral("Connect"),
            {Variant(QList<Variant>{ProgramID(), UserID(), CompanyID(), DBName(), d->MainTable})});
        ParsePowerData(platform::invoke(AppServer(), QStringLiteral("PowerData")));
        // Only the low eight bits are kept, so a reply of 257 would be stored as 1.
        d->SQLType = quint8(platform::invoke(AppServer(), QStringLiteral("SQLType")).toInteger());
        // The reply is kept as received for PowerData(), besides having been parsed above.
        d->PowerData = platform::invoke(AppServer(), QStringLiteral("PowerData"));
    }
    choosePrinter();
    loadCompanyLines();
    LoadDefaultStyle();
    return opened;
}

// Gives a record in display form exactly once. Before FormShow sets Converted the conversion has
// to happen here; afterwards a second one would be applied to text already converted.
Variant TfrmVRBaseOpt::DisplayedRecord(const Variant& record) {
    // Once the form is converted, CheckData already gave the record for display.
    return Converted ? record.deref() : KtConverter->FromDatabase(record.deref());
}

// Looks up the printer assigned to this program, by name, among the installed ones. If there is no
// record, or no installed printer has that name, PrinterIndex stays as it was.
void TfrmVRBaseOpt::choosePrinter() {
    Variant record;
    if (!CheckData(QStringLiteral("ADMMB"), QStringLiteral("02"), false, record,
                   Variant(QList<Variant>{ProgramID()})))
        return;
    const QString wanted = report::RecordText(record, 1);
    const int index = report::PrinterIndexByName(platform::printerNames(), wanted);
    if (index >= 0)
        d->PrinterIndex = index;
}

// Fills the lines by appending, so a second call would double them; the check at the start of
// OpenWithParams prevents that.
void TfrmVRBaseOpt::loadCompanyLines() {
    Variant record;
    if (CheckData(QStringLiteral("CMSML"), QStringLiteral("01"), false, record,
                  Variant(QList<Variant>{CompanyID()}))) {
        const Variant r = DisplayedRecord(record);
        // A one-dimensional array gives a line per element, whatever its lower bound: bounds 0 to
        // 26 make 27 lines. Any other value becomes a single line.
        if (r.isArray() && r.dimensions() == 1) {
            for (int i = r.lowBound(); i <= r.highBound(); ++i)
                d->CompanyLines << platform::ScalarText(r.at(i));
        } else {
            d->CompanyLines << platform::ScalarText(r);
        }
        return;
    }
    for (int i = 0; i < EmptyCompanyLines; ++i)
        d->CompanyLines << QString();
}

// Field 12 of the program's record is the style name, and field 13 tells whether the user may
// change it. Without a record the box is empty but enabled, so that a style can still be entered.
void TfrmVRBaseOpt::LoadDefaultStyle() {
    Variant record;
    if (!CheckData(QStringLiteral("CMSMT"), QStringLiteral("01"), false, record,
                   Variant(QList<Variant>{ProgramID()}))) {
        d->cboFormStyleName->setText(QString());
        d->cboFormStyleName->setEnabled(true);
        return;
    }
    const Variant r = DisplayedRecord(record);
    d->cboFormStyleName->setText(report::RecordText(r, 12));
    d->cboFormStyleName->setEnabled(report::RecordFlag(r, 13));
}

namespace {

// A date as the date edit of the kind shows it: a year of more digits than the mask has keeps its
// last ones (the Republic-of-China year 116 as "16" under a two-digit mask).
QString dateForMask(int kind, const QString& separator, const QDate& date) {
    const QString full = runtime::FormatDateByOrder(kind, separator, runtime::DateToDayNumber(date));
    // The other kinds are returned as formatted; only this one may carry a year too long for its
    // mask.
    if (kind != runtime::dt_YYMMDD)
        return full;
    // Worked through: 2027 gives 116, three digits, so one leading character is dropped; 2010
    // gives 99, two digits, and nothing is cut. This relies on the year standing first in the
    // text.
    const QString year = QString::number(date.year() - 1911);
    return full.mid(year.size() > 2 ? year.size() - 2 : 0);
}

} // namespace

// The base class loads first, because the date kind and separator used below are read after it.
void TfrmVRBaseOpt::LoadSystemOptions() {
    TfrmBaseGene::LoadSystemOptions();
    AddServiceFlags(1 | 2 | 4);
    d->cboDateType->setItemIndex(DateKind() - 1);
    DateCheck(edPrintDate(), true);
    edPrintDate()->setText(dateForMask(DateKind(), DateSeparator(), QDate::currentDate()));
    if (GetSysInfoValue(QStringLiteral("Sys026")) == QLatin1String("2")) {
        // Read before the list is replaced, so the choice can be restored: kind 2 is item 1 and
        // remains item 1, while kind 4 is item 3 and falls back to item 0.
        const int chosen = d->cboDateType->itemIndex();
        QStringList items = d->cboDateType->items();
        // Once the two items are gone only three are left, so a repeated call removes nothing
        // more.
        if (items.size() > MinguoLongItem) {
            // The higher index goes first; removing item 3 first would move the long form down to
            // 3 and leave index 4 past the end.
            items.removeAt(MinguoLongItem);
            items.removeAt(MinguoShortItem);
            d->cboDateType->setItems(items);
            // A Republic-of-China kind of the system information has no item left: the first stands in.
            d->cboDateType->setItemIndex(chosen < MinguoShortItem ? chosen : 0);
        }
    }
}

// Permissions are read by position, counted from zero: the second character allows design, the
// sixth both printing and preview. With "NYNNNN" only design is enabled. A string that is too
// short yields empty text there, which disables the button.
void TfrmVRBaseOpt::ApplyRights() {
    const QString& p = Permissions();
    d->btnDesign->setEnabled(p.mid(1, 1) == QLatin1String("Y"));
    const bool output = p.mid(5, 1) == QLatin1String("Y");
    btnOk()->setEnabled(output);
    d->btnPreview->setEnabled(output);
}

// May run more than once, so the text conversion is guarded by Converted while captions, positions
// and visibility are set again at each showing.
void TfrmVRBaseOpt::FormShow(platform::Component*) {
    setCaption(ProgramCaption() + QLatin1Char('[') + CaptionSuffix() + QLatin1Char(']'));
    pgOption()->setActivePage(pgOption()->pageForTab(0));
    pgOptionChange(pgOption());
    // Style names are file names: they stay as typed.
    if (!Converted) {
        // Setting Converted afterwards also changes DisplayedRecord, which from then on returns
        // records without converting them.
        KtConverter->ConvertFormExcept(this, Variant(QList<Variant>{QStringLiteral("cboFormStyleName")}));
        Converted = true;
    }
    if (!UserDefEnabled()) {
        USERBTN01()->setVisible(false);
        USERBTN02()->setVisible(false);
    }

    // The buttons form one row in the bottom panel, 26 high in a panel of 34. The left edges are
    // fixed numbers, so widening one means moving those to its right.
    btnOk()->setBounds(12, 5, 69, 26);
    d->btnPreview->setBounds(82, 5, 99, 26);
    d->btnDesign->setBounds(181, 5, 98, 26);
    d->btnPrintSetup->setBounds(280, 5, 111, 26);
    d->btnPaperSize->setBounds(391, 5, 95, 26);
    btnCancel()->setBounds(486, 5, 85, 26);
    USERBTN01()->setBounds(571, 5, 72, 26);
    USERBTN02()->setBounds(571, 5, 72, 26);
    d->btnPreviewHAND->setBounds(644, 5, 114, 26);
    // Decided at each showing, so sub-layouts have to be registered before the form is shown to
    // make this button appear.
    d->btnPreviewHAND->setVisible(!d->SubLayouts.isEmpty());
}

// Bound to OnDestroy in createControls; it lets go of what this form holds and then calls the base
// handler itself, last.
void TfrmVRBaseOpt::FormDestroy(platform::Component* sender) {
    // The design window goes with the form; its designer is switched off first, and the end of
    // design it reports finds nothing left to close.
    if (TfrmVRBaseFmt* layout = d->DesignLayout) {
        d->DesignLayout = nullptr;
        layout->SetDesignMode(false);
    }
    // The mark editor may never have been opened, hence the test.
    if (d->MarkEditor)
        d->MarkEditor->free();
    d->CompanyLines.clear();
    FormDestroyHandler(sender);
}

// Returns a reference into d, not a copy: it follows later changes, and FormDestroy empties the
// list.
const QStringList& TfrmVRBaseOpt::CompanyLines() const {
    return d->CompanyLines;
}

// Replaces the whole list, including the lines loaded when the form was opened.
void TfrmVRBaseOpt::SetCompanyLines(const QStringList& lines) {
    d->CompanyLines = lines;
}

int TfrmVRBaseOpt::PrinterIndex() const {
    return d->PrinterIndex;
}

// Stored without a range check. A value set before OpenWithParams is overwritten if the program's
// assigned printer is found.
void TfrmVRBaseOpt::SetPrinterIndex(int index) {
    d->PrinterIndex = index;
}

const QString& TfrmVRBaseOpt::RTBuilderDataPath() const {
    return d->RTBuilderDataPath;
}

const QString& TfrmVRBaseOpt::WorkPath() const {
    return d->WorkPath;
}

// Only stores the name; the server learns it in the Connect call, so setting it after
// OpenWithParams does not reach the server.
void TfrmVRBaseOpt::SetMainTable(const QString& table) {
    d->MainTable = table;
}

const QString& TfrmVRBaseOpt::MainTable() const {
    return d->MainTable;
}

int TfrmVRBaseOpt::SQLType() const {
    return d->SQLType;
}

// The server's unparsed reply, as stored by OpenWithParams.
const Variant& TfrmVRBaseOpt::PowerData() const {
    return d->PowerData;
}

// This and the accessors below return controls that were created with the form as owner, so
// callers use the pointers but must not delete them.
platform::Memo* TfrmVRBaseOpt::moPaperSize() const {
    return d->moPaperSize;
}
platform::Memo* TfrmVRBaseOpt::moUnits() const {
    return d->moUnits;
}
platform::Label* TfrmVRBaseOpt::lblFormStyleName() const {
    return d->lblFormStyleName;
}
platform::ComboBox* TfrmVRBaseOpt::cboFormStyleName() const {
    return d->cboFormStyleName;
}
platform::Label* TfrmVRBaseOpt::lblDateType() const {
    return d->lblDateType;
}
platform::ComboBox* TfrmVRBaseOpt::cboDateType() const {
    return d->cboDateType;
}
platform::Button* TfrmVRBaseOpt::btnPreview() const {
    return d->btnPreview;
}
platform::Button* TfrmVRBaseOpt::btnDesign() const {
    return d->btnDesign;
}
platform::Button* TfrmVRBaseOpt::btnPrintSetup() const {
    return d->btnPrintSetup;
}
platform::Button* TfrmVRBaseOpt::btnPaperSize() const {
    return d->btnPaperSize;
}
platform::Button* TfrmVRBaseOpt::btnPreviewHAND() const {
    return d->btnPreviewHAND;
}
