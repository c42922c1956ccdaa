/*
 * Gives the controller interface its default behaviour: the form operations throw, while the
 * notification methods report to the host. Each of these sends its own code through the virtual
 * Notify, which calls OnNotify when one is set. The sender passed on is the controller, not the
 * component that raised the event.
 */
#include "module/DLLBaseCtrller.h"

#include <stdexcept>

namespace {
// The noreturn mark lets the methods below that have a result type end without a return statement.
[[noreturn]] void abstractCall() {
    throw std::runtime_error("Abstract Error");
}
} // namespace

TDLLBaseController::TDLLBaseController() = default;
TDLLBaseController::~TDLLBaseController() = default;

void TDLLBaseController::GetFormVersion(QString&) {
    abstractCall();
}
int TDLLBaseController::IsFormVisible() {
    abstractCall();
}
void TDLLBaseController::SetFormVisible(short) {
    abstractCall();
}
quintptr TDLLBaseController::GetFormHandle() {
    abstractCall();
}
int TDLLBaseController::OpenForm(platform::Variant) {
    abstractCall();
}
int TDLLBaseController::SendRunRequest(platform::Variant) {
    abstractCall();
}
int TDLLBaseController::ExecuteCommand(int, int, platform::Variant) {
    abstractCall();
}
platform::Variant TDLLBaseController::ShowFormModal() {
    abstractCall();
}
void TDLLBaseController::FreeForm(int) {
    abstractCall();
}
int TDLLBaseController::GetFormInfo(platform::Variant&) {
    abstractCall();
}
bool TDLLBaseController::HasNoForm() {
    abstractCall();
}

void TDLLBaseController::NotifyFormCreated(platform::Component*) {
    Notify(DLLN_FormCreated, this);
}

void TDLLBaseController::NotifyFormShown(platform::Component*) {
    Notify(DLLN_FormShown, this);
}

void TDLLBaseController::NotifyFormHidden(platform::Component*) {
    Notify(DLLN_FormHidden, this);
}

void TDLLBaseController::NotifyFormDestroyed(platform::Component*) {
    Notify(DLLN_FormDestroyed, this);
}

void TDLLBaseController::NotifyReserved() {
    Notify(DLLN_Reserved, this);
}

// An unset OnNotify tests false, so the notification is dropped; calling an empty std::function
// would throw.
void TDLLBaseController::Notify(int code, TDLLBaseController* sender) {
    // A copy runs: the handler may free this controller, and with it OnNotify.
    if (const TDLLNotifyEvent handler = OnNotify)
        handler(code, sender);
}

void TDLLBaseController::EndDesign() {}
