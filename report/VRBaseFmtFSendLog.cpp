// The send log of a run: a row per outcome, and around each hand-over a pending row that the
// outcome completes, so a host stopped in between leaves a trace the next run finds.
#include "report/VRBaseFmtF.h"

#include "report/SendAlert.h"
#include "report/SendObserver.h"

#include "platform/automation/AutomationObject.h"
#include "platform/components/MessageDialog.h"

#include <QDateTime>

namespace {

// Name of the alert log that every failure to write or read a send log row in these methods is
// reported to.
const QString SendLogLog = QStringLiteral("SendLog");

// Builds the text an alert keeps in place of a lost row: receiver, state and message joined by
// bars, as in "A|N|text". The state is Y or N for an outcome and P for a pending row.
QString rowText(const report::SendLogMessage& m, const QString& state) {
    return m.receiver + QLatin1Char('|') + state + QLatin1Char('|') + m.text;
}

} // namespace

// Takes the outcome as one coded string; from the parsing on it goes the same way as logSend.
void TfrmVRBaseFmt::WriteSendLog(const QString& message) {
    writeSendLogRow(report::ParseSendLogMessage(message));
}

// The date and time come joined by a bar. Without a bar the whole text becomes the date and the
// time stays empty; an empty argument leaves both empty when writeSendLogRow passes the message to
// report::Dated with the current moment.
void TfrmVRBaseFmt::logSend(const QString& receiver, const QString& text, const QString& dateAndTime) {
    report::SendLogMessage message;
    message.receiver = receiver;
    message.text = text;
    if (!dateAndTime.isEmpty()) {
        message.date = dateAndTime.section(QLatin1Char('|'), 0, 0);
        message.time = dateAndTime.section(QLatin1Char('|'), 1, 1);
    }
    writeSendLogRow(message);
}

// Whether the row says sent or failed comes from m_sendFailed, not from the message, so the flag
// has to be set before any logging call.
void TfrmVRBaseFmt::writeSendLogRow(report::SendLogMessage message) {
    message = report::Dated(message, QDateTime::currentDateTime());
    const QString state = m_sendFailed ? QStringLiteral("N") : QStringLiteral("Y");
    QString problem;
    // Only the receiver decides whether this outcome belongs to the pending row. With a row
    // pending for another receiver, that row stays in memory and this outcome is inserted as a row
    // of its own.
    const bool completing = m_pendingRow && m_pendingRow->receiver == message.receiver;
    if (completing) {
        // Its row stays pending: the next run asks before sending again. What the user is told
        // depends on whether the mail or fax went out.
        if (!completePendingRow(message, problem))
            noteSendProblem((m_sendFailed ? QStringLiteral("E;000066;") : QStringLiteral("E;000064;")) +
                            message.receiver + QLatin1Char(';') + problem);
    } else {
        // A failed insert reaches the alert log alone; noteSendProblem is called only when
        // completing a pending row fails.
        try {
            if (RunFreeSQL(report::SendLogInsert({CompanyID, UserID, m_owner.userGroup(), ProgramID}, message,
                                                 m_sendFailed)) < 1)
                problem = QStringLiteral("no row was written");
        } catch (const platform::AutomationError& e) {
            problem = e.text();
        }
    }
    // The run goes on without the row; the alert log keeps what it would have said.
    if (!problem.isEmpty())
        report::SendAlert(SendLogLog, QStringLiteral("The send log row could not be written (%1): %2")
                                          .arg(problem, rowText(message, state)));
    // The observer hears of the outcome even if its row was lost; the flag it gets tells how the
    // sending went, not the logging.
    if (m_sendObserver)
        m_sendObserver->Logged(message.receiver, !m_sendFailed, message.text);
}

// Returns true once some row holds the outcome, and fills problem only when it returns false. The
// caller must have checked that m_pendingRow holds a value, as it is dereferenced at once.
bool TfrmVRBaseFmt::completePendingRow(const report::SendLogMessage& outcome, QString& problem) {
    // The member is emptied before the database is touched, so an exception cannot leave it set. A
    // second outcome for the same receiver is then inserted as a new row.
    const report::SendLogMessage pending = *std::exchange(m_pendingRow, std::nullopt);
    const report::SendLogAuthor author{CompanyID, UserID, m_owner.userGroup(), ProgramID};
    try {
        if (RunFreeSQL(report::SendLogCompletion(author, m_pendingChannel, pending, outcome, m_sendFailed)) >
            0)
            return true;
        // The pending row is gone (another session closed it as unconfirmed): the outcome still
        // gets its own row.
        if (RunFreeSQL(report::SendLogInsert(author, outcome, m_sendFailed)) > 0)
            return true;
        problem = QStringLiteral("no row was written");
    } catch (const platform::AutomationError& e) {
        problem = e.text();
    }
    return false;
}

// Closes the pending row as queued, for a hand-over whose final result is not known here. It needs
// a markPending for the same receiver before it and neither reads nor sets m_sendFailed.
void TfrmVRBaseFmt::logQueued(const QString& receiver, report::SendChannel channel) {
    const report::SendLogAuthor author{CompanyID, UserID, m_owner.userGroup(), ProgramID};
    QString problem;
    if (!m_pendingRow || m_pendingRow->receiver != receiver) {
        problem = QStringLiteral("no pending row");
    } else {
        const report::SendLogMessage pending = *std::exchange(m_pendingRow, std::nullopt);
        try {
            if (RunFreeSQL(report::SendLogQueued(author, channel, pending)) < 1)
                problem = QStringLiteral("no row was written");
        } catch (const platform::AutomationError& e) {
            problem = e.text();
        }
    }
    // A missing or unwritten row is reported twice, to the alert log and through noteSendProblem,
    // yet the observer is still told that the item was queued.
    if (!problem.isEmpty()) {
        report::SendAlert(SendLogLog, QStringLiteral("The send log row could not be written (%1): %2|%3")
                                          .arg(problem, receiver, report::QueuedText(channel)));
        noteSendProblem(QStringLiteral("E;000067;") + receiver + QLatin1Char(';') + problem);
    }
    if (m_sendObserver)
        m_sendObserver->Queued(receiver, report::QueuedText(channel));
}

// Must succeed before anything is handed over: true means that the row is written and that
// m_pendingRow and m_pendingChannel describe it.
bool TfrmVRBaseFmt::markPending(const QString& receiver, report::SendChannel channel) {
    report::SendLogMessage pending;
    pending.receiver = receiver;
    pending.text = report::PendingText(channel);
    pending = report::Dated(pending, QDateTime::currentDateTime());
    QString problem;
    try {
        if (RunFreeSQL(report::SendLogPendingInsert({CompanyID, UserID, m_owner.userGroup(), ProgramID},
                                                    channel, pending)) > 0) {
            // The dated copy is kept because the later completion or queued statement is built
            // from the same values as this insert.
            m_pendingRow = pending;
            m_pendingChannel = channel;
            return true;
        }
        problem = QStringLiteral("no row was written");
    } catch (const platform::AutomationError& e) {
        problem = e.text();
    }
    // Nothing is handed over that the log could not hold: the run stops before this receiver.
    m_sendFailed = true;
    report::SendAlert(SendLogLog,
                      QStringLiteral("The send log row could not be written (%1): %2; nothing was sent")
                          .arg(problem, rowText(pending, QStringLiteral("P"))));
    noteSendProblem(QStringLiteral("E;000063;") + receiver + QLatin1Char(';') + problem);
    return false;
}

// Deals with earlier hand-overs to this receiver that never got an outcome. Empty means sending
// may go on, true that the user declined and this was logged, false that the log failed; the last
// two also set m_sendFailed.
std::optional<bool> TfrmVRBaseFmt::settleUnfinished(const QString& receiver, report::SendChannel channel) {
    const report::SendLogAuthor author{CompanyID, UserID, m_owner.userGroup(), ProgramID};
    try {
        if (RunFreeSQL(report::UnfinishedSendsQuery(author, channel, receiver)) < 1)
            return std::nullopt;
        // The rows are closed whichever answer is given. If closing them throws, even a Yes ends
        // in the false return and nothing is sent.
        const bool again = showCoded(QStringLiteral("Q;000065;") + receiver, platform::mtConfirmation,
                                     platform::mbYes | platform::mbNo) == platform::mrYes;
        // Asked once: the earlier hand-over counts as not confirmed from now on.
        RunFreeSQL(report::UnfinishedSendsClose(author, channel, receiver));
        if (again)
            return std::nullopt;
    } catch (const platform::AutomationError& e) {
        m_sendFailed = true;
        report::SendAlert(SendLogLog,
                          QStringLiteral("The send log could not be read (%1): %2; nothing was sent")
                              .arg(e.text(), receiver));
        noteSendProblem(QStringLiteral("E;000063;") + receiver + QLatin1Char(';') + e.text());
        return false;
    }
    // Set before logSend, which would otherwise record the declined sending as a success.
    m_sendFailed = true;
    logSend(receiver, report::NotRepeatedText(channel));
    return true;
}
