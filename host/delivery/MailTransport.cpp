/*
 * Builds one message from the mail's content and hands it over by the route the settings select.
 * deliverMail reads the settings, sets the sender and builds the MIME text before it picks the
 * route, so a refused address or header stops the mail with nothing sent. The outbox, the transfer
 * agent and the SMTP session then receive the same bytes. Each route gives a sentence for the
 * report, and the outbox route alone marks the mail as queued.
 */
#include "host/delivery/MailTransport.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/MailSettings.h"
#include "host/delivery/Outbox.h"
#include "host/delivery/SmtpSender.h"

#include <QProcess>

namespace delivery {

namespace {

// The system's mail transfer agent takes the message on its standard input and finds the
// receivers in its headers (-t); no shell is involved.
QString sendThroughTransferAgent(const MailSettings& settings, const QString& to, const QByteArray& message) {
    // Split into words with quotes respected: "/usr/sbin/sendmail -t -i" gives the program
    // "/usr/sbin/sendmail" and the arguments "-t" and "-i".
    QStringList command = QProcess::splitCommand(settings.sendmail);
    if (command.isEmpty())
        throw MailError(QStringLiteral("[Mail] Sendmail names no program"));
    QProcess agent;
    agent.setProgram(command.takeFirst());
    agent.setArguments(command);
    agent.start();
    if (!agent.waitForStarted(10000))
        throw MailError(
            QStringLiteral("The mail to %1 could not be sent: the mail transfer agent %2 cannot be "
                           "started (%3); set [Mail] Server, Sendmail or Outbox")
                .arg(to, settings.sendmail, agent.errorString()));
    agent.write(message);
    // The end of input tells the agent that the message is complete; without it the agent would
    // wait for more until the timeout. Data still buffered is written before the channel closes.
    agent.closeWriteChannel();
    if (!agent.waitForFinished(settings.timeoutSeconds * 1000)) {
        agent.kill();
        // Gives the killed process time to end before the QProcess object is destroyed.
        agent.waitForFinished(5000);
        throw MailError(QStringLiteral("The mail transfer agent %1 did not finish within %2 seconds and was "
                                       "stopped; the mail to %3 may not have been handed over")
                            .arg(settings.sendmail)
                            .arg(settings.timeoutSeconds)
                            .arg(to));
    }
    const QString answer = (QString::fromLocal8Bit(agent.readAllStandardOutput()) +
                            QString::fromLocal8Bit(agent.readAllStandardError()))
                               .simplified();
    // Both tests are needed, since the exit code means nothing after a crash.
    if (agent.exitStatus() != QProcess::NormalExit || agent.exitCode() != 0)
        throw MailError(QStringLiteral("The mail transfer agent %1 did not take the mail to %2 (exit %3): %4")
                            .arg(settings.sendmail, to)
                            .arg(agent.exitCode())
                            .arg(answer));
    return QStringLiteral("Handed to the mail transfer agent %1 for %2: %3")
        .arg(settings.sendmail, to, answer.isEmpty() ? QStringLiteral("taken, no answer") : answer);
}

} // namespace

MailDelivery deliverMail(const DeliveryInstallation& installation, MailContent content,
                         const QString& reference, const std::atomic<bool>* cancel) {
    const MailSettings settings = MailSettings::read(installation);
    checkHeaderText(QStringLiteral("[Mail] SenderName"), settings.senderName);
    content.from = parseAddress(settings.sender);
    // Replaces a display name given inside Sender, even when SenderName is empty; Sender supplies
    // just the address.
    content.from.name = settings.senderName;
    const QByteArray message = buildMimeMessage(content);

    // The envelope takes bare addresses; the display names appear in the message headers.
    QStringList receivers;
    for (const MailAddress& a : content.to)
        receivers.append(a.address);
    const QString to = receivers.join(QStringLiteral(", "));
    // usesOutbox and usesSendmail both require an empty Server, so the SMTP call at the end runs
    // with a server name set.
    if (settings.usesOutbox()) {
        const QString file = writeToOutbox(settings.outbox, message,
                                           OutboxEnvelope{content.from.address, receivers, reference});
        return {QStringLiteral("No SMTP server is set: the mail to %1 was written to the outbox as %2; "
                               "corvane outbox --send hands it over")
                    .arg(to, file),
                true};
    }
    if (settings.usesSendmail())
        return {sendThroughTransferAgent(settings, to, message), false};
    // This route alone looks at cancel; the outbox and the transfer agent do not receive it.
    const QString reply = SmtpSender(settings).send(content.from.address, receivers, message, cancel);
    return {QStringLiteral("Sent to %1 through %2: %3").arg(to, settings.serverText(), reply), false};
}

} // namespace delivery
