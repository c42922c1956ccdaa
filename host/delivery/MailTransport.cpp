/*
 * Turns one mail's content into a finished MIME message and passes it to the outbox folder or to
 * an SMTP session. The settings are read anew on each call, their sender replaces whatever the
 * caller put in the content, and the message is complete before the route is chosen.
 */
#include "host/delivery/MailTransport.h"

#include "host/delivery/MailSettings.h"
#include "host/delivery/Outbox.h"
#include "host/delivery/SmtpSender.h"

namespace delivery {

QString deliverMail(const DeliveryInstallation& installation, MailContent content) {
    const MailSettings settings = MailSettings::read(installation);
    // Checked here as well as in buildMimeMessage, so that the error names the settings key.
    checkHeaderText(QStringLiteral("[Mail] SenderName"), settings.senderName);
    content.from = parseAddress(settings.sender);
    // Replaces a name that parseAddress found in the sender setting, even by an empty one.
    content.from.name = settings.senderName;
    const QByteArray message = buildMimeMessage(content);

    QStringList receivers;
    for (const MailAddress& a : content.to)
        receivers.append(a.address);
    const QString to = receivers.join(QStringLiteral(", "));
    if (settings.usesOutbox()) {
        const QString file = writeToOutbox(settings.outbox, message);
        return QStringLiteral("No SMTP server is set: the mail to %1 was written to the outbox as %2")
            .arg(to, file);
    }
    const QString reply = SmtpSender(settings).send(content.from.address, receivers, message);
    return QStringLiteral("Sent to %1 through %2: %3").arg(to, settings.serverText(), reply);
}

} // namespace delivery
