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
    DLLControllerClass = &createVRController;
    return true;
}();

constexpr int kCancelResult = 2;
constexpr int kDefaultResolution = 96;
} // namespace

TDLLVRCtrller::TDLLVRCtrller() = default;

TDLLVRCtrller::~TDLLVRCtrller() {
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
    OptionForm = frmVRBaseOptClass(nullptr);
    OptionForm->SetHostServices(HostServices);
    NotifyFormCreated(OptionForm);

    SavedOnShow = OptionForm->OnShow;
    OptionForm->OnShow = platform::NotifyEvent::bind<TDLLBaseController>(
        this, &TDLLBaseController::NotifyFormShown, QStringLiteral("NotifyFormShown"));
    SavedOnHide = OptionForm->OnHide;
    OptionForm->OnHide = platform::NotifyEvent::bind<TDLLBaseController>(
        this, &TDLLBaseController::NotifyFormHidden, QStringLiteral("NotifyFormHidden"));
    SavedOnDestroy = OptionForm->OnDestroy;
    OptionForm->OnDestroy = platform::NotifyEvent::bind<TDLLBaseController>(
        this, &TDLLBaseController::NotifyFormDestroyed, QStringLiteral("NotifyFormDestroyed"));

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
    case 5: {
        const bool preview = copy.at(copy.lowBound()).toBool();
        return OptionForm->PrintByConditions(preview) ? 0 : -1;
    }
    case 6: {
        const bool preview = copy.at(copy.lowBound()).toBool();
        return OptionForm->PrintVoucher(copy.at(copy.lowBound() + 1), preview) ? 0 : -1;
    }
    case 11: {
        const int low = copy.lowBound();
        // Missing, empty, no number, or no resolution a page can be drawn at: the default.
        int resolution = kDefaultResolution;
        try {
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
    if (OptionForm && !OptionForm->isDestroying())
        OptionForm->free();
}

int TDLLVRCtrller::GetFormInfo(Variant& info) {
    if (!OptionForm)
        return -1;
    info.assign(Variant(QList<Variant>{OptionForm->UserID(), OptionForm->CompanyID(), OptionForm->ProgramID(),
                                       OptionForm->ProgramName()}));
    return 0;
}

bool TDLLVRCtrller::HasNoForm() {
    return OptionForm == nullptr;
}

void TDLLVRCtrller::NotifyFormShown(platform::Component* sender) {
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
    if (!form)
        return;
    ResultCode = form->ReturnCode();
    ResultValue = form->ReturnValue();
    const platform::NotifyEvent own = SavedOnDestroy;
    SavedOnShow = SavedOnHide = SavedOnDestroy = platform::NotifyEvent();
    own(sender);
    TDLLBaseController::NotifyFormDestroyed(sender);
}

void TDLLVRCtrller::EndDesign() {
    if (OptionForm)
        OptionForm->EndDesign();
}
