#pragma once

#include "host/delivery/DeliveryInstallation.h"

#include <QString>

namespace delivery {

// Section [Mail] of the installation's CorvaneC.ini.
//   Server       SMTP host; empty: the system's mail transfer agent (Sendmail), or the outbox when
//                Outbox names one
//   Port         default 25
//   Security     none (default), starttls, tls
//   Sender       envelope and From address; default the user name at this host
//   SenderName   display name of From
//   User         SMTP login; with Password or PasswordEnv (the name of an environment variable
//                holding the secret; it wins over Password)
//   Outbox       folder to keep the messages in as .eml files when no Server is set, for
//                "corvane outbox --send" to hand over later; none by default
//   Sendmail     the mail transfer agent's command line; default /usr/sbin/sendmail -t -i
//   CAFile       certificates to trust besides the system's (starttls, tls)
//   Timeout      seconds one SMTP session may take; default 60
struct MailSettings {
    enum class Security { None, StartTls, Tls };

    QString server;
    int port = 25;
    Security security = Security::None;
    QString sender;
    QString senderName;
    QString user;
    QString password; // never logged, never in an error text
    QString outbox;   // on this file system, ends in "/"; empty: none
    QString sendmail = QStringLiteral("/usr/sbin/sendmail -t -i");
    QString caFile;
    int timeoutSeconds = 60;
    QString logFolder;

    bool usesOutbox() const { return server.isEmpty() && !outbox.isEmpty(); }
    bool usesSendmail() const { return server.isEmpty() && outbox.isEmpty(); }
    QString serverText() const; // "smtp.example.com:587 (starttls)"

    // Raises MailError for a setting that cannot be used (a bad port or security, a missing secret).
    static MailSettings read(const DeliveryInstallation& installation);
};

} // namespace delivery
