/*
 * Writes files through a temporary neighbour that replaces the target only once its content is
 * complete. writeFileAtomically makes the folder if needed, sets the mode, writes and syncs the
 * data, renames, then syncs the folder; every failure before the rename returns through fail and
 * leaves the target alone.
 */
#include "platform/system/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Returns false in every case, so a caller can report and leave in one statement.
bool fail(QString* error, const QString& path, const QString& why) {
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

// The rename is only durable once the folder's entry is on the disk too.
void syncFolder(const QString& folder) {
    // Failures are ignored here: the new file is already in place and cannot be taken back.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A temporary file is private to its owner; the new file gets the old one's permissions, or
// those of any new file; a private one is the owner's alone.
mode_t targetMode(const QString& path, FileAccess access) {
    if (access == FileAccess::Private)
        return 0600;
    struct stat st {};
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type. A new
    // file under mask 022 gets 0666 & ~022 = 0644.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return st.st_mode & 07777;
    return 0666 & ~currentUmask();
}

} // namespace

mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            // The field is octal: "0022" is read as 18, which is 022.
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    // Without /proc the common mask, rather than the narrowest: never umask() to find out.
    return 022;
}

bool makeFolder(const QString& folder, FileAccess access) {
    if (!QDir().mkpath(folder))
        return false;
    // Only the last folder is narrowed; parents made by mkpath keep their default modes.
    if (access == FileAccess::Private)
        return ::chmod(QFile::encodeName(folder).constData(), 0700) == 0;
    return true;
}

bool writeAllBytes(int fd, const QByteArray& data, QString* why) {
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        // A call writes at most 1 MiB and may take less than offered, so the loop goes on from
        // where it stopped.
        const ssize_t n = ::write(fd, p, size_t(std::min<qint64>(left, qint64(1) << 20)));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so it is reported as an I/O error instead of looping
        // forever.
        if (n <= 0) {
            if (why)
                *why = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO));
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error, FileAccess access) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QDir(folder).exists() && !makeFolder(folder, access))
        return fail(error, path, QStringLiteral("the folder cannot be made"));

    // It has to be in the target's folder because rename cannot cross file systems.
    QTemporaryFile temp(folder + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX.tmp"));
    if (!temp.open())
        return fail(error, path, temp.errorString());
    // Done before any data is written, so the content is never there under the wrong mode.
    if (::fchmod(temp.handle(), targetMode(path, access)) != 0)
        return fail(error, path, QString::fromLocal8Bit(std::strerror(errno)));
    QString why;
    if (!writeAllBytes(temp.handle(), data, &why))
        return fail(error, path, why);
    // Without this a crash after the rename could leave the new name with missing data.
    if (::fsync(temp.handle()) != 0)
        return fail(error, path, QString::fromLocal8Bit(std::strerror(errno)));
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(error, path, QString::fromLocal8Bit(std::strerror(errno)));
    // Until here each early return lets the destructor delete the temporary file; now its old name
    // no longer belongs to it.
    temp.setAutoRemove(false);
    syncFolder(folder);
    return true;
}

} // namespace platform
