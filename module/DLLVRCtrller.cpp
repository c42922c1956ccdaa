/*
 * Lets the host run one option form through a controller: open it, show it, send it commands and
 * learn what became of it. Loading the module registers the factory that GetController calls.
 * OpenForm makes the form and puts the controller's handlers in front of the form's own, keeping
 * those to call them first. OptionForm is the state that the operations share: OpenForm sets it,
 * NotifyFormDestroyed clears it, and while it is null they do nothing or answer with a failure,
 * zero or cancel value.
 */
#include "module/DLLVRCtrller.h"

#include "module/ClassVariables.h"
#include "report/VRBaseOptF.h"

#include <climits>
#include <stdexcept>

using platform::Variant;

namespace {
TDLLBaseController* createVRController() {
    return new TDLLVRCtrller;
}

// Unit initialisation: this module's controllers are voucher-print controllers.
const bool registered = [] {
    // Runs while the module is loaded, so the factory is in place before the host can call
    // GetController, which answers null without it.
    DLLControllerClass = &createVRController;
    return true;
}();

// What ShowFormModal answers without a form, so the host sees a cancelled dialog.
constexpr int kCancelResult = 2;

// The pairs of DLLC_SetHostOutput; false for an unknown name.
bool readHostOutput(const Variant& pairs, report::THostOutput& output) {
    // Names are compared with regard to case. Pairs are stored as they are met, so a false result
    // can leave output partly filled and the caller must then drop it. For example, [["Copies",
    // 2], ["Duplex", "long"]] sets two copies on both sides, while "Long" is refused.
    if (!pairs.isArray())
        return false;
    for (int i = pairs.lowBound(); i <= pairs.highBound(); ++i) {
        const Variant& pair = pairs.at(i);
        if (!pair.isArray() || pair.count() != 2)
            return false;
        const QString name = pair.at(pair.lowBound()).toText();
        const Variant& value = pair.at(pair.lowBound() + 1);
        if (name == QLatin1String("PrintFile"))
            output.printFile = value.toText();
        else if (name == QLatin1String("Printer"))
            output.printer = value.toText();
        else if (name == QLatin1String("Copies"))
            output.copies = value.toInt();
        else if (name == QLatin1String("Duplex")) {
            const QString sides = value.toText();
            if (sides == QLatin1String("long"))
                output.duplex = platform::PrintOptions::Duplex::LongSide;
            else if (sides == QLatin1String("short"))
                output.duplex = platform::PrintOptions::Duplex::ShortSide;
            else if (sides == QLatin1String("none"))
                output.duplex = platform::PrintOptions::Duplex::None;
            else
                return false;
        } else if (name == QLatin1String("ClosePreview"))
            output.closePreview = value.toBool();
        else if (name == QLatin1String("PreviewPictures"))
            output.previewPictures = value.toText();
        else if (name == QLatin1String("Job"))
            output.job = value;
        else if (name == QLatin1String("Subject")) {
            // Subject or Body alone is enough to count as an answer; the one not given keeps its
            // default.
            output.subjectGiven = true;
            output.subject = value.toText();
        } else if (name == QLatin1String("Body")) {
            output.subjectGiven = true;
            output.body = value.toText();
        } else if (name == QLatin1String("ResendFailed"))
            output.resendFailed = value.toBool();
        else
            return false;
    }
    return true;
}
constexpr int kDefaultResolution = 96;
} // namespace

TDLLVRCtrller::TDLLVRCtrller() = default;

TDLLVRCtrller::~TDLLVRCtrller() {
    // The form's handlers point at this controller, so the form has to go first. Virtual calls
    // made from this body still reach this class, so NotifyFormDestroyed runs in full.
    if (OptionForm)
        FreeForm(0);
}

void TDLLVRCtrller::GetFormVersion(QString& version) {
    if (OptionForm)
        version = OptionForm->FormVersion();
}

int TDLLVRCtrller::IsFormVisible() {
    return OptionForm && OptionForm->isVisible() ? -1 : 0;
}

void TDLLVRCtrller::SetFormVisible(short visible) {
    if (!OptionForm)
        return;
    if (visible) {
        // A minimized form is restored first, as showing it is meant to put it before the user.
        if (OptionForm->windowState() == platform::WindowState::Minimized)
            OptionForm->setWindowState(platform::WindowState::Normal);
        OptionForm->show();
        OptionForm->bringToFront();
    } else {
        OptionForm->hide();
    }
}

quintptr TDLLVRCtrller::GetFormHandle() {
    return OptionForm ? OptionForm->handle() : 0;
}

int TDLLVRCtrller::OpenForm(Variant params) {
    const Variant copy = params.deref();
    // The form refuses a second start, and chaining again would put our own handlers behind themselves.
    if (OptionForm)
        return -1;
    if (!frmVRBaseOptClass)
        throw std::runtime_error(kNoOptionFormClassError);
    // The form gets no owner, so it lives until FreeForm or its own closing frees it.
    OptionForm = frmVRBaseOptClass(nullptr);
    // Set before the creation notice and the start, so both already find the host's services in
    // the form.
    OptionForm->SetHostServices(HostServices);
    NotifyFormCreated(OptionForm);

    // Saved only after the creation notice, so a handler put on the form during that notice is
    // kept and still called. The bound methods are virtual: naming the base class here still leads
    // to the overrides below.
    SavedOnShow = OptionForm->OnShow;
    OptionForm->OnShow = platform::NotifyEvent::bind<TDLLBaseController>(
        this, &TDLLBaseController::NotifyFormShown, QStringLiteral("NotifyFormShown"));
    SavedOnHide = OptionForm->OnHide;
    OptionForm->OnHide = platform::NotifyEvent::bind<TDLLBaseController>(
        this, &TDLLBaseController::NotifyFormHidden, QStringLiteral("NotifyFormHidden"));
    SavedOnDestroy = OptionForm->OnDestroy;
    OptionForm->OnDestroy = platform::NotifyEvent::bind<TDLLBaseController>(
        this, &TDLLBaseController::NotifyFormDestroyed, QStringLiteral("NotifyFormDestroyed"));

    // A failed start does not free the form here. As long as it exists, another OpenForm answers
    // -1, so the host calls FreeForm before it tries again.
    return OptionForm->OpenWithParams(copy) ? 0 : -1;
}

int TDLLVRCtrller::SendRunRequest(Variant request) {
    if (!OptionForm || platform::IsNullValue(request.deref()))
        return -1;
    // The host hears only of the failure; what went wrong goes to the log.
    try {
        OptionForm->ApplyRunRequest(request.deref());
        return 0;
    } catch (const std::exception& e) {
        qWarning("SendRunRequest: %s", e.what());
        return -1;
    }
}

int TDLLVRCtrller::ExecuteCommand(int command, int, Variant params) {
    const Variant copy = params.deref();
    if (!OptionForm)
        return -1;
    switch (command) {
    case DLLC_PrintByConditions: {
        // Arguments are counted from the array's lower bound, so an array that starts at 1 has its
        // preview flag at index 1.
        const bool preview = copy.at(copy.lowBound()).toBool();
        return OptionForm->PrintByConditions(preview) ? 0 : -1;
    }
    case DLLC_PrintVoucher: {
        const bool preview = copy.at(copy.lowBound()).toBool();
        return OptionForm->PrintVoucher(copy.at(copy.lowBound() + 1), preview) ? 0 : -1;
    }
    case DLLC_ExportVoucherPictures: {
        const int low = copy.lowBound();
        // Missing, empty, no number, or no resolution a page can be drawn at: the default.
        int resolution = kDefaultResolution;
        try {
            // Held in 64 bits so that the limits are checked before narrowing: 300 is used as
            // given, while 0 or 3000000000 leaves the default of 96.
            const qint64 asked = copy.at(low + 3).toInteger();
            if (asked > 0 && asked <= INT_MAX)
                resolution = int(asked);
        } catch (const platform::VariantError&) {
        }
        const QString extra = copy.highBound() >= 4 ? copy.at(low + 4).toText() : QString();
        return OptionForm->ExportVoucherPictures(copy.at(low), copy.at(low + 1).toInt(), resolution,
                                                 copy.at(low + 2).toText(), extra)
                   ? 0
                   : -1;
    }
    case DLLC_SetHostOutput: {
        // Starts from defaults for each command and reaches the form only when every pair was
        // understood, so one unknown name changes nothing.
        report::THostOutput output;
        if (!readHostOutput(copy, output))
            return -1;
        OptionForm->SetHostOutput(output);
        return 0;
    }
    case DLLC_ComposeQuery: {
        QString text;
        if (!OptionForm->QueryText(copy.count() > 1 ? copy.at(copy.lowBound() + 1) : Variant(), text))
            return -1;
        // The element refers to the host's own variable, so assigning through this local hands the
        // text back to the host. On failure that variable keeps its value.
        Variant out = copy.at(copy.lowBound());
        out.assign(Variant(text));
        return 0;
    }
    case DLLC_ExportByConditions: {
        const int low = copy.lowBound();
        // With only a kind and a prefix the count is 2 and the pages come at 96; a resolution of
        // zero or less gives the same.
        const int resolution = copy.count() > 2 ? int(copy.at(low + 2).toInteger()) : kDefaultResolution;
        return OptionForm->ExportByConditions(copy.at(low).toInt(),
                                              resolution > 0 ? resolution : kDefaultResolution,
                                              copy.at(low + 1).toText())
                   ? 0
                   : -1;
    }
    case DLLC_SendByConditions:
        return OptionForm->SendByConditions(copy.count() > 0 ? copy.at(copy.lowBound()) : Variant()) ? 0 : -1;
    default:
        return -1;
    }
}

Variant TDLLVRCtrller::ShowFormModal() {
    if (!OptionForm)
        return Variant(kCancelResult);
    return Variant(OptionForm->showModal());
}

void TDLLVRCtrller::FreeForm(int) {
    // A host may call this from a handler while the form is already going down; the test keeps it
    // from being freed twice. OptionForm is not cleared here but in NotifyFormDestroyed.
    if (OptionForm && !OptionForm->isDestroying())
        OptionForm->free();
}

int TDLLVRCtrller::GetFormInfo(Variant& info) {
    if (!OptionForm)
        return -1;
    // The host reads these by position, so their order must stay.
    info.assign(Variant(QList<Variant>{OptionForm->UserID(), OptionForm->CompanyID(), OptionForm->ProgramID(),
                                       OptionForm->ProgramName()}));
    return 0;
}

bool TDLLVRCtrller::HasNoForm() {
    return OptionForm == nullptr;
}

void TDLLVRCtrller::NotifyFormShown(platform::Component* sender) {
    // The form's own handler runs before the host is told, so the host finds its work done.
    SavedOnShow(sender);
    TDLLBaseController::NotifyFormShown(sender);
}

void TDLLVRCtrller::NotifyFormHidden(platform::Component* sender) {
    SavedOnHide(sender);
    TDLLBaseController::NotifyFormHidden(sender);
}

void TDLLVRCtrller::NotifyFormDestroyed(platform::Component* sender) {
    // The controller is done with the form before anyone hears of it: the host may free this
    // controller from inside its handler of the notification, so nothing here runs after it.
    TfrmVRBaseOpt* form = OptionForm;
    OptionForm = nullptr;
    // A repeated call finds no form and must not overwrite the results or notify again.
    if (!form)
        return;
    // Copied while the form still exists; the host can read both fields after it is gone.
    ResultCode = form->ReturnCode();
    ResultValue = form->ReturnValue();
    // Kept in a local because the members are emptied before the call, which leaves the controller
    // ready for another OpenForm.
    const platform::NotifyEvent own = SavedOnDestroy;
    SavedOnShow = SavedOnHide = SavedOnDestroy = platform::NotifyEvent();
    own(sender);
    TDLLBaseController::NotifyFormDestroyed(sender);
}

void TDLLVRCtrller::EndDesign() {
    if (OptionForm)
        OptionForm->EndDesign();
}
