#pragma once

#include "conditions/HandlerStore.h"
#include "conditions/SocketConnection.h"
#include "conversion/KTForm.h"
#include "platform/components/Form.h"
#include "platform/components/MessageDialog.h"
#include "platform/variant/Variant.h"

#include <QPointer>
#include <QStringList>

namespace platform {
class Button;
class Label;
class ListView;
class MaskEdit;
class MenuItem;
class PageControl;
class Panel;
class PopupMenu;
class StringGrid;
class TabSheet;
} // namespace platform

namespace controls {
class TF2Button;
class TSelectPanel;
} // namespace controls

// The generic condition form: program identity, host services and application server, coded
// messages, keys, pages, the system page with the print date, and the capture of the conditions
// that the option forms derived from it declare.
class TfrmBaseGene : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmBaseGene(platform::Component* owner);
    ~TfrmBaseGene() override;

    // Window messages of lookup buttons and selection panels: F2 / F3 on the control in lParam.
    static constexpr int WM_F2REQUEST = 0x040A;
    static constexpr int WM_F3REQUEST = 0x040B;

    // Controls
    platform::Panel* baseGeenPA01;
    platform::PageControl* pgOption;
    platform::TabSheet* tsOption1;
    platform::TabSheet* tsOption2;
    platform::Label* lblToday;
    platform::MaskEdit* edPrintDate;
    controls::TF2Button* btnPrintDate;
    platform::Panel* Panel1;
    platform::Button* btnOk;
    platform::Button* btnCancel;
    platform::Button* USERBTN01;
    platform::Button* USERBTN02;
    platform::Panel* USERPAN03;
    conditions::TSocketConnection* MainMidas;
    platform::Component* ObjBroker;
    platform::PopupMenu* PopupMenu1;

    // The saved-condition panel inside USERPAN03
    platform::Panel* USERPAN01;
    platform::Panel* USERPAN02;
    controls::TF2Button* USERF2004;
    controls::TF2Button* USERF201;
    controls::TF2Button* USERF202;
    platform::ListView* USERLV01;
    platform::MenuItem* N1;
    platform::MenuItem* N2;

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

    // Bit 1 Counter, bit 4 F2Window and DatePicker, bit 8 Phrase.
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

    // The result the controller hands back to the host when the form closes.
    int ReturnCode = 0;
    platform::Variant ReturnValue;

    // Published: the form's date and required-field checks, set to its own handlers at creation.
    platform::NotifyEvent OnDateFieldEnter;
    platform::NotifyEvent OnDateFieldExit;
    platform::NotifyEvent OnRequiredExit;

    // Virtual operations, in slot order
    virtual void InitSystemPage();
    virtual bool CollectConditions();
    virtual void LoadSystemOptions();
    virtual void FillPhrase(platform::Control* control);
    virtual void SetRequiredFields(const QString& list);
    virtual void ConnectHost();
    virtual bool OpenWithParams(const platform::Variant& params);
    virtual bool PutSystemData(platform::Variant& data, int optionItems);
    virtual bool ApplyRunValues(const platform::Variant& values);
    virtual bool PutEnvironment(platform::Variant& env, int count);
    virtual bool PutSystemTexts(platform::Variant& texts, int optionItems);
    virtual void ApplyRights();
    virtual void OpenLookup(const QString& table, const QString& query, platform::Variant& result,
                            const QString& version, bool multiSelect, const platform::Variant& current,
                            const platform::Variant& params);
    virtual void BeforeServerConnect(conditions::TSocketConnection* connection);

    // Dynamic operations
    virtual void F2Pressed(int key, platform::Control* control);
    virtual void F3Pressed(int key, platform::Control* control);
    virtual void AttachHostServices();
    virtual void AttachOptionalServices();

    // The controller's run request: [ignored, [mode, [by names, values]]].
    virtual void ApplyRunRequest(const platform::Variant& request);

    // Coded messages
    QString GetMessageText(const QString& type, const QString& id);
    void ReportCode(const QString& code);
    void ReportError(const QString& text);
    int ShowCodeMessage(const QString& type, const QString& id, int buttons, const QStringList& args);
    int ShowMessageText(const QString& text, platform::DialogType type, int buttons);

    // Host calls
    bool CheckData(const QString& table, const QString& query, bool queryFlag, platform::Variant& result,
                   const platform::Variant& params);
    void CallServerFunction(const QString& name, const platform::Variant& params, platform::Variant& result);
    QString GetSysInfoValue(const QString& key);
    int DateKind();
    QString DateSeparator();
    void SetConditionCount(int n);
    void ParsePowerData(const platform::Variant& powerData);
    QString PickDate(const QString& text);
    void SetProgram(const QString& programId);
    bool ConfigureConnection();
    bool ConnectAppServer();
    void ShowHelp();

    // Saved condition sets
    bool CollectUserDefFields();
    void LoadUserDefList();

    // Condition capture
    void PutDateRange(const QString& from, const QString& to, int index, platform::Variant& data);
    void PutPanelData(controls::TSelectPanel* panel, platform::Variant& data, int index);
    void SetDateFields(const QString& list);
    bool DateCheck(platform::Control* control, bool entering);
    bool RequiredCheck(const QString& list);
    bool IsBlank(platform::Control* control);
    QString NormalizeDate(const QString& text);
    QString DateMask();
    QString BlankDate();
    void SaveColors(platform::Control* container);
    void RestoreColors(platform::Control* container);

    // The module file the form belongs to; tests name another one (the program comes from it).
    static void SetModuleFileNameOverride(const QString& fileName);
    static QString ModuleFileName();
    static bool IsStandAlone();

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    // Event handlers of the form and its controls
    void FormKeyDown(platform::Component* sender, int& key, platform::ShiftState shift);
    void FormKeyPress(platform::Component* sender, QChar& ch);
    void FormShowHandler(platform::Component* sender);
    void FormCloseHandler(platform::Component* sender, platform::CloseAction& action);
    void FormDestroyHandler(platform::Component* sender);
    void pgOptionChange(platform::Component* sender);
    void pgOptionChanging(platform::Component* sender, bool& allow);
    void tsOption2Show(platform::Component* sender);
    void btnOkClick(platform::Component* sender);
    void btnCancelClick(platform::Component* sender);
    void USERBTN01Click(platform::Component* sender);
    void USERBTN02Click(platform::Component* sender);
    void USERF201Click(platform::Component* sender);
    void USERF202Click(platform::Component* sender);
    void USERF2004Click(platform::Component* sender);
    void USERLV01DblClick(platform::Component* sender);
    void DateFieldEnter(platform::Component* sender);
    void DateFieldExit(platform::Component* sender);
    void RequiredExit(platform::Component* sender);

    // Moves to the next (or previous) page as a user's tab change would; false on the last page.
    bool MovePage(bool forward);
    void FocusFirstOnPage(platform::TabSheet* page);

private:
    void createControls();
    void createUserDefPanel();
    void collectUserDefFieldsOf(platform::Control* container);
    bool ensureCounter();
    QString display(const QString& text);
    void hookDateField(platform::Component* c);
    void unhookDateField(platform::Component* c);
    void runDateHandler(platform::Component* sender, bool entering);
    bool isPageEnd(platform::Control* active) const;
    void moveGridCell(platform::StringGrid* grid);
    bool checkByNames(const platform::Variant& values);
    void showDetails();
    void openModuleFolder();
    platform::Variant toDatabase(const platform::Variant& v);
    platform::Variant fromDatabase(const platform::Variant& v);
    platform::Variant fromDatabaseIfConverted(const platform::Variant& v);
    bool m_listsCreated = false;
};
