#pragma once

// The controller the module hands to the host. This is the one header the host includes: the
// host reaches every operation through the class's table of virtual operations, in the order
// declared here, so the order and the argument and result types are part of the interface.

#include "platform/variant/Variant.h"

#include <QString>

#include <functional>

namespace platform {
class Component;
}

class TDLLBaseController;

// The host's notification handler: (code, the controller).
using TDLLNotifyEvent = std::function<void(int code, TDLLBaseController* sender)>;

// Notification codes sent through OnNotify.
enum DLLNotification {
    DLLN_FormCreated = 256,
    DLLN_FormShown = 272,
    DLLN_FormHidden = 288,
    DLLN_FormDestroyed = 304,
    DLLN_Reserved = 320,
};

// Commands of ExecuteCommand. 5, 6 and 11 are the host's print requests; the others serve a host
// that runs the option form without a user at the screen.
enum DLLCommand {
    DLLC_PrintByConditions = 5,      // [preview]
    DLLC_PrintVoucher = 6,           // [preview, [voucher type, voucher number]]
    DLLC_ExportVoucherPictures = 11, // [voucher key, picture kind, path prefix, dots per inch, extra]
    // [[name, value], ...] for the outputs that follow: "PrintFile" (a PDF file the prints go
    // into), "Printer" (the printer they go to instead), "Copies", "Duplex" ("long", "short" or
    // "none"), "ClosePreview" (the preview closes itself once shown), "PreviewPictures" (a path prefix:
    // the preview saves each page as prefix0001.png, ...), "Job" (an automation object told
    // Progress(step, done, total), Rows(count), Sent(receiver, sent, message) and Printed(vouchers,
    // pages, sheets, file, printer, job ID, counts not raised)), "Subject" and
    // "Body" (the answer of the e-mail subject dialog), "ResendFailed" (a send run goes only to
    // the receivers whose last sending failed). -1 for a name it does not know.
    DLLC_SetHostOutput = 12,
    // [out text (by reference), voucher key or empty]: the composed query, nothing run.
    DLLC_ComposeQuery = 13,
    DLLC_ExportByConditions = 14, // [picture kind, path prefix, dots per inch]
    DLLC_SendByConditions = 15,   // [voucher key or empty]: fax or e-mail as the form's send controls say
};

class TDLLBaseController {
public:
    TDLLBaseController();
    TDLLBaseController(const TDLLBaseController&) = delete;
    TDLLBaseController& operator=(const TDLLBaseController&) = delete;

    // Fields, in declared order.
    platform::Variant HostServices;
    int ResultCode = 0;
    platform::Variant ResultValue;
    TDLLNotifyEvent OnNotify;

    // Slots 0 to 17. In this class 0 to 10 raise an abstract-call error.
    virtual void GetFormVersion(QString& version);         // 0: left untouched without a form
    virtual int IsFormVisible();                           // 1: -1 true, 0 false
    virtual void SetFormVisible(short visible);            // 2: nonzero = true
    virtual quintptr GetFormHandle();                      // 3
    virtual int OpenForm(platform::Variant params);        // 4: 0 success, -1 failure
    virtual int SendRunRequest(platform::Variant request); // 5
    virtual int ExecuteCommand(int command, int reserved, platform::Variant params); // 6
    virtual platform::Variant ShowFormModal();                     // 7: modal result as an integer
    virtual void FreeForm(int reserved);                           // 8
    virtual int GetFormInfo(platform::Variant& info);              // 9
    virtual bool HasNoForm();                                      // 10
    virtual void NotifyFormCreated(platform::Component* sender);   // 11
    virtual void NotifyFormShown(platform::Component* sender);     // 12
    virtual void NotifyFormHidden(platform::Component* sender);    // 13
    virtual void NotifyFormDestroyed(platform::Component* sender); // 14
    virtual void NotifyReserved();                                 // 15
    virtual void Notify(int code, TDLLBaseController* sender);     // 16
    virtual void EndDesign();                                      // 17

    // After the slots, so that slot n stays at position n of the table.
    virtual ~TDLLBaseController();
};

// The module's only export: a new controller of the module's controller class, owned by the caller.
// Null when the module has no controller class or it could not be made; the reason goes to the
// process's log (standard error). No exception leaves it.
extern "C" TDLLBaseController* GetController();
using GetControllerFunc = TDLLBaseController* (*)();
