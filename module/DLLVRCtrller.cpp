#include "module/DLLVRCtrller.h"

#include "module/ClassVariables.h"
#include "report/VRBaseOptF.h"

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
    OptionForm->HostServices = HostServices;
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
    try {
        OptionForm->ApplyRunRequest(request.deref());
        return 0;
    } catch (...) {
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
        int resolution = kDefaultResolution;
        try {
            resolution = copy.at(low + 3).toInt();
        } catch (const std::exception&) {
            resolution = kDefaultResolution;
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
    if (OptionForm) {
        ResultCode = OptionForm->ReturnCode;
        ResultValue = OptionForm->ReturnValue;
        SavedOnDestroy(sender);
        TDLLBaseController::NotifyFormDestroyed(sender);
    }
    OptionForm = nullptr;
}

void TDLLVRCtrller::EndDesign() {
    if (OptionForm)
        OptionForm->EndDesign();
}
