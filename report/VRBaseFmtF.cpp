/*
 * Builds the parts report layouts have in common and supplies the services derived layouts call
 * while a report is generated. The constructor creates the datasets, report, menu and designer;
 * InitData, called afterwards, connects the datasets to the server and hooks the text conversion.
 * In a run, QuickRep1BeforePrint resets the send list, page counter and converted texts, which
 * AddSendPage, QuickRep1StartPage and ConvertPrintedText then fill. Server calls and option-form
 * values are reached through m_owner.
 */
#include "report/VRBaseFmtF.h"

#include "report/ExportSettings.h"
#include "report/SendAlert.h"
#include "report/SendList.h"
#include "report/VRPreviewF.h"
#include "runtime/CorvaneIniC.h"

#include "platform/automation/AutomationObject.h"
#include "platform/components/MenuItem.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PopupMenu.h"
#include "platform/designer/RuntimeDesigner.h"
#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDBText.h"

namespace {
// The daily alert log of queries the server refused or could not answer.
const QString QueryLog = QStringLiteral("Query");
} // namespace

TfrmVRBaseFmt::TfrmVRBaseFmt(platform::Component* owner) : conversion::TKTForm(owner), m_owner(owner) {
    setName(QStringLiteral("frmVRBaseFmt"));
    setCaption(QStringLiteral("frmVRBaseFmt"));
    setBounds(left(), top(), 811, 576);
    // The order matters: connectDesigner hands QuickRep1 and PopupMenu1 to the designer, so the
    // two steps before it must have created them.
    createComponents();
    createMenu();
    connectDesigner();
    OnClose = platform::CloseEvent::bind(this, &TfrmVRBaseFmt::FormClose, QStringLiteral("FormClose"));

    // Without an owner both conversion codes stay 0, so InitData hooks no text conversion and
    // style files are named without "CHS_".
    if (m_owner.present()) {
        SetConverterService(m_owner.converterService());
        ConvertOnce();
        m_uiConversion = KtConverter->UIConversion;
        m_dbConversion = KtConverter->DBConversion;
    }
    ClientDataSet1->close();
    m_clientPath = runtime::TCorvaneIniC().ClientPath;
    ExportMemoryBudget = report::ReadExportMemoryBudget();
}

TfrmVRBaseFmt::~TfrmVRBaseFmt() {
    // m_preview is a QPointer and turns null when the preview window is destroyed first, so the
    // window is not freed twice.
    if (m_preview)
        m_preview->free();
}

void TfrmVRBaseFmt::createComponents() {
    ClientDataSet1 = new platform::ClientDataSet(this);
    ClientDataSet1->setName(QStringLiteral("ClientDataSet1"));
    // This provider name holds until InitData replaces it with "Provider1"; the second dataset has
    // none until then.
    ClientDataSet1->setProviderName(QStringLiteral("pvdMain"));
    ClientDataSet2 = new platform::ClientDataSet(this);
    ClientDataSet2->setName(QStringLiteral("ClientDataSet2"));

    // Letter portrait, millimetres, 10 mm margins: the page's own defaults.
    QuickRep1 = new platform::Report(this);
    QuickRep1->setName(QStringLiteral("QuickRep1"));
    QuickRep1->setDataSet(ClientDataSet1);
    QuickRep1->setFirstPageHeader(true);
    QuickRep1->setLastPageFooter(true);
    QuickRep1->setPrintIfEmpty(true);
    QuickRep1->setPrintBackground(true);
    QuickRep1->setPageStyle(platform::PageStyle::None);
    // The bound method is virtual, so a derived layout's override is what runs. An override has to
    // call this base version, or the send list and page counter of the previous run carry over
    // into the new one.
    QuickRep1->OnBeforePrint = platform::ReportBeforePrintEvent::bind(
        this, &TfrmVRBaseFmt::QuickRep1BeforePrint, QStringLiteral("QuickRep1BeforePrint"));
    QuickRep1->OnStartPage = platform::ReportNotifyEvent::bind(this, &TfrmVRBaseFmt::QuickRep1StartPage,
                                                               QStringLiteral("QuickRep1StartPage"));
}

void TfrmVRBaseFmt::createMenu() {
    PopupMenu1 = new platform::PopupMenu(this);
    PopupMenu1->setName(QStringLiteral("PopupMenu1"));
    // Entries appear in the menu in the order of these calls. A null click leaves the entry
    // without a handler, as for the two "-" lines.
    auto add = [this](const char* name, const QString& caption,
                      void (TfrmVRBaseFmt::*click)(platform::Component*), const char* handler) {
        auto* item = new platform::MenuItem(this);
        item->setName(QString::fromLatin1(name));
        item->setCaption(caption);
        if (click)
            item->OnClick = platform::NotifyEvent::bind(this, click, QString::fromLatin1(handler));
        PopupMenu1->items()->add(item);
        return item;
    };
    ShowObjectInsp1 = add("ShowObjectInsp1", QStringLiteral("顯示元件檢示器"),
                          &TfrmVRBaseFmt::ShowObjectInsp1Click, "ShowObjectInsp1Click");
    mnuDOCtoEMF = add("mnuDOCtoEMF", QStringLiteral("Word doc轉emf圖檔"), &TfrmVRBaseFmt::mnuDOCtoEMFClick,
                      "mnuDOCtoEMFClick");
    N1 = add("N1", QStringLiteral("-"), nullptr, nullptr);
    nuAlignToGrid = add("nuAlignToGrid", QStringLiteral("對齊格線"), &TfrmVRBaseFmt::nuAlignToGridClick,
                        "nuAlignToGridClick");
    nuBringToFront = add("nuBringToFront", QStringLiteral("提至上一層"), &TfrmVRBaseFmt::nuBringToFrontClick,
                         "nuBringToFrontClick");
    nuSendToBack = add("nuSendToBack", QStringLiteral("移至下一層"), &TfrmVRBaseFmt::nuSendToBackClick,
                       "nuSendToBackClick");
    N5 = add("N5", QStringLiteral("-"), nullptr, nullptr);
    nuAlignSelected = add("nuAlignSelected", QStringLiteral("元件對齊"), &TfrmVRBaseFmt::nuAlignSelectedClick,
                          "nuAlignSelectedClick");
    nuSize = add("nuSize", QStringLiteral("大小"), &TfrmVRBaseFmt::nuSizeClick, "nuSizeClick");
}

void TfrmVRBaseFmt::connectDesigner() {
    DreamDesigner1 = new platform::RuntimeDesigner(this);
    DreamDesigner1->setName(QStringLiteral("DreamDesigner1"));
    DreamDesigner1->setReport(QuickRep1);
    DreamDesigner1->setAllowedActions(platform::daSelect | platform::daMove | platform::daResize |
                                      platform::daShow | platform::daEdit);
    DreamDesigner1->setPopupMenu(PopupMenu1);
    DreamDesigner1->setShowInspectorOnStart(true);
    DreamDesigner1->setInspectorShowsEvents(false);
    DreamDesigner1->setShowComponentCaptions(true);
    DreamDesigner1->setSnapToGrid(true);
    DreamDesigner1->setShowHints(true);
    DreamDesigner1->setStartHotKey(16507); // Ctrl+F12
    // The same key starts and stops the designer, so Ctrl+F12 works as a switch.
    DreamDesigner1->setStopHotKey(16507);
    DreamDesigner1->setStoresChanges(true);
    DreamDesigner1->OnActiveChanged = platform::DesignerNotifyEvent::bind(
        this, &TfrmVRBaseFmt::DreamDesigner1ActiveChanged, QStringLiteral("DreamDesigner1ActiveChanged"));
    DreamDesigner1->OnKeyDown = platform::DesignerKeyEvent::bind(this, &TfrmVRBaseFmt::DreamDesigner1KeyDown,
                                                                 QStringLiteral("DreamDesigner1KeyDown"));
    DreamDesigner1->OnLoadChanges = platform::DesignerChangesEvent::bind(
        this, &TfrmVRBaseFmt::DreamDesigner1LoadChanges, QStringLiteral("DreamDesigner1LoadChanges"));
    DreamDesigner1->OnSaveChanges = platform::DesignerSaveEvent::bind(
        this, &TfrmVRBaseFmt::DreamDesigner1SaveChanges, QStringLiteral("DreamDesigner1SaveChanges"));
}

void TfrmVRBaseFmt::InitData() {
    // The server is taken from the owner once and the same value is given to both datasets; a
    // second take is avoided.
    const platform::Variant server = m_owner.takeConnectionServer();
    ClientDataSet1->setRemoteServer(server);
    ClientDataSet2->setRemoteServer(server);
    ClientDataSet1->setProviderName(QStringLiteral("Provider1"));
    ClientDataSet2->setProviderName(QStringLiteral("Provider2"));
    // The hook belongs here and not in the constructor: the controls a derived layout creates in
    // its own constructor do not exist yet while the base is being built.
    if (m_dbConversion != 0)
        hookPrintConversion();
}

void TfrmVRBaseFmt::hookPrintConversion() {
    const auto convert = platform::TextPrintEvent::bind(this, &TfrmVRBaseFmt::ConvertPrintedText,
                                                        QStringLiteral("ConvertPrintedText"));
    for (platform::Component* c : platform::allComponents(this)) {
        if (auto* coded = qobject_cast<platform::ReportCodedText*>(c)) {
            // A coded text that has items is left alone, and the DB text branch is not tried for
            // it. Without items its print handler is replaced by the conversion.
            if (coded->items().isEmpty())
                coded->OnPrint = convert;
        } else if (auto* text = qobject_cast<platform::ReportDBText*>(c)) {
            // A layout's own print handler is kept, so a DB text with one is converted only if
            // that handler does it, for instance by calling ConvertPrintedText.
            if (!text->OnPrint)
                text->OnPrint = convert;
        }
    }
}

void TfrmVRBaseFmt::ConvertPrintedText(platform::ReportControl*, QString& text) {
    // A run repeats few distinct texts (codes, names, states): each is converted once.
    constexpr qsizetype MaxKept = 65536;
    const auto kept = m_convertedTexts.constFind(text);
    if (kept != m_convertedTexts.cend()) {
        text = kept.value();
        return;
    }
    const QString converted = KtConverter->FromDatabase(text).toText();
    // The limit bounds memory on long runs with many distinct texts. The whole table is dropped at
    // once, which costs repeated conversions but does not change what is printed.
    if (m_convertedTexts.size() >= MaxKept)
        m_convertedTexts.clear();
    // The insert must come before the assignment below: text is still the unconverted key here and
    // becomes the result afterwards.
    m_convertedTexts.insert(text, converted);
    text = converted;
}

// This and the five that follow answer 0, meaning no rows, so a derived layout overrides just the
// queries it has.
int TfrmVRBaseFmt::OpenReportData(const platform::Variant&) {
    return 0;
}
int TfrmVRBaseFmt::OpenReportData2(const platform::Variant&) {
    return 0;
}
int TfrmVRBaseFmt::OpenReportData3(const platform::Variant&) {
    return 0;
}
int TfrmVRBaseFmt::OpenReportData4(const platform::Variant&) {
    return 0;
}
int TfrmVRBaseFmt::OpenReportData5(const platform::Variant&) {
    return 0;
}
int TfrmVRBaseFmt::OpenReportData6(const platform::Variant&) {
    return 0;
}

int TfrmVRBaseFmt::OpenRemoteData(platform::ClientDataSet* dataSet, const platform::Variant& query) {
    try {
        // Closing first means that a refused request does not leave the rows of an earlier query
        // open, to be taken for the new answer. Errors of the two kinds below become -1; other
        // exceptions go on to the caller.
        dataSet->close();
        dataSet->dataRequest(query);
        dataSet->open();
    } catch (const platform::AutomationError& e) {
        // The coded message the caller shows names the server only; the reason is kept here.
        report::SendAlert(QueryLog, QStringLiteral("The query could not be run: %1").arg(e.text()));
        return -1;
    } catch (const platform::DataSetError& e) {
        report::SendAlert(QueryLog,
                          QStringLiteral("The rows of the query could not be read: %1").arg(e.text()));
        return -1;
    }
    // The dataset is left open only when 1 is returned, so a caller may read rows after that
    // answer alone.
    if (dataSet->isEmpty()) {
        dataSet->close();
        return 0;
    }
    return 1;
}

void TfrmVRBaseFmt::AddSendPage(const QString& table, const QString& field, const QString& condition,
                                const QString& receiverKey, const QString& mailAddress,
                                const QString& faxNumber, int page) {
    if (KeepSendList)
        report::AddSendPageLine(m_sendList, receiverKey, mailAddress, faxNumber,
                                {page, table, field, condition, m_groupKeyText});
    // The group key belongs to one page. It is cleared even when no list is kept, so that a key
    // set for this page does not end up on a later one.
    m_groupKeyText.clear();
}

// Generating the same layout twice, for a preview and then for printing, would otherwise list its
// pages to send twice. The print flag is left as it came, so the run goes ahead.
void TfrmVRBaseFmt::QuickRep1BeforePrint(platform::Report*, bool&) {
    m_sendList.clear();
    m_pageCounter = 0;
    m_convertedTexts.clear();
}

void TfrmVRBaseFmt::QuickRep1StartPage(platform::Report*) {
    // The counter was set to 0 before the run, so it reads 1 while the first page is laid out.
    ++m_pageCounter;
}

int TfrmVRBaseFmt::UpdatePrintCount(const platform::Variant& params) {
    // A preview raises no count. When printing with collection switched on, the parameters are
    // stored for the end of the run; otherwise, as when sending, the server is called at once.
    if (OutputMode == 0)
        return 0;
    if (m_collectPrintCounts && OutputMode == 1) {
        m_printCounts.add(params);
        return 0;
    }
    const platform::Variant server = m_owner.appServer();
    if (!server.isObject())
        return 0;
    // The argument is passed by reference, which needs a variable that can be changed. The copy
    // serves for that, keeps the caller's params untouched and lives until the call returns.
    platform::Variant passed = params;
    platform::VariantArgs args{platform::Variant::reference(passed)};
    return platform::invoke(server, QStringLiteral("UpdatePrintCount"), args).toInt();
}

// Unlike UpdatePrintCount this does not look at OutputMode, so the statement runs during a preview
// too. An answer of 0 can also mean that there was no server object to call.
int TfrmVRBaseFmt::RunFreeSQL(const QString& sql) {
    const platform::Variant server = m_owner.appServer();
    if (!server.isObject())
        return 0;
    platform::Variant statement(sql);
    platform::VariantArgs args{platform::Variant::reference(statement)};
    return platform::invoke(server, QStringLiteral("RunFreeSQL"), args).toInt();
}

QString TfrmVRBaseFmt::GetSysInfoValue(const QString& name) const {
    for (const QString& line : m_owner.sysInfo()) {
        // The line is split at its first equals sign, so "Path=a=b" gives "a=b" for "path". The
        // first matching line wins, and a missing name gives the same empty text as an entry
        // without a value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

// StyleFileName raises LayoutError for a name it refuses, and this method lets it through, so the
// caller has to be ready to show the message.
QString TfrmVRBaseFmt::GetStyleFileName(const QString& styleName) const {
    const QString folder = report::StyleFolder(m_owner.styleFolder(), m_clientPath);
    return report::StyleFileName(folder, className(), m_uiConversion == 1, styleName);
}

// Translates the report's page style into the type ChsBackgroundFileName takes. PageStyle::None,
// which createComponents sets, becomes Other and adds no letter to the file name.
report::BackgroundStyle TfrmVRBaseFmt::backgroundStyle() const {
    switch (QuickRep1->pageStyle()) {
    case platform::PageStyle::HalfPage:
        return report::BackgroundStyle::HalfPage;
    case platform::PageStyle::FullPage:
        return report::BackgroundStyle::FullPage;
    case platform::PageStyle::None:
        break;
    }
    return report::BackgroundStyle::Other;
}

// The text is shown through the converter's dialog, so KtConverter must be set before this is
// called.
void TfrmVRBaseFmt::showError(const QString& text) {
    KtConverter->MessageDialog(text, platform::mtError, platform::mbOK);
}

void TfrmVRBaseFmt::FormClose(platform::Component*, platform::CloseAction& action) {
    // Closing the window frees the layout as well, and the destructor then frees its preview.
    // Pointers to the layout must not be used after it has closed.
    action = platform::CloseAction::Free;
}

const platform::PropertyTable& TfrmVRBaseFmt::staticProperties() {
    // The table is built on the first call and shared by later ones. It is linked to the table of
    // the base class, so the inherited properties stay reachable from it.
    static const platform::PropertyTable table(QStringLiteral("TfrmVRBaseFmt"),
                                               &conversion::TKTForm::staticProperties());
    return table;
}
