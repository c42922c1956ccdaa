/*
 * Builds a PDF in the target's folder and gives it the target's name once it proves whole. open()
 * makes the temporary file, the writer fills temporaryPath(), and commit() runs check(), sets the
 * permissions, flushes and then links or renames. The state lies in two members: m_fd and m_temp
 * are both set for a file without a name, m_temp alone for a hidden named one, and neither after a
 * commit. Failures answer false with a text in *error, if the caller passed one.
 */
#include "platform/report/AtomicPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

bool fail(QString* error, const QString& path, const QString& why) {
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

// The process's umask as the kernel reports it; setting it to read it would race other threads.
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
    }
    return 022;
}

// The new file gets the old one's permissions, or those of any new file.
mode_t targetMode(const QString& path) {
    struct stat st {};
    // The mask drops the file type and keeps the permission bits with set-id and sticky; without
    // an old file, a umask of 022 gives 0666 & ~022 = 0644.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return st.st_mode & 07777;
    return 0666 & ~currentUmask();
}

// Flushing the folder makes the new name itself last through a crash. Errors go unreported; the
// file is already in place by then.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The decimal number at data[pos...], or -1.
qint64 numberAt(const QByteArray& data, qsizetype& pos) {
    while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\r' || data[pos] == '\n'))
        ++pos;
    const qsizetype start = pos;
    while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9')
        ++pos;
    // At most 12 digits are taken, so the conversion cannot overflow. pos has moved past the
    // digits even when a number is refused as too long.
    if (pos == start || pos - start > 12)
        return -1;
    return data.mid(start, pos - start).toLongLong();
}

QString hiddenName(const QString& folder, const QString& file) {
    return QStringLiteral("%1/.%2.%3.tmp")
        .arg(folder, file)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

bool notWhole(QString* why, const QString& text) {
    if (why)
        *why = text;
    return false;
}

} // namespace

void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction old {};
        if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
    });
}

QString unwrittenReason(const QString& folder, qint64 size) {
    struct rlimit limit {};
    // A write stopped by the limit leaves a file of exactly that size, hence >= and not >.
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        rlim_t(size) >= limit.rlim_cur)
        return systemText(EFBIG);
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 && fs.f_bavail * fs.f_frsize < 1024 * 1024)
        return systemText(ENOSPC);
    return {};
}

bool pdfIsWhole(const QString& path, QString* why) {
    // Read in pieces, never as a whole: the check of a large print must not hold its file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return notWhole(why, file.errorString());
    const qint64 size = file.size();
    if (size < 32)
        return notWhole(why, QStringLiteral("the file is empty"));
    const auto readAt = [&file](qint64 at, qint64 length) {
        return file.seek(at) ? file.read(length) : QByteArray();
    };
    if (!readAt(0, 5).startsWith("%PDF-"))
        return notWhole(why, QStringLiteral("it has no PDF header"));
    const qint64 tailAt = std::max<qint64>(0, size - 1024);
    const QByteArray tail = readAt(tailAt, size - tailAt);
    // The writer ends the file with the marker and one line end.
    if (!tail.endsWith("%%EOF\n") && !tail.endsWith("%%EOF\r\n"))
        return notWhole(why, QStringLiteral("it has no end"));
    const qsizetype inTail = tail.lastIndexOf("startxref");
    if (inTail < 0)
        return notWhole(why, QStringLiteral("it has no cross-reference table"));
    const qint64 startxref = tailAt + inTail;
    qsizetype pos = inTail + 9;
    const qint64 xref = numberAt(tail, pos);
    if (xref < 0 || xref >= startxref)
        return notWhole(why, QStringLiteral("its cross-reference table is not where it says"));
    const QByteArray data = readAt(xref, startxref - xref);
    // A file whose cross-references are held in a stream is refused too, since its offset leads to
    // an object and not to the word xref.
    if (data.size() != startxref - xref || !data.startsWith("xref"))
        return notWhole(why, QStringLiteral("its cross-reference table is not where it says"));
    pos = 4;
    // Subsections of "first count" and 20-byte entries, up to the trailer.
    for (;;) {
        qsizetype probe = pos;
        while (probe < data.size() && (data[probe] == '\r' || data[probe] == '\n' || data[probe] == ' '))
            ++probe;
        if (data.mid(probe, 7) == "trailer")
            break;
        const qint64 first = numberAt(data, pos);
        const qint64 count = numberAt(data, pos);
        // At the end of the data numberAt() answers -1, so a table without a trailer ends the loop
        // here.
        if (first < 0 || count < 0)
            return notWhole(why, QStringLiteral("its cross-reference table is broken"));
        while (pos < data.size() && (data[pos] == ' ' || data[pos] == '\r' || data[pos] == '\n'))
            ++pos;
        for (qint64 i = 0; i < count; ++i, pos += 20) {
            if (pos + 20 > data.size())
                return notWhole(why, QStringLiteral("its cross-reference table is cut short"));
            const QByteArray entry = data.mid(pos, 20);
            // An entry is a ten-digit offset, a space, a five-digit generation, a space and the
            // type, which puts the type at index 17. Free entries (f) have no object to look for.
            if (entry[17] != 'n')
                continue;
            const qint64 offset = entry.left(10).toLongLong();
            // In a subsection that starts at 4, the entry with i = 2 is object 6, so the bytes at
            // its offset must begin with "6 ".
            const QByteArray head = QByteArray::number(first + i) + ' ';
            if (offset <= 0 || offset >= xref || readAt(offset, head.size()) != head)
                return notWhole(why, QStringLiteral("object %1 is not where the table says").arg(first + i));
        }
    }
    return true;
}

AtomicPdf::AtomicPdf(QString target) : m_target(std::move(target)) {}

AtomicPdf::~AtomicPdf() {
    // Closing the descriptor is enough to free a file without a name; a hidden one has to be
    // removed. After a commit neither branch applies.
    if (m_fd >= 0)
        ::close(m_fd);
    else if (!m_temp.isEmpty())
        QFile::remove(m_temp);
}

bool AtomicPdf::open(QString* error) {
    ignoreFileSizeSignal();
    const QFileInfo target(m_target);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: the folder %2 does not exist")
                         .arg(QDir::toNativeSeparators(m_target), QDir::toNativeSeparators(folder));
        return false;
    }
    // O_EXCL is left out because with O_TMPFILE it would forbid linking the file to a name later.
    m_fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (m_fd >= 0) {
        // This path lets a writer that takes a file name open the unnamed file; it holds while
        // m_fd is open.
        m_temp = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
        return true;
    }
    // These four codes are taken to mean that unnamed files are not supported here, and a hidden
    // file is tried instead; others are reported at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT && errno != EINVAL)
        return fail(error, m_target, systemText(errno));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = hiddenName(folder, target.fileName());
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            m_temp = name;
            return true;
        }
        if (errno != EEXIST)
            return fail(error, m_target, systemText(errno));
    }
    return fail(error, m_target, systemText(EEXIST));
}

bool AtomicPdf::check(QString* error) {
    if (m_temp.isEmpty())
        return fail(error, m_target, QStringLiteral("nothing was written"));
    QString why;
    if (pdfIsWhole(m_temp, &why))
        return true;
    const QString reason = unwrittenReason(QFileInfo(m_target).absolutePath(), QFileInfo(m_temp).size());
    return fail(error, m_target, reason.isEmpty() ? why : reason);
}

bool AtomicPdf::commit(QString* error) {
    if (!check(error))
        return false;
    const QString folder = QFileInfo(m_target).absolutePath();
    const int fd = m_fd >= 0 ? m_fd : ::open(QFile::encodeName(m_temp).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(error, m_target, systemText(errno));
    // Permissions and data are flushed before the name appears; otherwise a crash could leave the
    // target's name on a file with missing content.
    const bool synced = ::fchmod(fd, targetMode(m_target)) == 0 && ::fsync(fd) == 0;
    // Saved now, since close() may overwrite errno.
    const int code = errno;
    if (fd != m_fd)
        ::close(fd);
    if (!synced)
        return fail(error, m_target, systemText(code));
    const QByteArray target = QFile::encodeName(m_target);
    if (m_fd >= 0) {
        // A new name is linked in one step; an old file is replaced through a name of our own.
        const QByteArray source = QFile::encodeName(m_temp);
        // m_temp is a symbolic link under /proc, so the flag is needed to link the file behind it.
        // linkat() does not replace an existing file and answers EEXIST instead.
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno != EEXIST)
                return fail(error, m_target, systemText(errno));
            const QString named = hiddenName(folder, QFileInfo(m_target).fileName());
            if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, QFile::encodeName(named).constData(),
                         AT_SYMLINK_FOLLOW) != 0)
                return fail(error, m_target, systemText(errno));
            // rename() swaps the name in one step, so a reader finds either the old file or the
            // new one.
            if (std::rename(QFile::encodeName(named).constData(), target.constData()) != 0) {
                const int renameError = errno;
                QFile::remove(named);
                return fail(error, m_target, systemText(renameError));
            }
        }
        ::close(m_fd);
        m_fd = -1;
    } else if (std::rename(QFile::encodeName(m_temp).constData(), target.constData()) != 0) {
        return fail(error, m_target, systemText(errno));
    }
    // With m_temp empty the destructor has nothing to remove; after the failures above it is still
    // set, and the destructor cleans up.
    m_temp.clear();
    syncFolder(folder);
    return true;
}

} // namespace platform
