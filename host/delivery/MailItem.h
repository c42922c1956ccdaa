#pragma once

#include "host/delivery/DeliveryInstallation.h"
#include "host/delivery/MimeMessage.h"

#include "platform/automation/AutomationObject.h"
#include <atomic>
#include <memory>

namespace delivery {

// A mail item of the mail client: To, Subject, Body, Attachments (Add (path), Count) and Send.
// Send hands the item over once (one message for all its receivers) and answers what happened;
// it raises MailError as deliverMail does, and for a second Send. Beyond the mail client's own
// members: Reference, the sender's note kept with a mail that waits in the outbox, and Queued, true
// once Send left the mail in the outbox rather than handing it over; Cancel, called while Send waits
// for the server (from the caller's window, whose events run meanwhile), ends the session.
class MailItem : public platform::DispatchObject {
public:
    explicit MailItem(DeliveryInstallation installation);

private:
    DeliveryInstallation m_installation;
    QString m_to;
    QString m_subject;
    QString m_body;
    QString m_reference;
    bool m_queued = false;
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<QList<MailAttachment>> m_attachments;
    platform::AutomationPtr m_attachmentsObject;
    bool m_sent = false;

    platform::Variant send();
};

} // namespace delivery
