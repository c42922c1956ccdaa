#pragma once

#include <QByteArray>
#include <QString>

namespace delivery {

// Writes one message as a new .eml file in the folder (created when missing): written under a
// temporary name and renamed, so a reader of the folder never sees half a message. Gives the
// file's path; raises MailError when it cannot be written.
QString writeToOutbox(const QString& folder, const QByteArray& message);

} // namespace delivery
