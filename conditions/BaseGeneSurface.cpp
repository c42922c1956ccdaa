// What TfrmBaseGene shows its callers and derived forms of its state.
#include "conditions/BaseGenePrivate.h"

using platform::Variant;

// Hands out a reference into the form's private state, so a later SetHostServices changes what the
// caller sees; copy the Variant if the old value must survive.
const Variant& TfrmBaseGene::HostServices() const {
    return d->HostServices;
}

// Replaces this one Variant only. VarManager, F2Window and the other host objects are separate
// fields and keep their values.
void TfrmBaseGene::SetHostServices(const Variant& services) {
    d->HostServices = services;
}

const QString& TfrmBaseGene::UserID() const {
    return d->UserID;
}

const QString& TfrmBaseGene::CompanyID() const {
    return d->CompanyID;
}

const QString& TfrmBaseGene::DBName() const {
    return d->DBName;
}

const QString& TfrmBaseGene::ProgramID() const {
    return d->ProgramID;
}

const QString& TfrmBaseGene::ProgramName() const {
    return d->ProgramName;
}

const QString& TfrmBaseGene::FormVersion() const {
    return d->FormVersion;
}

int TfrmBaseGene::ReturnCode() const {
    return d->ReturnCode;
}

const Variant& TfrmBaseGene::ReturnValue() const {
    return d->ReturnValue;
}

const QString& TfrmBaseGene::ErrorCodes() const {
    return d->ErrorCodes;
}

const QString& TfrmBaseGene::ErrorTexts() const {
    return d->ErrorTexts;
}

// Null until the connection has been assigned, as are the control pointers returned further down.
conditions::TSocketConnection* TfrmBaseGene::MainMidas() const {
    return d->MainMidas;
}

const Variant& TfrmBaseGene::AppServer() const {
    return d->AppServer;
}

void TfrmBaseGene::SetAppServer(const Variant& server) {
    d->AppServer = server;
}

const QStringList& TfrmBaseGene::SysInfo() const {
    return d->SysInfo;
}

// Replaces the whole "name=value" list instead of merging into it, and leaves SysItemCount as it
// was.
void TfrmBaseGene::SetSysInfo(const QStringList& info) {
    d->SysInfo = info;
}

platform::Panel* TfrmBaseGene::baseGeenPA01() const {
    return d->baseGeenPA01;
}

platform::PageControl* TfrmBaseGene::pgOption() const {
    return d->pgOption;
}

platform::TabSheet* TfrmBaseGene::tsOption1() const {
    return d->tsOption1;
}

platform::TabSheet* TfrmBaseGene::tsOption2() const {
    return d->tsOption2;
}

platform::Label* TfrmBaseGene::lblToday() const {
    return d->lblToday;
}

platform::MaskEdit* TfrmBaseGene::edPrintDate() const {
    return d->edPrintDate;
}

controls::TF2Button* TfrmBaseGene::btnPrintDate() const {
    return d->btnPrintDate;
}

platform::Panel* TfrmBaseGene::Panel1() const {
    return d->Panel1;
}

platform::Button* TfrmBaseGene::btnOk() const {
    return d->btnOk;
}

platform::Button* TfrmBaseGene::btnCancel() const {
    return d->btnCancel;
}

platform::Button* TfrmBaseGene::USERBTN01() const {
    return d->USERBTN01;
}

platform::Button* TfrmBaseGene::USERBTN02() const {
    return d->USERBTN02;
}

const QString& TfrmBaseGene::ServerClass() const {
    return d->ServerClass;
}

const QString& TfrmBaseGene::ProgramCaption() const {
    return d->ProgramCaption;
}

const QString& TfrmBaseGene::CaptionSuffix() const {
    return d->CaptionSuffix;
}

quint8 TfrmBaseGene::ServiceFlags() const {
    return d->ServiceFlags;
}

// Bits are only ORed in: adding 1 and then 4 leaves 5, and adding the same bit twice changes
// nothing.
void TfrmBaseGene::AddServiceFlags(quint8 flags) {
    d->ServiceFlags |= flags;
}

const QString& TfrmBaseGene::UserRole() const {
    return d->UserRole;
}

const QString& TfrmBaseGene::Permissions() const {
    return d->Permissions;
}

const QString& TfrmBaseGene::UserGroup() const {
    return d->UserGroup;
}

// Both lookup rights start out true, so a right counts as granted until something withdraws it.
bool TfrmBaseGene::LookupRight7() const {
    return d->LookupRight7;
}

bool TfrmBaseGene::LookupRight8() const {
    return d->LookupRight8;
}

// Starts at 0, whereas SysItemCount starts at 1 and EnvCount at 9.
int TfrmBaseGene::ConditionCount() const {
    return d->ConditionCount;
}

int TfrmBaseGene::SysItemCount() const {
    return d->SysItemCount;
}

int TfrmBaseGene::EnvCount() const {
    return d->EnvCount;
}

// The elements are indexed by the constants in ConditionValues.h: environment at 0, condition
// texts at 1, condition data at 2.
const Variant& TfrmBaseGene::ConditionResult() const {
    return d->ConditionResult;
}

const QString& TfrmBaseGene::DateFields() const {
    return d->DateFields;
}

// Starts as an explicit null Variant, not a default-constructed one like the host objects.
const Variant& TfrmBaseGene::RunRequest() const {
    return d->RunRequest;
}

bool TfrmBaseGene::ByNames() const {
    return d->ByNames;
}

bool TfrmBaseGene::AutoRun() const {
    return d->AutoRun;
}

// Clears first, so an empty list removes the earlier entries. Each control goes through
// AddPageEndControl, which drops nulls: {a, null, b} leaves two entries.
void TfrmBaseGene::SetPageEndControls(const QList<platform::Control*>& controls) {
    d->PageEndControls.clear();
    for (platform::Control* c : controls)
        AddPageEndControl(c);
}

// The list holds QPointers, so an entry turns null when its control is destroyed; code that walks
// the list must test each one. Order is kept and duplicates are not filtered out.
void TfrmBaseGene::AddPageEndControl(platform::Control* control) {
    if (control)
        d->PageEndControls.append(control);
}

bool TfrmBaseGene::CheckFailed() const {
    return d->CheckFailed;
}

// Only stores the result; a failure stays recorded until false is passed.
void TfrmBaseGene::SetCheckFailed(bool failed) {
    d->CheckFailed = failed;
}

// Records the setting without touching a control here; it is true by default.
void TfrmBaseGene::SetUserDefEnabled(bool enabled) {
    d->UserDefEnabled = enabled;
}

bool TfrmBaseGene::UserDefEnabled() const {
    return d->UserDefEnabled;
}

// Independent of SetReturnValue: setting one leaves the other unchanged.
void TfrmBaseGene::SetReturnCode(int code) {
    d->ReturnCode = code;
}

void TfrmBaseGene::SetReturnValue(const Variant& value) {
    d->ReturnValue = value;
}
