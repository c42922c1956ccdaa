#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path (a path of this file system) with data so that it is always either
// the old file or the whole new one: the data goes to a temporary file in the same folder, is
// flushed to the disk and then renamed over path. A missing folder is made. On failure the old
// file stays as it was, the temporary file is removed and error says why (a full disk as the
// system says it).
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error);

// Writes every byte of data to the open file descriptor, or says why not in the system's words.
// (A buffered QFile, or a QSaveFile, can lose a write that fails while it is flushed: a short file
// then passes for a whole one.)
bool writeAllBytes(int fd, const QByteArray& data, QString* why);

} // namespace platform
