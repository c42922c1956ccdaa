#pragma once

#include "module/DLLBaseCtrller.h"
#include "platform/components/Event.h"

#include <QPointer>

class TfrmVRBaseOpt;

// The controller of a voucher-print module: creates the module's option form, chains itself in
// front of the form's show, hide and destroy handlers and passes the host's commands on.
class TDLLVRCtrller : public TDLLBaseController {
public:
    TDLLVRCtrller();
    ~TDLLVRCtrller() override;

    TfrmVRBaseOpt* OptionForm = nullptr;
    platform::NotifyEvent SavedOnShow;
    platform::NotifyEvent SavedOnHide;
    platform::NotifyEvent SavedOnDestroy;

    void GetFormVersion(QString& version) override;
    int IsFormVisible() override;
    void SetFormVisible(short visible) override;
    quintptr GetFormHandle() override;
    int OpenForm(platform::Variant params) override;
    int SendRunRequest(platform::Variant request) override;
    int ExecuteCommand(int command, int reserved, platform::Variant params) override;
    platform::Variant ShowFormModal() override;
    void FreeForm(int reserved) override;
    int GetFormInfo(platform::Variant& info) override;
    bool HasNoForm() override;
    void NotifyFormShown(platform::Component* sender) override;
    void NotifyFormHidden(platform::Component* sender) override;
    void NotifyFormDestroyed(platform::Component* sender) override;
    void EndDesign() override;
};
