/*
 * Reads a whole settings file through POSIX calls, with a cap on its size, and sorts the outcome
 * into read, missing or refused. The file is opened first, and its type and size are then taken
 * from the open descriptor, so the checks and the reading concern the same file. The output bytes
 * are cleared at the start and filled only on success.
 */
#include "platform/system/SettingsFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Gives the failing branches one return expression; a null reason is allowed.
SettingsFileStatus refuse(QString* reason, const QString& why) {
    if (reason)
        *reason = why;
    return SettingsFileStatus::Refused;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Owns the descriptor and closes it on each return path. Copying is disabled because two owners
// would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

SettingsFileStatus readSettingsFile(const QString& nativeName, QByteArray* bytes, QString* reason) {
    bytes->clear();
    // Non-blocking, so that opening a FIFO without a writer returns at once; the type is then
    // checked on what was opened, not on the name.
    const Descriptor fd(
        ::open(QFile::encodeName(nativeName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // Saved at once, since later library calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            if (reason)
                *reason = systemError(error);
            return SettingsFileStatus::Missing;
        }
        return refuse(reason, systemError(error));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return refuse(reason, systemError(errno));
    if (S_ISDIR(info.st_mode))
        return refuse(reason, QStringLiteral("it is a folder, not a file"));
    if (!S_ISREG(info.st_mode))
        return refuse(reason, QStringLiteral("it is not a regular file"));
    const QString tooLarge =
        QStringLiteral("it is larger than %1 MB").arg(MaxSettingsFileSize / (1024 * 1024));
    if (info.st_size > MaxSettingsFileSize)
        return refuse(reason, tooLarge);

    // Read at most one byte beyond the limit, in case the file grew since it was measured.
    QByteArray data(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    // The spare byte lets an unchanged file end without growing the buffer: 100 bytes fill 100 of
    // 101, and the next read returns 0. A file reporting size 0 starts with 1 byte and doubles to
    // 2, 4, 8 and so on, up to the limit plus one.
    for (;;) {
        if (filled == data.size()) {
            if (data.size() > MaxSettingsFileSize)
                return refuse(reason, tooLarge);
            data.resize(qMin<qsizetype>(data.size() * 2, MaxSettingsFileSize + 1));
        }
        const ssize_t n = ::read(fd.get(), data.data() + filled, size_t(data.size() - filled));
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so the same read is tried
            // again.
            if (errno == EINTR)
                continue;
            return refuse(reason, systemError(errno));
        }
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > MaxSettingsFileSize)
        return refuse(reason, tooLarge);
    data.truncate(filled);
    *bytes = data;
    return SettingsFileStatus::Read;
}

QString settingsFileError(const QString& kind, const QString& nativeName, const QString& reason) {
    return QStringLiteral("cannot read the %1 \"%2\": %3").arg(kind, nativeName, reason);
}

} // namespace platform
