#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace delivery {

// Who a message of the outbox goes to, and the sender's note of it ([Mail] From, To, Reference of
// the .ini file beside the .eml file).
struct OutboxEnvelope {
    QString from;
    QStringList to;
    QString reference;
};

// Writes one message as a new .eml file in the folder (created when missing, the owner's alone),
// its envelope beside it first: each written under a temporary name and renamed, so a reader of the
// folder never sees half a message. Gives the file's path; raises MailError when it cannot be
// written.
QString writeToOutbox(const QString& folder, const QByteArray& message, const OutboxEnvelope& envelope);

// The envelope written beside an outbox file.
OutboxEnvelope readOutboxEnvelope(const QString& emlFile);

} // namespace delivery
