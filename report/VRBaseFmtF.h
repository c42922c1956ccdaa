#pragma once

#include "conversion/KTForm.h"
#include "platform/report/PageRenderer.h"
#include "platform/variant/Variant.h"
#include "report/PrintCountList.h"
#include "report/PrintOutcome.h"
#include "report/SendLog.h"
#include "report/StyleFiles.h"
#include "report/VRLayoutOwner.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class ClientDataSet;
class MenuItem;
class PopupMenu;
class PrivateRunFolder;
class Report;
class ReportControl;
class RuntimeDesigner;
} // namespace platform

namespace report {
class TSendObserver;
struct SendPage;
} // namespace report

class TfrmVRPreview;
class TfrmVRSendOut;

// What an export run reports beyond its result, and how it treats a run that did not finish.
struct TExportRun {
    // An unfinished run changes no file: the pages wait under hidden names until all are made.
    bool allOrNothing = false;
    QStringList files;                                 // the finished files of the run (empty after removal)
    std::function<void(int page, int pages)> progress; // after each finished picture
};

// The base of every report layout: one report with two remote datasets, the run-time designer
// over it, the preview and print entry points, page pictures and the send list that derived
// layouts fill while the report generates. The window is shown only while it is designed.
class TfrmVRBaseFmt : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmVRBaseFmt(platform::Component* owner);
    ~TfrmVRBaseFmt() override;

    // Components
    platform::Report* QuickRep1;
    platform::ClientDataSet* ClientDataSet1;
    platform::ClientDataSet* ClientDataSet2;
    platform::RuntimeDesigner* DreamDesigner1;
    platform::PopupMenu* PopupMenu1;
    platform::MenuItem* ShowObjectInsp1;
    platform::MenuItem* mnuDOCtoEMF;
    platform::MenuItem* N1;
    platform::MenuItem* nuAlignToGrid;
    platform::MenuItem* nuBringToFront;
    platform::MenuItem* nuSendToBack;
    platform::MenuItem* N5;
    platform::MenuItem* nuAlignSelected;
    platform::MenuItem* nuSize;

    // Set by the option form before the output
    QString ProgramID;
    QString CompanyID;
    QString DBName;
    QString UserID;
    int DateKind = 1;
    QString DateSeparator;
    platform::Variant Validator;
    platform::Variant Counter;
    QString StyleName;
    int OutputMode = 0; // 0 preview, 1 print, 2 send
    int Resolution = 96;
    bool NoMarginX = true;
    bool NoMarginY = true;
    bool ExportMode = false;
    // Whether the run lists its pages to send (SendList): a print or picture export whose layout
    // is freed after it has nothing to send them with.
    bool KeepSendList = true;
    bool Cancelled = false; // set by the Cancel button of a progress window
    // Bytes the pictures of an export may hold at once (down to one page at a time); from the
    // installation's [Export] MemoryBudget (megabytes), 512 MB unless it says otherwise.
    qint64 ExportMemoryBudget = 0;

    // The option form's lists, read where it keeps them
    QStringList SysInfo() const { return m_owner.sysInfo(); }
    QStringList CompanyLines() const { return m_owner.companyLines(); }

    const QStringList& SendList() const { return m_sendList; }
    int PageCounter() const { return m_pageCounter; }
    int SendModes() const { return m_sendModes; }
    bool SendFailed() const { return m_sendFailed; }
    QString ClientPath() const { return m_clientPath; }
    quint8 UIConversion() const { return m_uiConversion; }
    quint8 DBConversion() const { return m_dbConversion; }
    QString GroupKeyText() const { return m_groupKeyText; }
    QString ChsPictureFile() const { return m_chsPictureFile; }

    // Overridable operations, in slot order
    virtual void InitData();
    // 1 when data was opened and rows exist, 0 for no rows, -1 on error.
    virtual int OpenReportData(const platform::Variant& params);
    virtual int OpenReportData2(const platform::Variant& params);
    virtual int OpenReportData3(const platform::Variant& params);
    virtual int OpenReportData4(const platform::Variant& params);
    virtual int OpenReportData5(const platform::Variant& params);
    virtual int OpenReportData6(const platform::Variant& params);
    virtual void AddSendPage(const QString& table, const QString& field, const QString& condition,
                             const QString& receiverKey, const QString& mailAddress, const QString& faxNumber,
                             int page);
    virtual void ConvertPrintedText(platform::ReportControl* sender, QString& text);

    // Output
    bool GenerateReport();
    void ShowPreview();
    // Generates and prints. The print counts the run asks for are raised once the printer took
    // the pages (the PDF file is whole, or the print system accepted the job); a run that fails
    // or is cancelled before counts nothing. The pages are painted straight into the job as they
    // are laid out unless keepPages (a preview goes on showing them). LastPrint says what the
    // last run printed and where.
    bool PrintReport(bool keepPages = false);
    const report::TPrintOutcome& LastPrint() const { return m_lastPrint; }
    void SetDesignMode(bool active);
    bool ExportPages(const QString& prefix, int converterMode, TExportRun* run = nullptr);
    bool RenderPage(QString& fileName, int converterMode, int page, bool rotate);

    // Sending: kind 1 e-mail, 2 fax to the server whose address stands in the caption's
    // parentheses. False when the report did not generate or has nobody to send to.
    bool SendReport(int kind, int converterMode, const QString& serverCaption);
    // One send-log row from "receiver|message[|date|time]"; failed when SendFailed is set.
    void WriteSendLog(const QString& message);
    // A caller without a user at the screen answers the subject dialog and follows the run; none
    // (the default) shows the dialog.
    void SetSendObserver(report::TSendObserver* observer) { m_sendObserver = observer; }
    // Stops the hand-over under way, where the mail client or fax application can stop one (its
    // Cancel).
    void CancelHandOver();
    // Leaves in the send list only the receivers whose last send-log row (sent or failed) of this
    // company, this program and this channel says the sending failed; answers how many are left.
    int KeepFailedReceivers(report::SendChannel channel);

    // Host calls and helpers. While PrintReport generates, a print count is kept for the end of
    // the run and 0 is answered.
    int UpdatePrintCount(const platform::Variant& params);
    int RunFreeSQL(const QString& sql);
    QString GetSysInfoValue(const QString& name) const;
    QString GetTempPrefix();
    QString GetStyleFileName(const QString& styleName) const;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    // Start of a run and each logical page; voucher layouts extend both.
    virtual void QuickRep1BeforePrint(platform::Report* sender, bool& print);
    virtual void QuickRep1StartPage(platform::Report* sender);

    // Sends the query to the dataset's provider, so the application server runs it, and opens the
    // rows: 1 with rows, 0 without (the dataset closed again), -1 when the server refused the
    // query or its answer could not be read.
    int OpenRemoteData(platform::ClientDataSet* dataSet, const platform::Variant& query);

    void SetSendModes(int modes) { m_sendModes = modes; }
    void SetGroupKeyText(const QString& text) { m_groupKeyText = text; }
    void SetSendFailed(bool failed) { m_sendFailed = failed; }
    void ClearSendList() { m_sendList.clear(); }
    void SetPageCounter(int n) { m_pageCounter = n; }

    // The e-mail and fax runs over the send list, and the pictures of one receiver's pages. The
    // pages whose send count is to be raised once the pictures were handed over go to `counted`.
    void SendByMail(int converterMode);
    void SendByFax(int converterMode, const QString& serverAddress);
    bool MakeAttachments(const QString& records, const QString& prefix, QStringList& files, int converterMode,
                         bool rotate, QList<report::SendPage>* counted = nullptr);

    // Designer events and menu items
    void DreamDesigner1ActiveChanged(platform::RuntimeDesigner* designer);
    void DreamDesigner1KeyDown(platform::RuntimeDesigner* designer, int& key, platform::ShiftState shift);
    void DreamDesigner1LoadChanges(platform::RuntimeDesigner* designer, bool& handled);
    void DreamDesigner1SaveChanges(platform::RuntimeDesigner* designer, bool& handled, bool& failed);
    void ShowObjectInsp1Click(platform::Component* sender);
    void mnuDOCtoEMFClick(platform::Component* sender);
    void nuAlignToGridClick(platform::Component* sender);
    void nuBringToFrontClick(platform::Component* sender);
    void nuSendToBackClick(platform::Component* sender);
    void nuAlignSelectedClick(platform::Component* sender);
    void nuSizeClick(platform::Component* sender);
    void FormClose(platform::Component* sender, platform::CloseAction& action);

private:
    void createComponents();
    void createMenu();
    void connectDesigner();
    void hookPrintConversion();
    void showError(const QString& text);
    report::BackgroundStyle backgroundStyle() const;
    void fillFaxMenu(TfrmVRPreview* preview);
    // Safe on any thread when showError is given (it then receives the converter's errors).
    bool savePicture(QImage picture, int dotsPerInch, QString& fileName, int converterMode,
                     const std::function<void(const QString&)>& showError = {}) const;
    platform::PageImageOptions pageImageOptions(int page, bool rotate) const;
    void writeSendLogRow(report::SendLogMessage message);
    // An outcome of the receiver; it completes the receiver's pending row when there is one.
    void logSend(const QString& receiver, const QString& text, const QString& dateAndTime = {});
    bool completePendingRow(const report::SendLogMessage& outcome, QString& problem);
    // The pending row right before a hand-over; false (nothing may be handed over) when it
    // could not be written.
    bool markPending(const QString& receiver, report::SendChannel channel);
    // Asks before a receiver whose hand-over of an earlier run was never completed is sent again.
    // Empty when the receiver is to be sent; otherwise the receiver is done, and the answer says
    // whether the run goes on.
    std::optional<bool> settleUnfinished(const QString& receiver, report::SendChannel channel);
    void raiseSendCounts(const QList<report::SendPage>& pages);
    // Answers how many counts were not raised.
    int raisePrintCounts(const report::PrintCountList& counts);
    // Coded messages ("E;000061;...") in the host's message texts, through the converter's dialog.
    QString codedText(const QString& code);
    int showCoded(const QString& code, int dialogType, int buttons);
    void noteSendProblem(const QString& code);
    void reportSendProblems();
    void askSubject(QString& subject, QString& body);
    void noteReference(const platform::Variant& item, report::SendChannel channel,
                       const QList<report::SendPage>& counted);
    bool isQueued(const platform::Variant& item) const;
    platform::Variant m_handingOver;       // the mail item or fax job while it is handed over
    TfrmVRSendOut* m_mailWindow = nullptr; // the send window of an e-mail run
    // The pending row of a mail left in the outbox or a fax left in the spool, as such.
    void logQueued(const QString& receiver, report::SendChannel channel);
    // GetTempPrefix's file prefix inside a private folder of this run, which folder keeps.
    QString attachmentPrefix(std::unique_ptr<platform::PrivateRunFolder>& folder);
    bool mailReceiver(const platform::Variant& mapi, int index, int count, const QString& line,
                      const QString& prefix, int converterMode, const QString& subject, const QString& body);
    bool faxReceiver(int index, int count, const QString& line, const QString& prefix, int converterMode,
                     const QString& serverAddress, TfrmVRSendOut* window);

    report::TVRLayoutOwner m_owner;
    QStringList m_sendList;
    int m_pageCounter = 0;
    int m_sendModes = 0;
    bool m_sendFailed = false;
    QString m_clientPath;
    quint8 m_uiConversion = 0;
    quint8 m_dbConversion = 0;
    QString m_groupKeyText;
    QString m_chsPictureFile;
    QPointer<TfrmVRPreview> m_preview;
    report::TSendObserver* m_sendObserver = nullptr;
    std::optional<report::SendLogMessage> m_pendingRow; // of the receiver being handed over
    report::SendChannel m_pendingChannel = report::SendChannel::Mail;
    QStringList m_sendProblems; // coded messages for the end of the run
    bool m_collectPrintCounts = false;
    QHash<QString, QString> m_convertedTexts; // ConvertPrintedText's, for the run
    report::PrintCountList m_printCounts;
    report::TPrintOutcome m_lastPrint;
};
