#pragma once

// The condition form's bookkeeping, shared by the files that implement TfrmBaseGene.

#include "conditions/BaseGene.h"
#include "conditions/HandlerStore.h"

#include <QPointer>

namespace platform {
class ListView;
class MenuItem;
class PopupMenu;
} // namespace platform

struct TfrmBaseGene::Private {
    // Controls
    platform::Panel* baseGeenPA01 = nullptr;
    platform::PageControl* pgOption = nullptr;
    platform::TabSheet* tsOption1 = nullptr;
    platform::TabSheet* tsOption2 = nullptr;
    platform::Label* lblToday = nullptr;
    platform::MaskEdit* edPrintDate = nullptr;
    controls::TF2Button* btnPrintDate = nullptr;
    platform::Panel* Panel1 = nullptr;
    platform::Button* btnOk = nullptr;
    platform::Button* btnCancel = nullptr;
    platform::Button* USERBTN01 = nullptr;
    platform::Button* USERBTN02 = nullptr;
    platform::Panel* USERPAN03 = nullptr;
    conditions::TSocketConnection* MainMidas = nullptr;
    platform::Component* ObjBroker = nullptr;
    platform::PopupMenu* PopupMenu1 = nullptr;

    // The saved-condition panel inside USERPAN03
    platform::Panel* USERPAN01 = nullptr;
    platform::Panel* USERPAN02 = nullptr;
    controls::TF2Button* USERF2004 = nullptr;
    controls::TF2Button* USERF201 = nullptr;
    controls::TF2Button* USERF202 = nullptr;
    platform::ListView* USERLV01 = nullptr;
    platform::MenuItem* N1 = nullptr;
    platform::MenuItem* N2 = nullptr;

    // From the host's parameter array
    QString UserID;
    QString CompanyID;
    QString DBName;
    quintptr HostWindow = 0;

    // Host objects; unassigned when absent
    platform::Variant HostServices;
    platform::Variant VarManager;
    platform::Variant F2Window;
    platform::Variant DatePicker;
    platform::Variant Validator;
    platform::Variant Counter;
    platform::Variant Phrase;
    platform::Variant AppServer;
    bool LocalServer = false;
    quint8 ServiceFlags = 0;

    // Identity
    QString ProgramID;
    QString ServerClass;
    QString ProgramName;
    QString ProgramCaption;
    QString CaptionSuffix;
    QString FormVersion;
    QString RunKind;
    QString DBVersion;
    QString RequiredDBVersion;
    QStringList SysInfo; // name=value

    // Rights
    QString UserRole;
    QString Permissions;
    QString UserGroup;
    bool LookupRight7 = true;
    bool LookupRight8 = true;

    // Messages
    QString ErrorCodes;
    QString ErrorTexts;
    QString LastLookup;
    QString LastCheck;
    QString LastMessage;

    // Condition bookkeeping
    int EnvCount = 9;
    int ConditionCount = 0;
    int SysItemCount = 1;
    platform::Variant ConditionResult;
    QString DateFields;
    QString RequiredFields;
    QStringList SavedColors;
    conditions::HandlerStore SavedDateHandlers;
    conditions::HandlerStore SavedButtonHandlers;
    QStringList UserDefFields; // the controls a saved condition set covers, collected once

    // Run request
    platform::Variant RunRequest = platform::Variant::null();
    bool ByNames = true;
    bool AutoRun = false;

    // Focus and pages
    QList<QPointer<platform::Control>> PageEndControls;
    QPointer<platform::Control> LastFocused;
    bool LeavingPage = false;
    bool CheckFailed = false;
    bool SystemPageReady = false;
    bool UserDefEnabled = true;
    // The date edit whose text the user was last told is no date, with that text.
    QPointer<platform::Control> RejectedDateEdit;
    QString RejectedDateText;

    int ReturnCode = 0;
    platform::Variant ReturnValue;
};
