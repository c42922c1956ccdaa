#pragma once

#include "conversion/KTForm.h"
#include "platform/components/Form.h"
#include "platform/components/MessageDialog.h"
#include "platform/variant/Variant.h"

#include <QStringList>

#include <memory>

namespace platform {
class Button;
class Label;
class MaskEdit;
class PageControl;
class Panel;
class StringGrid;
class TabSheet;
} // namespace platform

namespace controls {
class TF2Button;
class TSelectPanel;
} // namespace controls

namespace conditions {
class TSocketConnection;
struct UserDefDates;
} // namespace conditions

// The generic condition form: program identity, host services and application server, coded
// messages, keys, pages, the system page with the print date, the capture of the conditions that
// the option forms derived from it declare, and the saved condition sets.
//
// Callers (the controller, the host, a layout form reading its owner) use the public members.
// A derived option form uses the protected ones, grouped below by purpose; the form's bookkeeping
// is private.
class TfrmBaseGene : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmBaseGene(platform::Component* owner);
    ~TfrmBaseGene() override;

    // Window messages of lookup buttons and selection panels: F2 / F3 on the control in lParam.
    static constexpr int WM_F2REQUEST = 0x040A;
    static constexpr int WM_F3REQUEST = 0x040B;

    // The host's services object; the controller assigns it before the form is opened.
    const platform::Variant& HostServices() const;
    void SetHostServices(const platform::Variant& services);

    // The login of the host's parameter array and the program, as the form was opened.
    const QString& UserID() const;
    const QString& CompanyID() const;
    const QString& DBName() const;
    const QString& ProgramID() const;
    const QString& ProgramName() const;
    const QString& FormVersion() const;

    // The result the controller hands back to the host when the form is destroyed.
    int ReturnCode() const;
    const platform::Variant& ReturnValue() const;

    // The codes and texts recorded by ReportCode and ReportError, each followed by "; ".
    const QString& ErrorCodes() const;
    const QString& ErrorTexts() const;

    // What a layout form reads from the option form that owns it: the connection to the
    // application server, the server object (which the layout may take from the connection) and
    // the host's system information as name=value lines.
    conditions::TSocketConnection* MainMidas() const;
    const platform::Variant& AppServer() const;
    void SetAppServer(const platform::Variant& server);
    const QStringList& SysInfo() const;
    // The program's caption and the signed-in user's group, which sending writes into its log.
    const QString& ProgramCaption() const;
    const QString& UserGroup() const;

    // Published: the form's date and required-field checks, set to its own handlers at creation.
    platform::NotifyEvent OnDateFieldEnter;
    platform::NotifyEvent OnDateFieldExit;
    platform::NotifyEvent OnRequiredExit;

    // The module file the form belongs to; tests name another one (the program comes from it).
    static void SetModuleFileNameOverride(const QString& fileName);
    static QString ModuleFileName();
    static bool IsStandAlone();

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

    // Virtual operations, in slot order. The controller calls OpenWithParams and ApplyRunRequest;
    // everything else is for derived forms.
protected:
    virtual void InitSystemPage();
    virtual bool CollectConditions();
    virtual void LoadSystemOptions();
    virtual void FillPhrase(platform::Control* control);
    virtual void SetRequiredFields(const QString& list);
    virtual void ConnectHost();

public:
    virtual bool OpenWithParams(const platform::Variant& params);

protected:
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

public:
    // The controller's run request: [ignored, [mode, [by names, values]]].
    virtual void ApplyRunRequest(const platform::Variant& request);

protected:
    // The window's controls, for derived forms to place theirs beside and to extend.
    platform::Panel* baseGeenPA01() const;
    platform::PageControl* pgOption() const;
    platform::TabSheet* tsOption1() const;
    platform::TabSheet* tsOption2() const;
    platform::Label* lblToday() const;
    platform::MaskEdit* edPrintDate() const;
    controls::TF2Button* btnPrintDate() const;
    platform::Panel* Panel1() const;
    platform::Button* btnOk() const;
    platform::Button* btnCancel() const;
    platform::Button* USERBTN01() const;
    platform::Button* USERBTN02() const;

    // Coded messages: "E;000015" and its parameters, the host's message texts, the dialog.
    QString GetMessageText(const QString& type, const QString& id);
    void ReportCode(const QString& code);
    void ReportError(const QString& text);
    int ShowCodeMessage(const QString& type, const QString& id, int buttons, const QStringList& args);
    int ShowMessageText(const QString& text, platform::DialogType type, int buttons);

    // Calls on the host's services; answers pass through the converter once the form is converted.
    bool CheckData(const QString& table, const QString& query, bool queryFlag, platform::Variant& result,
                   const platform::Variant& params);
    void CallServerFunction(const QString& name, const platform::Variant& params, platform::Variant& result);
    QString GetSysInfoValue(const QString& key);
    // Replaces the system information the host gave (name=value lines).
    void SetSysInfo(const QStringList& info);
    int DateKind();
    QString DateSeparator();
    QString PickDate(const QString& text);

    // The program's identity and the optional services it asks for (bit 1 Counter, bit 4 F2Window
    // and DatePicker, bit 8 Phrase).
    void SetProgram(const QString& programId);
    // A caption from elsewhere than the program master data (a form run without host services).
    void SetProgramCaption(const QString& caption);
    const QString& ServerClass() const;
    const QString& CaptionSuffix() const;
    quint8 ServiceFlags() const;
    void AddServiceFlags(quint8 flags);

    // The signed-in user's rights, from the application server's PowerData answer.
    void ParsePowerData(const platform::Variant& powerData);
    const QString& UserRole() const;
    const QString& Permissions() const;
    bool LookupRight7() const;
    bool LookupRight8() const;

    // Conditions: the items the option form declares, date and required fields, the result.
    void SetConditionCount(int n);
    int ConditionCount() const;
    int SysItemCount() const;
    int EnvCount() const;
    const platform::Variant& ConditionResult() const;
    void SetDateFields(const QString& list);
    const QString& DateFields() const;
    void PutDateRange(const QString& from, const QString& to, int index, platform::Variant& data);
    void PutPanelData(controls::TSelectPanel* panel, platform::Variant& data, int index);
    bool DateCheck(platform::Control* control, bool entering);
    bool RequiredCheck(const QString& list);
    bool IsBlank(platform::Control* control);
    QString NormalizeDate(const QString& text);
    QString DateMask();
    QString BlankDate();

    // The controller's run request as the form took it; values by control name stay here for the
    // option form.
    const platform::Variant& RunRequest() const;
    bool ByNames() const;
    bool AutoRun() const;

    // Pages and focus: the controls after which Enter turns the page, and the failure of the last
    // check, which holds the page.
    void SetPageEndControls(const QList<platform::Control*>& controls);
    void AddPageEndControl(platform::Control* control);
    bool CheckFailed() const;
    void SetCheckFailed(bool failed);
    // Moves to the next (or previous) page as a user's tab change would; false on the last page.
    bool MovePage(bool forward);
    void FocusFirstOnPage(platform::TabSheet* page);

    // The saved-condition buttons are shown unless the option form clears this.
    void SetUserDefEnabled(bool enabled);
    bool UserDefEnabled() const;

    // What the controller hands back to the host when the form is destroyed.
    void SetReturnCode(int code);
    void SetReturnValue(const platform::Variant& value);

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

private:
    struct Private;
    std::unique_ptr<Private> d;

    void createControls();
    void createUserDefPanel();
    bool ConfigureConnection();
    bool ConnectAppServer();
    void ShowHelp();
    void SaveColors(platform::Control* container);
    void RestoreColors(platform::Control* container);
    bool CollectUserDefFields();
    void LoadUserDefList();
    void collectUserDefFieldsOf(platform::Control* container);
    conditions::UserDefDates userDefDates();
    bool ensureCounter();
    // Tells the user a condition set's server call did not do what was asked, and why.
    void tellSetFailure(const QString& code, const QString& what, const QString& reason,
                        platform::DialogType type = platform::mtError);
    QString display(const QString& text);
    void hookDateField(platform::Component* c);
    void unhookDateField(platform::Component* c);
    void runDateHandler(platform::Component* sender, bool entering);
    bool isPageEnd(platform::Control* active) const;
    void moveGridCell(platform::StringGrid* grid);
    bool checkByNames(const platform::Variant& values);
    bool datesAreValid();
    void showDetails();
    void openModuleFolder();
    platform::Variant toDatabase(const platform::Variant& v);
    platform::Variant fromDatabase(const platform::Variant& v);
    platform::Variant fromDatabaseIfConverted(const platform::Variant& v);
};
