// Output through a layout form: creating it with the login and the chosen style, running the
// query on it, preview, print and picture export, and the buttons that ask for them.
#include "report/VRBaseOptFPrivate.h"

#include "report/LayoutError.h"
#include "report/StyleFiles.h"
#include "report/VRBaseFmtF.h"

#include "conditions/SocketConnection.h"
#include "platform/automation/AutomationObject.h"
#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Memo.h"
#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrintOut.h"
#include "platform/report/ReportPrinter.h"

#include <QCoreApplication>
#include <QScopeGuard>

using platform::Variant;

// The QPointer turns null if the form is destroyed earlier, for instance with its owner, so the
// destructor never frees a layout that is already gone.
LayoutFreed::LayoutFreed(TfrmVRBaseFmt* layout) : m_layout(layout) {}

LayoutFreed::~LayoutFreed() {
    if (m_layout)
        m_layout->free();
}

// Checks the name in the style box and returns false only after telling the user and moving the
// focus there, so callers just stop. An empty name passes, and so does every well-formed name
// while no layout class is set, as there is no style list to compare with.
bool TfrmVRBaseOpt::styleNameAccepted(bool mustExist) {
    QString name;
    try {
        name = report::CheckedStyleName(d->cboFormStyleName->text());
    } catch (const report::LayoutError& e) {
        ShowCodeMessage(QStringLiteral("E"), QStringLiteral("100321"), 0, {e.text()});
        d->cboFormStyleName->setFocus();
        return false;
    }
    if (name.isEmpty() || !d->LayoutClass.isSet())
        return true;
    const QStringList styles = report::StyleNames(report::StyleFolder(d->RTBuilderDataPath, d->ClientPath),
                                                  d->LayoutClass.name, KtConverter->UIConversion == 1);
    // The stored spelling goes back into the box because makeLayout reads the box again instead of
    // receiving the name from here.
    if (const std::optional<QString> stored = report::MatchedStyleName(styles, name)) {
        d->cboFormStyleName->setText(*stored);
        return true;
    }
    // A new name is how a new style begins in the designer; an output needs a stored one.
    if (!mustExist)
        return true;
    // The default style is always there, stored or not.
    QStringList shown{QStringLiteral("(預設)")};
    // An empty entry is skipped because the list already begins with the default: styles "" and
    // "A4" are shown as "(預設), A4".
    for (const QString& style : styles)
        if (!style.isEmpty())
            shown << style;
    ShowCodeMessage(QStringLiteral("E"), QStringLiteral("100320"), 0,
                    {name, shown.join(QStringLiteral(", "))});
    d->cboFormStyleName->setFocus();
    return false;
}

namespace {

// Rows a forward-only run asks for at a time: memory follows the packet, not the result.
constexpr int ForwardOnlyPacketRecords = 500;

} // namespace

// Creates the form with this one as owner, but callers free it as soon as they are done. It throws
// LayoutError when no class is set, so call it inside reportingFailures or report::FailureOf.
// Pending events run in here, so other handlers may be entered before it returns.
TfrmVRBaseFmt* TfrmVRBaseOpt::makeLayout(const TVRLayoutClass& layoutClass) {
    if (!layoutClass.isSet())
        throw report::LayoutError(
            QStringLiteral("The report \"%1\" names no layout to print with.").arg(ProgramID()));
    TfrmVRBaseFmt* layout = layoutClass.create(this);
    // Has to be set before the events are processed below, since that is when the style is loaded.
    layout->StyleName = d->cboFormStyleName->text();
    // The designer kit loads the style when the pending messages run.
    QCoreApplication::processEvents();
    return layout;
}

int TfrmVRBaseOpt::CreateLayout(const QString& query, TfrmVRBaseFmt*& layout) {
    return runLayout(d->LayoutClass, 1, query, false, layout);
}

// Returns 1 with the layout handed to the caller, who must free it. In all other cases the layout
// is null and already freed: -1 for a refused style or a failure, 0 when the query gave no rows.
// The user has been told by then, except that quiet suppresses the no-rows warning.
int TfrmVRBaseOpt::runLayout(const TVRLayoutClass& layoutClass, int dataOperation, const QString& query,
                             bool quiet, TfrmVRBaseFmt*& layout) {
    layout = nullptr;
    if (!styleNameAccepted(true))
        return -1;
    // Declared outside the step so that a form left half prepared by an exception can still be
    // freed below.
    TfrmVRBaseFmt* made = nullptr;
    int result = -1;
    const std::optional<QString> failure = report::FailureOf([&] {
        made = makeLayout(layoutClass);
        made->ProgramID = ProgramID();
        made->CompanyID = CompanyID();
        made->DBName = DBName();
        made->UserID = UserID();
        // The list counts from 0 and DateKind from 1, so the first entry gives 1.
        made->DateKind = d->cboDateType->itemIndex() + 1;
        made->DateSeparator = DateSeparator();
        if (!platform::IsNullValue(HostServices())) {
            made->Validator = platform::invoke(HostServices(), QStringLiteral("Com_Validator"));
            made->Counter = platform::invoke(HostServices(), QStringLiteral("Com_Counter"));
        }
        const QString program = ProgramCaption().isEmpty() ? ProgramID() : ProgramCaption();
        // With the company line "X" and the caption "Y" the title is "X - Y"; without company
        // lines it is " - Y".
        const QString company = d->CompanyLines.isEmpty() ? QStringLiteral(" - ")
                                                          : d->CompanyLines.first() + QStringLiteral(" - ");
        made->QuickRep1->setReportTitle(company + program);
        made->QuickRep1->setPrinterIndex(d->PrinterIndex);
        made->QuickRep1->printer()->setPrintOptions(d->PrintSetup);
        // The row mode and packet size are chosen before the query runs, because they decide how
        // its rows are fetched.
        made->ClientDataSet1->setUniDirectional(d->ForwardOnlyRun);
        if (d->ForwardOnlyRun) {
            made->ClientDataSet1->setPacketRecords(ForwardOnlyPacketRecords);
            made->KeepSendList = d->ForwardOnlySends;
        }

        made->InitData();
        const Variant params(query);
        hostProgress(QStringLiteral("query"), 0, 1);
        // Operations 2 to 6 have their own query method; 1, which CreateLayout passes, and any
        // other number take the default.
        switch (dataOperation) {
        case 2:
            result = made->OpenReportData2(params);
            break;
        case 3:
            result = made->OpenReportData3(params);
            break;
        case 4:
            result = made->OpenReportData4(params);
            break;
        case 5:
            result = made->OpenReportData5(params);
            break;
        case 6:
            result = made->OpenReportData6(params);
            break;
        default:
            result = made->OpenReportData(params);
            break;
        }
        hostProgress(QStringLiteral("query"), 1, 1);
        // Rows are counted only for result 1; 0 is reported as no rows, and a negative result
        // reports nothing here.
        if (result >= 0)
            hostRows(result == 1 ? made->ClientDataSet1->recordCount() : 0);
        // Still inside the guarded step, so an exception from PrepareLayout also frees the form
        // and is shown to the user.
        if (result == 1) {
            PrepareLayout(made);
            followGeneration(made);
        }
    });
    if (failure) {
        // Null when makeLayout itself threw.
        if (made)
            made->free();
        ShowMessageText(*failure, platform::mtError, platform::mbOK);
        return -1;
    }
    if (result == 1) {
        layout = made;
        return 1;
    }
    made->free();
    if (result < 0) {
        // Every negative result becomes -1, and the message names the server's address and port.
        result = -1;
        const conditions::TSocketConnection* server = MainMidas();
        ShowCodeMessage(
            QStringLiteral("E"), QStringLiteral("000025"), 0,
            {server->Address, QString::number(server->Port), QString(), QString(), QString(), QString()});
    } else if (!quiet) {
        ShowCodeMessage(QStringLiteral("W"), QStringLiteral("000006"), 0, {});
    }
    return result;
}

// Does nothing here; runLayout calls it once rows are open and before the caller receives the
// layout.
void TfrmVRBaseOpt::PrepareLayout(TfrmVRBaseFmt*) {}

// Takes over the layout and frees it on every way out, exceptions included, so the caller must not
// use it afterwards. A failure during preview is thrown as LayoutError, and the printer choices
// are then not kept.
bool TfrmVRBaseOpt::output(TfrmVRBaseFmt* layout, bool preview) {
    const LayoutFreed freed(layout);
    bool done = true;
    if (preview) {
        layout->OutputMode = 0;
        QString failure;
        // Arranged before ShowPreview, with failure passed along to be examined once the preview
        // returns.
        if (d->Host.closePreview)
            closePreviewWhenShown(layout, failure);
        layout->ShowPreview();
        if (!failure.isEmpty())
            throw report::LayoutError(failure);
        // A report that could not be generated (or was cancelled) was never previewed.
        const platform::ReportPrinter* printer = layout->QuickRep1->printer();
        done = printer->finished() && !printer->cancelled();
    } else {
        layout->OutputMode = 1;
        layout->QuickRep1->printer()->setPrintOptions(
            d->Host.applyTo(layout->QuickRep1->printer()->printOptions()));
        done = layout->PrintReport();
        if (done) {
            hostProgress(QStringLiteral("print"), 1, 1);
            hostPrinted(layout->LastPrint());
        }
    }
    // A printer and the choices made in the preview's set-up stay for the next output; a file the
    // host printed into does not.
    d->PrinterIndex = layout->QuickRep1->printerIndex();
    // Read before PrintSetup is overwritten: if the options come back naming the host's file, the
    // earlier name is put back.
    const QString file = d->PrintSetup.outputFileName;
    d->PrintSetup = layout->QuickRep1->printer()->printOptions();
    if (!d->Host.printFile.isEmpty())
        d->PrintSetup.outputFileName = file;
    return done;
}

// The flags travel through the shared state because CreateLayout has no parameters for them;
// runLayout reads them while it sets up the data set.
int TfrmVRBaseOpt::createForwardOnlyLayout(const QString& query, bool sends, TfrmVRBaseFmt*& layout) {
    d->ForwardOnlyRun = true;
    d->ForwardOnlySends = sends;
    // Reset on every exit, or the next preview would also get forward-only rows.
    const auto back = qScopeGuard([this] {
        d->ForwardOnlyRun = false;
        d->ForwardOnlySends = false;
    });
    return CreateLayout(query, layout);
}

// Only printing uses forward-only rows; a preview keeps the ordinary data set. False covers no
// rows, a failure and an unfinished output alike.
bool TfrmVRBaseOpt::PreviewOrPrint(const QString& query, bool preview) {
    TfrmVRBaseFmt* layout = nullptr;
    const int made = preview ? CreateLayout(query, layout) : createForwardOnlyLayout(query, false, layout);
    if (made != 1)
        return false;
    return output(layout, preview);
}

bool TfrmVRBaseOpt::ExportWithLayout(const QString& query, int pictureKind, int resolution,
                                     const QString& pathPrefix) {
    // The pictures come from the pages the run keeps: nothing reads the rows after it.
    TfrmVRBaseFmt* layout = nullptr;
    if (createForwardOnlyLayout(query, false, layout) != 1)
        return false;
    const LayoutFreed freed(layout);
    layout->Resolution = resolution;
    // The pages must be generated before ExportPages can write them; freed cleans up on this early
    // return too.
    if (!layout->GenerateReport())
        return false;
    // The page pictures are shifted by the margins.
    layout->NoMarginX = false;
    layout->NoMarginY = false;
    layout->ExportMode = true;
    TExportRun run;
    run.progress = [this](int page, int pages) { hostProgress(QStringLiteral("export"), page, pages); };
    return layout->ExportPages(pathPrefix, pictureKind, &run);
}

// Sub-layouts follow the main report within one guarded step, so an exception in the main report
// skips them.
void TfrmVRBaseOpt::btnOkClick(platform::Component*) {
    reportingFailures([this] {
        PrintByConditions(false);
        if (!d->SubLayouts.isEmpty())
            PrintSubByConditions1(false);
    });
}

void TfrmVRBaseOpt::btnPreviewClick(platform::Component*) {
    reportingFailures([this] { PrintByConditions(true); });
}

// The dialog works on a temporary report, and its choices are copied back only when printSetup
// returns true.
void TfrmVRBaseOpt::btnPrintSetupClick(platform::Component*) {
    platform::Report report(nullptr);
    report.setPrinterIndex(d->PrinterIndex);
    report.printer()->setPrintOptions(d->PrintSetup);
    if (platform::ReportPrintOut::printSetup(report, widget())) {
        d->PrinterIndex = report.printerIndex();
        d->PrintSetup = report.printer()->printOptions();
    }
}

void TfrmVRBaseOpt::btnPaperSizeClick(platform::Component*) {
    if (!styleNameAccepted(true))
        return;
    reportingFailures([this] {
        // The host services receive the style name before the layout is created.
        if (!platform::IsNullValue(HostServices()))
            platform::invoke(HostServices(), QStringLiteral("SetFormCreateStyle"),
                             {d->cboFormStyleName->text()});
        TfrmVRBaseFmt* layout = makeLayout(d->LayoutClass);
        const LayoutFreed freed(layout);
        const platform::ReportPage& page = layout->QuickRep1->page();
        const QStringList papers = d->moPaperSize->lines();
        const QStringList units = d->moUnits->lines();
        // Paper and unit index the lines of the two memos; value() yields an empty text for an
        // index outside them.
        const int paper = layout->QuickRep1->paperSizeValue();
        const int unit = layout->QuickRep1->unitsValue();
        ShowCodeMessage(QStringLiteral("I"), QStringLiteral("000012"), 0,
                        {papers.value(paper), QString::number(page.valueInUnits(platform::PageValue::Length)),
                         QString::number(page.valueInUnits(platform::PageValue::Width)), units.value(unit)});
    });
}
