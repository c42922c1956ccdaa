// Generating, previewing and printing the report.
#include "report/VRBaseFmtF.h"

#include "report/VRPreviewF.h"
#include "runtime/AlertLog.h"

#include "platform/automation/AutomationObject.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/MenuItem.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/TaskWindows.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrintOut.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportProgressWindow.h"

#include <QApplication>

#include <memory>

namespace {

// Lays out the report and hands it to the preview or the printer. GenerateReport runs the layout
// behind a progress window and tells ShowPreview, and SendReport too, whether there are finished
// pages to use. PrintReport does not go through it: it lays the pages out inside the platform's
// print call, collects the print counts meanwhile and raises them once that call has succeeded.
// The pages stay with QuickRep1's printer, which is also asked for status and error text.
const QString FaxLog = QStringLiteral("SendToFax");
const QString FaxMissing = QStringLiteral("Can not create application NrvFax!! Maybe have not registered!!");

// Gives the focus back to the window that had it when a task began.
class ActiveWindowKept {
public:
    ActiveWindowKept() : m_window(QApplication::activeWindow()) {}
    ~ActiveWindowKept() {
        // The QPointer turns null when the window is destroyed during the task, so a window that
        // is gone is not touched.
        if (m_window)
            m_window->activateWindow();
    }
    ActiveWindowKept(const ActiveWindowKept&) = delete;
    ActiveWindowKept& operator=(const ActiveWindowKept&) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace

bool TfrmVRBaseFmt::GenerateReport() {
    // Declared first and so destroyed last: the focus goes back after the progress window is freed
    // and the other windows are enabled again.
    const ActiveWindowKept active;
    platform::Form* owner = m_owner.form();
    const std::unique_ptr<platform::ReportProgressWindow> progress(
        new platform::ReportProgressWindow(QuickRep1->printer(), widget()));
    {
        // Declared after the progress window: windows come back on before it is freed.
        const platform::TaskWindowsDisabled disabled(owner ? owner->widget() : nullptr);
        progress->show();
        platform::GenerateOptions options;
        options.progress = [&progress](int sheets) { progress->setProgress(sheets); };
        QuickRep1->generate(options);
        progress->hide();
    }
    const platform::ReportPrinter* printer = QuickRep1->printer();
    if (printer->status() == platform::PrinterStatus::Failed)
        showError(QStringLiteral("The report could not be generated: ") + printer->errorText());
    // A cancelled run gives false without a message; a Failed status has had its message above.
    return !printer->cancelled() && printer->finished();
}

void TfrmVRBaseFmt::ShowPreview() {
    if (!GenerateReport())
        return;
    if (m_preview)
        m_preview->free();
    auto* preview = new TfrmVRPreview(this);
    m_preview = preview;
    preview->Report = QuickRep1;
    preview->QRPreview->setPrinter(QuickRep1->printer());
    preview->SetZoom(100);
    preview->GoToPage(1);
    preview->bringToFront();

    // m_sendModes is a set of bits, 1 for e-mail and 2 for fax: 3 offers both, while 2 gives 2 & 1
    // = 0 and hides the e-mail button. Zero and below are taken out first, because a negative
    // number such as -1 has both bits set.
    if (m_sendModes <= 0) {
        for (platform::SpeedButton* b : {preview->btnEmail, preview->btnFax}) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    } else {
        preview->btnEmail->setEnabled(m_sendModes & 1);
        preview->btnEmail->setVisible(m_sendModes & 1);
        preview->btnFax->setEnabled(m_sendModes & 2);
        preview->btnFax->setVisible(m_sendModes & 2);
    }
    if (preview->btnFax->enabled())
        fillFaxMenu(preview);

    KtConverter->ConvertForm(preview, false);
    preview->showModal();
    if (m_preview) {
        for (platform::MenuItem* item : m_preview->PopupMenuSendFax->items()->items())
            delete item;
        m_preview->free();
    }
}

void TfrmVRBaseFmt::fillFaxMenu(TfrmVRPreview* preview) {
    platform::Variant fax;
    try {
        fax = platform::Variant(platform::CreateAutomationObject(QStringLiteral("NRVFAX.APP")));
    } catch (const platform::AutomationError&) {
        runtime::WriteAlertLog(FaxLog, FaxMissing, QStringLiteral("D"));
        preview->btnEmail->setEnabled(false);
        preview->btnFax->setEnabled(false);
        return;
    }
    // A fax application that fails while listing its servers leaves the fax button off, as a
    // missing one does; the preview still opens.
    try {
        platform::invoke(fax, QStringLiteral("RefreshFaxServerInfo"));
        const int count = platform::invoke(fax, QStringLiteral("FaxServerCount")).toInt();
        for (int i = 0; i < count; ++i) {
            // GetFaxServerInfo answers through its second and third arguments, so both are passed
            // by reference and must outlive the call. Declared inside the loop, they start empty
            // for each server.
            platform::Variant name;
            platform::Variant address;
            platform::VariantArgs args{i, platform::Variant::reference(name),
                                       platform::Variant::reference(address)};
            platform::invoke(fax, QStringLiteral("GetFaxServerInfo"), args);
            auto* item = new platform::MenuItem(preview);
            // The caption reads name(address), as in Main(fax1). SendReport has addressInCaption
            // cut the address out from between the parentheses of a server caption, so the two
            // must change together.
            item->setCaption(KtConverter->ConvertValue(m_uiConversion, name).toText() + QLatin1Char('(') +
                             address.toText() + QLatin1Char(')'));
            item->OnClick = platform::NotifyEvent::bind(preview, &TfrmVRPreview::FaxServerItemClick,
                                                        QStringLiteral("FaxServerItemClick"));
            preview->PopupMenuSendFax->items()->add(item);
        }
    } catch (const platform::AutomationError& e) {
        runtime::WriteAlertLog(FaxLog, QStringLiteral("Can not read the fax servers: ") + e.text(),
                               QStringLiteral("D"));
        preview->btnFax->setEnabled(false);
    }
}

bool TfrmVRBaseFmt::PrintReport(bool keepPages) {
    // A voucher counts as printed once the printer took its pages, not while they are generated.
    m_printCounts.clear();
    // Reset before anything can fail, so that a run that ends early leaves no figures of the print
    // before it.
    m_lastPrint = {};
    platform::PrintDelivery delivery;
    // The delivery record works both ways: user and title go in, file, queue and job number are
    // read from it after the call. The title is set by the callback below, once the pages are laid
    // out.
    delivery.user = UserID;
    QString error;
    const platform::PrintOutcome outcome = platform::ReportPrintOut::generateAndPrint(
        *QuickRep1,
        [this, &delivery](platform::SheetSink* sink) {
            m_collectPrintCounts = true;
            const bool generated = platform::ReportProgressWindow::generate(*QuickRep1, widget(), sink);
            m_collectPrintCounts = false;
            m_printCounts.squeeze();
            // The job is named after the vouchers it holds, known once they are laid out.
            report::PrintedVouchers vouchers;
            m_printCounts.forEachCondition(
                [&vouchers](const QString& condition) { vouchers.add(report::PrintedVoucher(condition)); });
            delivery.title = report::PrintJobTitle(QuickRep1->reportTitle(), vouchers);
            return generated;
        },
        &error, keepPages, &delivery);
    // Moved out of the member at once, so that it is empty again whichever way the outcome goes.
    const report::PrintCountList counts = std::exchange(m_printCounts, {});
    if (outcome == platform::PrintOutcome::NotGenerated) {
        const platform::ReportPrinter* printer = QuickRep1->printer();
        if (printer->status() == platform::PrinterStatus::Failed)
            showError(QStringLiteral("The report could not be generated: ") + printer->errorText());
        return false;
    }
    if (outcome == platform::PrintOutcome::Failed) {
        showError(error);
        return false;
    }
    const platform::ReportPrinter* printer = QuickRep1->printer();
    const platform::PrintOptions options = printer->printOptions();
    m_lastPrint.printed = true;
    m_lastPrint.vouchers = int(counts.size());
    m_lastPrint.pages = printer->logicalPageCount();
    // Both ends of the range count, hence the + 1: sheets 3 to 5 are 5 - 3 + 1 = 3. A range that
    // begins past its end, say 8 to 5, would give -2 and is held at 0.
    m_lastPrint.sheets = std::max(0, options.lastSheet(printer->pageCount()) - options.firstSheet() + 1);
    m_lastPrint.file = delivery.file;
    m_lastPrint.queue = delivery.queue;
    m_lastPrint.jobId = delivery.jobId;
    // Counts that could not be raised are kept as a number and do not turn the result to false:
    // the pages are already out.
    m_lastPrint.countsFailed = raisePrintCounts(counts);
    return true;
}
