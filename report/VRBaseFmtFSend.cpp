// Sending the generated report by e-mail or fax: each receiver of the send list gets the pictures
// of its own pages, and every outcome becomes a row of the send log.
#include "report/VRBaseFmtF.h"

#include "report/LayoutError.h"
#include "report/ProgressScope.h"
#include "report/SendAlert.h"
#include "report/SendList.h"
#include "report/SendObserver.h"
#include "report/SendRecords.h"
#include "report/VRConvPicF.h"
#include "report/VREmailSubjectF.h"
#include "report/VRSendOutF.h"

#include "platform/automation/AutomationObject.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/Label.h"
#include "platform/components/Panel.h"
#include "platform/components/ProgressBar.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"
#include "platform/system/NativePath.h"
#include "platform/system/PrivateRunFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

#include <functional>
#include <memory>

using platform::Variant;
using platform::VariantArgs;

namespace {

// Hands the pages of the generated report to a mail client or a fax application, one receiver
// after the other. SendReport makes sure there are finished pages and starts SendByMail or
// SendByFax, which set up what the whole run shares: a private picture folder, the progress window
// and the Cancelled flag. For each line of the send list, mailReceiver or faxReceiver then makes
// the pictures with MakeAttachments, writes a pending row, hands over and logs the outcome; its
// result says whether the run goes on. Print counts are raised after a completed hand-over, or
// noted in the item when it was queued. Problems with rows and counts are gathered and shown when
// the run ends.
const QString FaxLog = QStringLiteral("SendToFax");
const QString MailLog = QStringLiteral("SendToMail");
const QString SendLogLog = QStringLiteral("SendLog");
const QString FaxMissing = QStringLiteral("Can not create application NrvFax!! Maybe have not registered!!");
const QString AttachError = QStringLiteral("Generate attach file error!");
const QString MailSendError = QStringLiteral("Send e-Mail error!");
const QString FaxSendError = QStringLiteral("Send Fax error!");
const QString SocketNotReady = QStringLiteral(",Maybe Socket not ready!!");

// sendfax takes TIFF, PDF or PostScript: fax pages are always 1-bit G4 TIFF pictures.
constexpr int FaxPictureMode = 3;
constexpr int FaxResolution = 200;
// Outlook's number for the Inbox, as GetDefaultFolder takes it.
constexpr int MailFolderInbox = 6;

// A file that is already gone is passed over, and the emptied list makes a second call harmless.
void removeFiles(QStringList& files) {
    for (const QString& f : files)
        QFile::remove(platform::nativePath(f));
    files.clear();
}

// What stands between the caption's first "(" and the next ")": the server's address.
QString addressInCaption(const QString& caption) {
    // For "Main(fax1)" the parentheses stand at 4 and 9, so mid(5, 4) gives "fax1". Without "("
    // the address is empty; without ")" it runs to the end of the caption.
    const qsizetype open = caption.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    const qsizetype close = caption.indexOf(QLatin1Char(')'), open + 1);
    return close < 0 ? caption.mid(open + 1) : caption.mid(open + 1, close - open - 1);
}

// Whatever way a run ends, the user hears of the send log rows and counts it could not write.
class SendProblemsShown {
public:
    // The function must not be empty: the destructor calls it without a test, and an exception
    // from there would end the program.
    explicit SendProblemsShown(std::function<void()> show) : m_show(std::move(show)) {}
    ~SendProblemsShown() { m_show(); }
    SendProblemsShown(const SendProblemsShown&) = delete;
    SendProblemsShown& operator=(const SendProblemsShown&) = delete;

private:
    std::function<void()> m_show;
};

// A fax run renders at fax resolution and comes back to the screen's afterwards, also when it fails.
class FaxResolutionScope {
public:
    // Holds a reference to the caller's field, which must outlive the scope. The 96 put back at
    // the end is also what pageImageOptions takes for a resolution below 1.
    explicit FaxResolutionScope(int& resolution) : m_resolution(resolution) { m_resolution = FaxResolution; }
    ~FaxResolutionScope() { m_resolution = 96; }
    FaxResolutionScope(const FaxResolutionScope&) = delete;
    FaxResolutionScope& operator=(const FaxResolutionScope&) = delete;

private:
    int& m_resolution;
};

// The pictures of a run go into a folder of their own below the temporary folder, the owner's
// alone, so that two runs never meet and a killed one leaves nothing readable; the file names inside
// are the usual ones. The folder goes with the run (or, after a crash, with the next one).
QString attachmentPrefix(const QString& usualPrefix, std::unique_ptr<platform::PrivateRunFolder>& folder) {
    // The usual prefix is split into folder and file name: for /tmp/ABC a run folder is made below
    // /tmp and the result is that folder's path followed by /ABC. The caller owns the folder
    // through the second argument and must keep it for as long as the pictures are needed.
    const QFileInfo usual(platform::nativePath(usualPrefix));
    folder =
        std::make_unique<platform::PrivateRunFolder>(usual.absolutePath(), QStringLiteral("corvane-send"));
    if (!folder->isValid())
        throw report::LayoutError(QStringLiteral("No folder for the pictures in %1: %2")
                                      .arg(usual.absolutePath(), folder->errorString()));
    return QDir(folder->path()).filePath(usual.fileName());
}

} // namespace

// The leading :: reaches the free function above; without it the name would find this member
// itself. GetTempPrefix can throw a LayoutError as well, so callers handle both failures in one
// catch.
QString TfrmVRBaseFmt::attachmentPrefix(std::unique_ptr<platform::PrivateRunFolder>& folder) {
    return ::attachmentPrefix(GetTempPrefix(), folder);
}

// Kind 1 is e-mail and 2 is fax. True means that a run was started, not that the receivers were
// reached: their outcomes are in the send log, and m_sendFailed starts afresh with each receiver.
// False means that there were no finished pages, no receivers or no such kind.
bool TfrmVRBaseFmt::SendReport(int kind, int converterMode, const QString& serverCaption) {
    m_sendFailed = false;
    const platform::ReportPrinter* printer = QuickRep1->printer();
    if (!printer || !printer->finished()) {
        // Generated as for the preview: a voucher that is sent does not count as printed.
        OutputMode = 0;
        if (!GenerateReport() || !QuickRep1->printer()->finished())
            return false;
    }
    OutputMode = 2;
    // The list can be empty after KeepFailedReceivers has run and found no receiver whose last
    // sending failed.
    if (m_sendList.isEmpty())
        return false;
    if (kind == 1)
        SendByMail(converterMode);
    else if (kind == 2)
        SendByFax(converterMode, addressInCaption(serverCaption));
    else
        return false;
    return true;
}

// Sets up the run before the first receiver: mail client, picture folder, subject and text, then
// the window. A failure in the first three ends the run with an alert and a row under "Email", as
// no receiver has been reached yet.
void TfrmVRBaseFmt::SendByMail(int converterMode) {
    // Declared before the folder and the window scope, so it is destroyed after them: the problems
    // are shown when both are done with, on the early returns too.
    const SendProblemsShown shown([this] { reportSendProblems(); });
    Variant mapi;
    try {
        const Variant outlook(platform::CreateAutomationObject(QStringLiteral("Outlook.Application")));
        mapi = platform::invoke(outlook, QStringLiteral("GetNamespace"), {QStringLiteral("MAPI")});
    } catch (const platform::AutomationError& e) {
        m_sendFailed = true;
        report::SendAlert(MailLog, QStringLiteral("Create Outlook error! ") + e.text());
        logSend(QStringLiteral("Email"), QStringLiteral("Create Outlook error!"));
        return;
    }
    std::unique_ptr<platform::PrivateRunFolder> folder;
    QString prefix;
    try {
        prefix = attachmentPrefix(folder);
    } catch (const report::LayoutError& e) {
        m_sendFailed = true;
        report::SendAlert(MailLog, AttachError + QLatin1Char(' ') + e.text());
        logSend(QStringLiteral("Email"), AttachError);
        return;
    }

    QString subject;
    QString body;
    try {
        askSubject(subject, body);
        // The mail client runs in the system's code page: texts typed in the other one are
        // converted once for the whole run.
        const QString system = KtConverter->SystemCodePage;
        // System code page 936 with conversion 3 turns Big5 text into GB, and 950 with conversion
        // 1 does the reverse. Other pairs leave the texts as typed.
        if (system == QLatin1String("936") && m_uiConversion == 3) {
            subject = KtConverter->Big5ToGB(subject);
            body = KtConverter->Big5ToGB(body);
        } else if (system == QLatin1String("950") && m_uiConversion == 1) {
            subject = KtConverter->GBToBig5(subject);
            body = KtConverter->GBToBig5(body);
        }
    } catch (const platform::AutomationError& e) {
        m_sendFailed = true;
        report::SendAlert(MailLog, MailSendError + QLatin1Char(' ') + e.text());
        logSend(QStringLiteral("Email"), MailSendError);
        return;
    }

    // The send window shows the receiver being handed over; its Cancel stops that hand-over.
    Cancelled = false;
    auto* window = new TfrmVRSendOut(this);
    const report::ProgressScope scope(this, window);
    window->ProgressBar1->setMin(1);
    window->ProgressBar1->setMax(m_pageCounter);
    window->ProgressBar1->setPosition(0);
    KtConverter->ConvertForm(window, false);
    window->show();
    // Lent to mailReceiver for its progress display. The guard is declared after the scope and so
    // runs before it, which clears the pointer while the window is still in the scope's care.
    m_mailWindow = window;
    const auto forget = qScopeGuard([this] { m_mailWindow = nullptr; });

    // The loop walks a copy, so a change to m_sendList while the run handles events cannot upset
    // it.
    const QStringList lines = m_sendList;
    for (int i = 0; i < lines.size(); ++i) {
        if (!mailReceiver(mapi, i + 1, int(lines.size()), lines[i], prefix, converterMode, subject, body))
            return;
    }
}

// An observer, when set, answers in place of the dialog, and no window opens.
void TfrmVRBaseFmt::askSubject(QString& subject, QString& body) {
    // value(0) gives an empty text when there are no company lines, where an index would be out of
    // range; the proposal then begins with the hyphen.
    const QStringList company = CompanyLines();
    const QString proposed =
        KtConverter->ToDisplay(company.value(0) + QLatin1Char('-') + m_owner.programCaption()).toText();
    // A dialog closed without OK leaves both empty: the mails go out without them.
    if (m_sendObserver) {
        // The observer may have written to the texts before it declined, so they are emptied here.
        if (!m_sendObserver->AnswerSubject(proposed, subject, body)) {
            subject.clear();
            body.clear();
        }
        return;
    }
    auto* dialog = new TfrmEmailSubject(this);
    KtConverter->ConvertForm(dialog, false);
    dialog->SetSubject(proposed);
    // The texts are read before free() below, as they belong to the dialog.
    if (dialog->showModal() == platform::mrOk) {
        subject = dialog->Subject;
        body = dialog->Body;
    }
    dialog->free();
}

// One receiver of an e-mail run. A mail the client refuses fails this receiver only; pictures that
// cannot be made, or a send log that cannot hold the hand-over, end the run (false).
bool TfrmVRBaseFmt::mailReceiver(const Variant& mapi, int index, int count, const QString& line,
                                 const QString& prefix, int converterMode, const QString& subject,
                                 const QString& body) {
    // Both belong to one receiver. A failure left over from the last one would keep this one's
    // final row from being logged, and an old pending row would end up in this mail's reference.
    m_sendFailed = false;
    m_pendingRow.reset();
    const report::SendLine receiver = report::ParseSendLine(line);
    if (m_sendObserver)
        m_sendObserver->ReceiverStarted(receiver.receiver, index, count);
    // Tested before the pictures are made: the row says why this receiver got nothing, and true
    // lets the run go on to the next.
    if (receiver.mailAddress.isEmpty()) {
        m_sendFailed = true;
        logSend(receiver.receiver, QStringLiteral("Not assign e-Mail address!"));
        return true;
    }
    if (receiver.mailAddress.contains(QChar(report::SeparatorInAddress))) {
        m_sendFailed = true;
        report::SendAlert(MailLog, MailSendError + QLatin1Char(' ') + receiver.receiver +
                                       QStringLiteral(" <") + report::AddressAsGiven(receiver.mailAddress) +
                                       QStringLiteral(">: the e-mail address contains \"|\""));
        logSend(receiver.receiver, MailSendError);
        return true;
    }
    // An answer here finishes the receiver without a new mail, and its value says whether the run
    // goes on. No answer means that the mail is to be made now.
    if (const std::optional<bool> settled = settleUnfinished(receiver.receiver, report::SendChannel::Mail))
        return *settled;
    QStringList files;
    QList<report::SendPage> counted;
    // MakeAttachments removes its own pictures when it fails, so there is nothing to clean up
    // here.
    if (!MakeAttachments(receiver.records, prefix, files, converterMode, false, &counted)) {
        m_sendFailed = true;
        logSend(receiver.receiver, AttachError);
        return false;
    }
    const QString who =
        receiver.receiver + QStringLiteral(" <") + receiver.mailAddress + QStringLiteral(">: ");
    // goOn is the method's result and queued picks the final row. A refused mail leaves goOn true
    // and sets m_sendFailed instead.
    bool goOn = true;
    bool queued = false;
    try {
        // A new item is added to the Inbox's own collection and filled in below. Whatever throws
        // before markPending has left no pending row behind.
        const Variant folder = platform::invoke(mapi, QStringLiteral("GetDefaultFolder"), {MailFolderInbox});
        const Variant items = platform::invoke(folder, QStringLiteral("Items"));
        const Variant item = platform::invoke(items, QStringLiteral("Add"));
        item.toObject()->setProperty(QStringLiteral("To"), receiver.mailAddress);
        item.toObject()->setProperty(QStringLiteral("Subject"), subject);
        item.toObject()->setProperty(QStringLiteral("Body"), body);
        const Variant attachments = platform::invoke(item, QStringLiteral("Attachments"));
        for (const QString& file : files)
            platform::invoke(attachments, QStringLiteral("Add"), {file});
        // The pending row is written after the mail is complete and right before it is sent, so a
        // run that breaks off during Send has left a trace in the log. Without that row the mail
        // is not sent.
        if (markPending(receiver.receiver, report::SendChannel::Mail)) {
            // Has to come before Send: the note must be on the item when the client decides to
            // keep it for later.
            noteReference(item, report::SendChannel::Mail, counted);
            if (m_mailWindow) {
                m_mailWindow->txtReceiver->setCaption(receiver.receiver);
                m_mailWindow->txtReceiveCnt->setCaption(QString::asprintf("%d/%d", index, count));
                m_mailWindow->txtPageCnt->setCaption(
                    QString::asprintf("%d/%d", int(files.size()), int(files.size())));
                // The attachments go out as one mail, so the bar moves by all of them at once:
                // three pictures advance it by 3 and the page count reads 3/3.
                m_mailWindow->ProgressBar1->setPosition(m_mailWindow->ProgressBar1->position() +
                                                        int(files.size()));
                m_mailWindow->widget()->repaint();
            }
            // While the mail client waits for its server, the window's Cancel can stop it.
            m_handingOver = item;
            // Runs on an exception too, before the catch block below, so that a later cancel does
            // not reach an item whose hand-over is over.
            const auto handedOrFailed = qScopeGuard([this] { m_handingOver = Variant(); });
            const Variant answer = platform::invoke(item, QStringLiteral("Send"));
            if (m_sendObserver)
                m_sendObserver->HandedOver(receiver.receiver);
            // A queued mail has not left yet: its counts are not raised here but travel in the
            // reference set by noteReference.
            queued = isQueued(item);
            if (queued) {
                report::SendAlert(MailLog, report::QueuedText(report::SendChannel::Mail) + QLatin1Char(' ') +
                                               who + answer.toText());
            } else {
                report::SendAlert(MailLog, QStringLiteral("Send e-Mail Complete ! ") + who + answer.toText());
                raiseSendCounts(counted);
            }
        } else {
            goOn = false;
        }
    } catch (const platform::AutomationError& e) {
        // Covers the whole exchange with the mail client, from opening the folder to Send. The row
        // is logged here, and m_sendFailed keeps the end of the method from adding a success row.
        m_sendFailed = true;
        report::SendAlert(MailLog, MailSendError + QLatin1Char(' ') + who + e.text());
        logSend(receiver.receiver, MailSendError);
        // A hand-over the user cancelled ends the run.
        if (Cancelled)
            goOn = false;
    }
    removeFiles(files);
    // Failures have logged their row where they happened, so this adds one for a receiver that
    // went through: queued or complete. A run stopped by markPending gets neither.
    if (goOn && !m_sendFailed && queued)
        logQueued(receiver.receiver, report::SendChannel::Mail);
    else if (goOn && !m_sendFailed)
        logSend(receiver.receiver, QStringLiteral("Send e-Mail Complete !"));
    return goOn;
}

// The converter mode of the caller is not used, hence the unnamed parameter: receivers get
// FaxPictureMode. The server address is handed on as it was cut from the caption, and may be
// empty.
void TfrmVRBaseFmt::SendByFax(int, const QString& serverAddress) {
    // Needed for the first() below, which must not be called on an empty list.
    if (m_sendList.isEmpty())
        return;
    const SendProblemsShown shown([this] { reportSendProblems(); });
    Cancelled = false;
    // Set before any picture is made and kept until the last receiver is done, because
    // pageImageOptions reads Resolution anew for each page.
    const FaxResolutionScope resolution(Resolution);
    std::unique_ptr<platform::PrivateRunFolder> folder;
    QString prefix;
    try {
        prefix = attachmentPrefix(folder);
    } catch (const report::LayoutError& e) {
        m_sendFailed = true;
        report::SendAlert(FaxLog, AttachError + QLatin1Char(' ') + e.text());
        // No receiver has started yet, so the row goes under the first one of the list.
        logSend(report::ParseSendLine(m_sendList.first()).receiver, AttachError);
        return;
    }
    auto* window = new TfrmVRSendOut(this);
    const report::ProgressScope scope(this, window);
    window->ProgressBar1->setMin(1);
    window->ProgressBar1->setMax(m_pageCounter);
    window->ProgressBar1->setPosition(0);
    KtConverter->ConvertForm(window, false);
    window->show();

    const QStringList lines = m_sendList;
    for (int i = 0; i < lines.size(); ++i) {
        if (!faxReceiver(i + 1, int(lines.size()), lines[i], prefix, FaxPictureMode, serverAddress, window))
            return;
    }
}

// One receiver of a fax run. A fax the application refuses fails this receiver only; a missing fax
// application, pictures that cannot be made, a send log that cannot hold the hand-over and a
// cancel end the run (false).
bool TfrmVRBaseFmt::faxReceiver(int index, int count, const QString& line, const QString& prefix,
                                int converterMode, const QString& serverAddress, TfrmVRSendOut* window) {
    m_sendFailed = false;
    m_pendingRow.reset();
    const report::SendLine receiver = report::ParseSendLine(line);
    if (m_sendObserver)
        m_sendObserver->ReceiverStarted(receiver.receiver, index, count);
    // Each receiver gets a job of its own. It is created before the number is looked at, so a
    // missing fax application ends the run even when this receiver has no number.
    Variant job;
    try {
        const Variant fax(platform::CreateAutomationObject(QStringLiteral("NRVFAX.APP")));
        job = platform::invoke(fax, QStringLiteral("SendFax"));
    } catch (const platform::AutomationError& e) {
        m_sendFailed = true;
        report::SendAlert(FaxLog, FaxMissing);
        report::SendAlert(FaxLog, e.text());
        logSend(receiver.receiver, FaxMissing);
        return false;
    }
    // No server is connected yet, so this return and the ones up to the pictures need no
    // disconnect.
    if (receiver.faxNumber.isEmpty()) {
        m_sendFailed = true;
        logSend(receiver.receiver, QStringLiteral("Not assign fax number!"));
        return true;
    }
    if (receiver.faxNumber.contains(QChar(report::SeparatorInAddress))) {
        m_sendFailed = true;
        report::SendAlert(FaxLog, FaxSendError + QLatin1Char(' ') + receiver.receiver + QLatin1Char(' ') +
                                      report::AddressAsGiven(receiver.faxNumber) +
                                      QStringLiteral(": the fax number contains \"|\""));
        logSend(receiver.receiver, FaxSendError);
        return true;
    }
    if (const std::optional<bool> settled = settleUnfinished(receiver.receiver, report::SendChannel::Fax))
        return *settled;
    window->txtReceiver->setCaption(receiver.receiver);
    window->txtReceiveCnt->setCaption(QString::asprintf("%d/%d", index, count));
    QStringList files;
    QList<report::SendPage> counted;
    if (!MakeAttachments(receiver.records, prefix, files, converterMode, true, &counted)) {
        m_sendFailed = true;
        logSend(receiver.receiver, AttachError);
        return false;
    }

    // 127.0.0.1 stands for the fax application's own default server.
    Variant address(serverAddress.trimmed() == QLatin1String("127.0.0.1") ? QString() : serverAddress);
    // Stays empty until the fax is handed over. The same text then goes to the fax application
    // behind the database name and into the final log row, so the two can be matched.
    QString handedOver;
    bool goOn = true;
    bool queued = false;
    try {
        // The address is passed by reference, so the message about a failed connection shows it as
        // it stands after the call.
        VariantArgs connectArgs{Variant::reference(address)};
        if (platform::invoke(job, QStringLiteral("ConnectFaxServer"), connectArgs).toBool()) {
            for (int k = 0; k < files.size(); ++k) {
                window->ProgressBar1->setPosition(window->ProgressBar1->position() + 1);
                window->txtPageCnt->setCaption(QString::asprintf("%d/%d", k + 1, int(files.size())));
                window->widget()->repaint();
                platform::invoke(job, QStringLiteral("AddFaxFile"), {files[k]});
                if (m_sendObserver)
                    m_sendObserver->FaxPageAdded(k + 1, int(files.size()));
                // Lets the window's Cancel be noticed between two files; the rest of the files are
                // then not added.
                QCoreApplication::processEvents();
                if (Cancelled)
                    break;
            }
            // The order matters: after a cancel markPending is not called, so no pending row is
            // written for a fax that is not going out.
            if (Cancelled || !markPending(receiver.receiver, report::SendChannel::Fax)) {
                goOn = false;
            } else {
                noteReference(job, report::SendChannel::Fax, counted);
                handedOver = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd|HH:mm:ss"));
                // Number and key are passed by reference and need variables that live through the
                // call; the user and the database text go by value.
                Variant number(receiver.faxNumber);
                Variant key(receiver.receiver);
                VariantArgs sendArgs{Variant::reference(number), Variant::reference(key), UserID,
                                     DBName + QLatin1Char('|') + handedOver};
                // One arg() fills both places, since they carry the same number: three files read
                // 3/3.
                window->txtPageCnt->setCaption(QStringLiteral("%1/%1").arg(files.size()));
                window->txtReceiver->setCaption(receiver.receiver);
                // While the fax program runs, the window's Cancel can stop it.
                m_handingOver = job;
                const auto handedOrFailed = qScopeGuard([this] { m_handingOver = Variant(); });
                const Variant answer = platform::invoke(job, QStringLiteral("SendFax"), sendArgs);
                if (m_sendObserver)
                    m_sendObserver->HandedOver(receiver.receiver);
                queued = isQueued(job);
                if (queued)
                    report::SendAlert(FaxLog, report::QueuedText(report::SendChannel::Fax) +
                                                  QLatin1Char(' ') + receiver.receiver + QLatin1Char(' ') +
                                                  receiver.faxNumber + QStringLiteral(": ") +
                                                  answer.toText());
                else
                    raiseSendCounts(counted);
            }
        } else {
            // A refused connection fails this receiver, but goOn stays true and the next one tries
            // again with a new job.
            m_sendFailed = true;
            const QString shown = address.toText();
            const QString text = QStringLiteral("Can not connect Fax Server:") +
                                 (shown.isEmpty() ? QStringLiteral("127.0.0.1 ") : shown) + SocketNotReady;
            report::SendAlert(FaxLog, text);
            // A fax application of the usual members only does not say why.
            if (job.toObject()->hasMember(QStringLiteral("LastError"))) {
                const QString why = job.toObject()->property(QStringLiteral("LastError")).toText();
                if (!why.isEmpty())
                    report::SendAlert(FaxLog, why);
            }
            logSend(receiver.receiver, text);
        }
    } catch (const platform::AutomationError& e) {
        // Reached from connecting, adding a file or sending. As for mail, the flag set here holds
        // back the success row at the end.
        m_sendFailed = true;
        report::SendAlert(FaxLog, FaxSendError + QLatin1Char(' ') + receiver.receiver + QLatin1Char(' ') +
                                      receiver.faxNumber + QStringLiteral(": ") + e.text());
        logSend(receiver.receiver, FaxSendError);
        // A hand-over the user cancelled ends the run.
        if (Cancelled)
            goOn = false;
    }
    removeFiles(files);
    // Tried after a failure or a cancel as well. Its own error goes to the alert and changes
    // neither the outcome nor the log row.
    try {
        platform::invoke(job, QStringLiteral("DisconnectFaxServer"));
    } catch (const platform::AutomationError& e) {
        report::SendAlert(FaxLog, e.text());
    }
    // As in mailReceiver, but the final row also takes the hand-over time that the fax application
    // was given.
    if (goOn && !m_sendFailed && queued)
        logQueued(receiver.receiver, report::SendChannel::Fax);
    else if (goOn && !m_sendFailed)
        logSend(receiver.receiver, QStringLiteral("Send Fax Complete !"), handedOver);
    return goOn;
}

// Makes one picture for each page record, in their order, and returns either the full set or false
// with both lists empty. The counted list gets the pages that have a table, a field and a
// condition; the caller raises their counts later. Records that hold no page give true and no
// files.
bool TfrmVRBaseFmt::MakeAttachments(const QString& records, const QString& prefix, QStringList& files,
                                    int converterMode, bool rotate, QList<report::SendPage>* counted) {
    files.clear();
    if (counted)
        counted->clear();
    const QList<report::SendPage> pages = report::ParsePageRecords(records);
    const int count = int(pages.size());
    bool result = true;
    {
        Cancelled = false;
        auto* window = new TfrmVRConvPic(this);
        const report::ProgressScope scope(this, window);
        KtConverter->ConvertForm(window, false);
        window->ProgressBar->setMin(1);
        window->ProgressBar->setMax(count);
        window->show();

        // Numbers the pictures within a voucher: pages of A, A and B become A 1, A 2 and B 1. The
        // count restarts whenever the name changes, so the pages of one voucher must stand
        // together in the records.
        QString previous;
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const report::SendPage& page = pages[i];
            window->ProgressBar->setPosition(i + 1);
            window->lblState->setCaption(QString::asprintf("%d/%d", i + 1, count));
            window->widget()->repaint();
            const QString voucher = report::VoucherName(page);
            if (voucher != previous)
                n = 0;
            previous = voucher;
            QString file = report::AttachmentFileName(prefix, voucher, ++n);
            // RenderPage completes the name it is given, such as by adding .bmp, so the name is
            // put in the list after the call and not before.
            if (!RenderPage(file, converterMode, page.page, rotate)) {
                result = false;
                break;
            }
            files << file;
            // Counted once the pictures were handed over, not while they are made.
            if (counted && !page.table.trimmed().isEmpty() && !page.field.trimmed().isEmpty() &&
                !page.condition.trimmed().isEmpty())
                counted->append(page);
            if (m_sendObserver)
                m_sendObserver->PageConverted(i + 1, count);
            QCoreApplication::processEvents();
            // Tested after the last page too: a cancel there still discards the set.
            if (Cancelled) {
                result = false;
                break;
            }
        }
    }
    if (!result) {
        removeFiles(files);
        if (counted)
            counted->clear();
    }
    return result;
}

// A mail client or fax application that can keep a mail or fax for later takes the note of the
// row and the counts that its later hand-over completes; one with only the usual members does not.
void TfrmVRBaseFmt::noteReference(const Variant& item, report::SendChannel channel,
                                  const QList<report::SendPage>& counted) {
    // Without a pending row there is nothing for a later hand-over to complete, and an object
    // without the member would not take the note.
    if (!m_pendingRow || !item.isObject() || !item.toObject()->hasMember(QStringLiteral("Reference")))
        return;
    QList<std::array<QString, 3>> counts;
    for (const report::SendPage& page : counted)
        counts.append({page.table, page.field, page.condition});
    // The database name is percent-encoded so that its own characters cannot break the text up:
    // A&B becomes A%26B. The encoded form is plain ASCII, which fromLatin1 takes without loss.
    item.toObject()->setProperty(QStringLiteral("Reference"),
                                 report::QueuedReference({CompanyID, UserID, m_owner.userGroup(), ProgramID},
                                                         channel, *m_pendingRow, counts) +
                                     QStringLiteral("&database=") +
                                     QString::fromLatin1(QUrl::toPercentEncoding(DBName)));
}

void TfrmVRBaseFmt::CancelHandOver() {
    // Works on a copy, because the guard in the sending method may clear the member while the call
    // runs. Outside a hand-over the member is an empty value and nothing happens. An automation
    // error is passed on to the caller.
    const Variant job = m_handingOver;
    if (job.isObject() && job.toObject()->hasMember(QStringLiteral("Cancel")))
        platform::invoke(job, QStringLiteral("Cancel"));
}

// An application without the Queued member counts as having sent at once, so its receivers get the
// success row and their counts are raised directly.
bool TfrmVRBaseFmt::isQueued(const Variant& item) const {
    return item.isObject() && item.toObject()->hasMember(QStringLiteral("Queued")) &&
           item.toObject()->property(QStringLiteral("Queued")).toBool();
}

void TfrmVRBaseFmt::raiseSendCounts(const QList<report::SendPage>& pages) {
    int failed = 0;
    QString why;
    for (const report::SendPage& page : pages) {
        // The error has to stop here: the receiver methods call this inside their own try, and
        // their catch would record a failure for a mail or fax that is already out.
        try {
            UpdatePrintCount(Variant(QList<Variant>{page.table, page.field, page.condition}));
        } catch (const platform::AutomationError& e) {
            // The pictures are out: the receiver counts as sent whatever the counter says.
            report::SendAlert(SendLogLog, QStringLiteral("The send count of %1 %2 could not be raised: %3")
                                              .arg(page.table, page.condition, e.text()));
            // The first reason stands for all of them: three failures give one problem with the
            // number 3 and the text of the first, shown when the run ends. The alert log has them
            // one by one.
            if (failed++ == 0)
                why = e.text();
        }
    }
    if (failed > 0)
        noteSendProblem(QStringLiteral("E;000062;%1;%2").arg(failed).arg(why));
}
