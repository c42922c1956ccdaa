// corvane send: the vouchers on the conditions sent by fax or e-mail, to their customers or to
// a typed number or address; --resend-failed sends only where the last sending failed.
#include "host/client/Command.h"
#include "host/client/HostSetup.h"
#include "host/client/commands/ModuleSession.h"

#include <QDate>
#include <QDir>

#include <algorithm>

using platform::Variant;

namespace corvane {
namespace {

// The send ways in the order of the form's list: to the customer, then to a typed target.
const QStringList Ways{QStringLiteral("fax"), QStringLiteral("email"), QStringLiteral("fax-to"),
                       QStringLiteral("email-to")};

// The alert logs that hold why a receiver was not sent: the channel's and the send log's.
QString sendAlertLogs(const QString& way) {
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString channel =
        way.startsWith(QLatin1String("fax")) ? QStringLiteral("SendToFax") : QStringLiteral("SendToMail");
    const QString folder = installationLogFolder();
    return QStringLiteral("%1 and %2")
        .arg(QDir(folder).filePath(QStringLiteral("Alert_%1_%2.log").arg(channel, today)),
             QDir(folder).filePath(QStringLiteral("Alert_SendLog_%1.log").arg(today)));
}

int send(ModuleSession& session, const ParsedOptions& options, const ConditionRequest& request) {
    QList<std::pair<QString, Variant>> output;
    for (const char* option : {"--subject", "--body"}) {
        if (options.has(QLatin1String(option)))
            output.append({QLatin1String(option) == QLatin1String("--subject") ? QStringLiteral("Subject")
                                                                               : QStringLiteral("Body"),
                           options.value(QLatin1String(option))});
    }
    output.append({QStringLiteral("ResendFailed"), options.has(QStringLiteral("--resend-failed"))});
    if (!session.setOutput(output) || !session.applyConditions(request))
        return 1;
    const QString way = options.value(QStringLiteral("--way"));
    const bool sent = session.execute(DLLC_SendByConditions, Variant(QList<Variant>{request.voucherKey}));
    const HostJob& job = session.job();
    // Every receiver of the list is counted: a run that stopped leaves some not tried.
    const int handled = job.sent() + job.queued() + job.failed();
    const int receivers = std::max(job.lastTotal(QStringLiteral("send")), handled);
    const int notTried = receivers - handled;
    if (receivers == 0 && !sent)
        return session.failed(QStringLiteral("the vouchers were not sent"));
    const QString kept = job.queued() == 0
                             ? QString()
                             : QStringLiteral(", %1 kept in the %2 (corvane %3 --send hands them over)")
                                   .arg(job.queued())
                                   .arg(way.startsWith(QLatin1String("fax")) ? QStringLiteral("fax spool")
                                                                             : QStringLiteral("outbox"))
                                   .arg(way.startsWith(QLatin1String("fax")) ? QStringLiteral("faxspool")
                                                                             : QStringLiteral("outbox"));
    const QString summary = QStringLiteral("sent to %1 of %2 receivers%3, %4 failed, %5 not tried")
                                .arg(job.sent())
                                .arg(receivers)
                                .arg(kept)
                                .arg(job.failed())
                                .arg(notTried);
    if (!sent || job.sent() + job.queued() < receivers)
        return session.failed(summary + QStringLiteral(" (the reasons are in %1)").arg(sendAlertLogs(way)));
    out(summary);
    return 0;
}

// Called by runVoucherCommand after the conditions are parsed and before the session opens, so
// each refusal here is a usage error with status 2.
bool sendControls(const ParsedOptions& options, ConditionRequest& request, QString& error) {
    // The position in Ways is also the value given to cboSendWay below, so the order of that list
    // must not change on its own. A way that is not in the list gives -1.
    const int way = int(Ways.indexOf(options.value(QStringLiteral("--way"))));
    if (way < 0) {
        error = QStringLiteral("--way needs fax, email, fax-to or email-to");
        return false;
    }
    const bool typed = way >= 2;
    // Comparing the two flags catches both mistakes at once: a typed way without --to, and --to
    // with a way that goes to the customer.
    if (typed != options.has(QStringLiteral("--to"))) {
        error = typed ? QStringLiteral("--way %1 needs --to ADDRESS").arg(Ways[way])
                      : QStringLiteral("--to goes with --way fax-to or email-to");
        return false;
    }
    if (typed && options.value(QStringLiteral("--to")).trimmed().isEmpty()) {
        error = QStringLiteral("--to needs a fax number or an e-mail address");
        return false;
    }
    // The fax ways stand at 0 and 2 and the e-mail ways at 1 and 3, so an even position means fax,
    // which takes neither subject nor body.
    if ((way % 2 == 0) &&
        (options.has(QStringLiteral("--subject")) || options.has(QStringLiteral("--body")))) {
        error = QStringLiteral("--subject and --body go with e-mail");
        return false;
    }
    for (const char* option : {"--confirmed", "--printed"}) {
        if (options.has(QLatin1String(option))) {
            error = QStringLiteral("sending takes the confirmed vouchers, printed or not: %1 does not apply")
                        .arg(QLatin1String(option));
            return false;
        }
    }
    // The controls are set only after all checks have passed. They travel inside the request and
    // reach the form when applyConditions sends it.
    request.set(QStringLiteral("rgSendType"), 1);
    request.set(QStringLiteral("cboSendWay"), way);
    if (typed)
        request.set(QStringLiteral("edtFaxEmailData"), options.value(QStringLiteral("--to")).trimmed());
    return true;
}

int runSend(const QStringList& args) {
    return runVoucherCommand(QStringLiteral("send"), args,
                             {QStringLiteral("--way"), QStringLiteral("--to"), QStringLiteral("--subject"),
                              QStringLiteral("--body")},
                             {QStringLiteral("--resend-failed")}, send, sendControls);
}

const CommandRegistration registration({
    QStringLiteral("send"),
    conditionUsage() + QStringLiteral(" --way fax|email|fax-to|email-to [--to ADDRESS] [--subject TEXT] "
                                      "[--body TEXT] [--resend-failed]"),
    QStringLiteral(
        "send the mold orders on the conditions by fax or e-mail; --resend-failed only to receivers "
        "whose last sending failed"),
    runSend,
});

} // namespace
} // namespace corvane
