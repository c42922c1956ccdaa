#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path (a path of this file system) with data so that it is always either
// the old file or the whole new one: the data goes to a temporary file in the same folder, is
// flushed to the disk and then renamed over path. A missing folder is made. On failure the old
// file stays as it was, the temporary file is removed and error says why.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error);

} // namespace platform
