#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform {

// Who may read a file the system writes: Shared files get the modes of any new file (the umask
// decides) or keep the old file's; Private files (secrets, customer data) are the owner's alone,
// 0600, and a folder made for them 0700.
enum class FileAccess { Shared, Private };

// The process's file-creation mask, read without changing it: a umask(0) to read it would leave
// every file another thread creates meanwhile open to everyone.
mode_t currentUmask();

// Makes folder (and the folders above it) when missing; a folder made for private files is 0700,
// and an existing one is made so. False when it cannot be made.
bool makeFolder(const QString& folder, FileAccess access);

// Replaces the file at path (a path of this file system) with data so that it is always either
// the old file or the whole new one: the data goes to a temporary file in the same folder, is
// flushed to the disk and then renamed over path. A missing folder is made. On failure the old
// file stays as it was, the temporary file is removed and error says why (a full disk as the
// system says it).
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error,
                         FileAccess access = FileAccess::Shared);

// Writes every byte of data to the open file descriptor, or says why not in the system's words.
// (A buffered QFile, or a QSaveFile, can lose a write that fails while it is flushed: a short file
// then passes for a whole one.)
bool writeAllBytes(int fd, const QByteArray& data, QString* why);

} // namespace platform
