/*
 * Keeps pages of bytes by number: in memory while there are few, and compressed in one unnamed
 * spool file once there are more. append is the way in; it adds to m_pages or, past the limit,
 * calls startSpool, after which spool compresses each page and writeAt puts it at the end of the
 * file. page is the way back, through memory, the recent list and then the file, with m_offsets
 * telling where to read. m_fd separates the two states, -1 meaning that the pages are in memory,
 * and clear returns to that state.
 */
#include "platform/report/PageStore.h"

#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// A file in folder with no name: O_TMPFILE where the file system has it, otherwise a named file
// unlinked at once. Either way nothing is left when the descriptor closes.
int openUnnamedFile(const QString& folder, int* error) {
    const QByteArray dir = QFile::encodeName(QDir::toNativeSeparators(folder));
    int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // These three codes mean that the kernel or file system does not offer O_TMPFILE. Other
    // failures, such as a missing folder or no permission, would stop a named file too, so they
    // are reported at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        *error = errno;
        return -1;
    }
    // mkostemp writes the chosen name over the six X in place, so this must be a writable array;
    // unlink then needs the result.
    QByteArray name = dir + "/corvane-pages-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    ::unlink(name.constData());
    return fd;
}

} // namespace

PageStore::PageStore(int memoryPages, const QString& folder)
    : m_memoryPages(std::max(1, memoryPages)), m_folder(folder) {}

PageStore::~PageStore() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_deflater) {
        deflateEnd(static_cast<z_stream*>(m_deflater));
        delete static_cast<z_stream*>(m_deflater);
    }
}

QString PageStore::folder() const {
    std::lock_guard lock(m_mutex);
    return m_folder;
}

void PageStore::setFolder(const QString& folder) {
    std::lock_guard lock(m_mutex);
    m_folder = folder;
}

void PageStore::setMemoryPages(int pages) {
    std::lock_guard lock(m_mutex);
    m_memoryPages = std::max(1, pages);
}

int PageStore::count() const {
    std::lock_guard lock(m_mutex);
    // The list starts with a single 0 and gains one entry per page, so three pages make four
    // entries.
    return int(m_offsets.size()) - 1;
}

bool PageStore::spooled() const {
    std::lock_guard lock(m_mutex);
    return m_fd >= 0;
}

qint64 PageStore::spoolBytes() const {
    std::lock_guard lock(m_mutex);
    return m_fd >= 0 ? m_offsets.back() : 0;
}

qint64 PageStore::memoryBytes() const {
    std::lock_guard lock(m_mutex);
    // One of the two lists is always empty: startSpool clears m_pages before remember first fills
    // m_recent.
    qint64 n = 0;
    for (const QByteArray& p : m_pages)
        n += p.size();
    for (const Cached& c : m_recent)
        n += c.data.size();
    return n;
}

void PageStore::append(const QByteArray& page) {
    std::lock_guard lock(m_mutex);
    // The leading 0 in m_offsets makes its size the next 1-based number. With a limit of 32, pages
    // 1 to 32 stay in memory; page 33 makes startSpool write those 32 and is then spooled itself.
    const int number = int(m_offsets.size());
    if (m_fd < 0 && int(m_pages.size()) < m_memoryPages) {
        m_pages.append(page);
        m_offsets.push_back(m_offsets.back() + page.size());
        return;
    }
    if (m_fd < 0)
        startSpool();
    spool(page);
    remember(number, page);
}

// A spooled page is its length (4 bytes, little-endian) and its deflated bytes.
void PageStore::spool(const QByteArray& page) {
    if (!m_deflater) {
        auto* z = new z_stream{};
        if (deflateInit(z, 1) != Z_OK) {
            delete z;
            throw ReportError(QStringLiteral("Cannot compress the pages of the report"));
        }
        m_deflater = z;
    }
    auto* z = static_cast<z_stream*>(m_deflater);
    // Resetting reuses the allocated stream and sets total_out back to 0, which the final resize
    // of m_buffer relies on.
    deflateReset(z);
    // deflateBound gives the worst-case output size, so a single deflate call with Z_FINISH can
    // complete the page.
    m_buffer.resize(4 + qsizetype(deflateBound(z, uLong(page.size()))));
    // The raw length goes first so that page can size its output before unpacking. A length of 300
    // is stored as the bytes 44, 1, 0, 0.
    const quint32 length = quint32(page.size());
    for (int i = 0; i < 4; ++i)
        m_buffer[i] = char(length >> (8 * i));
    z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(page.constData()));
    z->avail_in = uInt(page.size());
    z->next_out = reinterpret_cast<Bytef*>(m_buffer.data() + 4);
    z->avail_out = uInt(m_buffer.size() - 4);
    if (deflate(z, Z_FINISH) != Z_STREAM_END)
        throw ReportError(QStringLiteral("Cannot compress the pages of the report"));
    m_buffer.resize(4 + qsizetype(z->total_out));
    writeAt(m_buffer, m_offsets.back());
    // The offset is added only after the write succeeded. If writeAt raises, the count is
    // unchanged and the next page is written over the partial bytes.
    m_offsets.push_back(m_offsets.back() + m_buffer.size());
}

// The offsets restart at 0 because spool writes at m_offsets.back(), and the old entries counted
// uncompressed bytes.
void PageStore::startSpool() {
    const QString folder = m_folder.isEmpty() ? QDir::tempPath() : m_folder;
    int error = 0;
    const int fd = openUnnamedFile(folder, &error);
    if (fd < 0)
        throw ReportError(
            QStringLiteral("Cannot make a page spool file in \"%1\": %2").arg(folder, systemError(error)));
    m_fd = fd;
    m_spoolFolder = folder;
    // The pages in memory move to the file; should that fail they stay where they were.
    std::vector<qint64> offsets = std::exchange(m_offsets, {0});
    try {
        for (const QByteArray& p : m_pages)
            spool(p);
    } catch (const ReportError&) {
        ::close(m_fd);
        m_fd = -1;
        m_offsets = std::move(offsets);
        throw;
    }
    // Emptied only after the last page is written, since the catch block depends on m_pages still
    // being whole.
    m_pages.clear();
}

void PageStore::writeAt(const QByteArray& data, qint64 where) {
    qint64 done = 0;
    while (done < data.size()) {
        // pwrite may take only part of the data, so the loop goes on from done; a signal just
        // repeats the call. A result of 0 sets no errno and is reported as a full disk.
        const ssize_t n = ::pwrite(m_fd, data.constData() + done, size_t(data.size() - done), where + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw ReportError(QStringLiteral("Cannot write the page spool file in \"%1\": %2")
                                  .arg(m_spoolFolder, systemError(n < 0 ? errno : ENOSPC)));
        done += n;
    }
}

QByteArray PageStore::page(int number) const {
    qint64 from = 0;
    qint64 size = 0;
    int fd = -1;
    {
        std::lock_guard lock(m_mutex);
        if (number < 1 || number >= int(m_offsets.size()))
            throw std::out_of_range("page number out of range");
        if (m_fd < 0)
            return m_pages[number - 1];
        for (int i = 0; i < m_recent.size(); ++i) {
            if (m_recent[i].number == number) {
                if (i > 0)
                    m_recent.move(i, 0);
                return m_recent.first().data;
            }
        }
        // Page n lies between entries n-1 and n. These values are copied under the lock so that
        // the slow read and unpacking can run without it; appending writes only beyond this span.
        from = m_offsets[size_t(number - 1)];
        size = m_offsets[size_t(number)] - from;
        fd = m_fd;
    }
    QByteArray stored(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, stored.data() + done, size_t(size - done), from + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw ReportError(QStringLiteral("Cannot read page %1 back from the page spool file: %2")
                                  .arg(number)
                                  .arg(n < 0 ? systemError(errno) : QStringLiteral("the file is cut short")));
        done += n;
    }
    quint32 length = 0;
    for (int i = 0; i < 4 && i < size; ++i)
        length |= quint32(quint8(stored[i])) << (8 * i);
    QByteArray data(qsizetype(length), Qt::Uninitialized);
    uLongf produced = length;
    // At least the 4 length bytes must be there, and the unpacked size must equal the stored
    // length exactly; a shorter result also counts as damage.
    if (size < 4 ||
        uncompress(reinterpret_cast<Bytef*>(data.data()), &produced,
                   reinterpret_cast<const Bytef*>(stored.constData() + 4), uLong(size - 4)) != Z_OK ||
        produced != length)
        throw ReportError(
            QStringLiteral("Cannot read page %1 back from the page spool file: it is damaged").arg(number));
    std::lock_guard lock(m_mutex);
    remember(number, data);
    return data;
}

// Call with m_mutex held. An older entry for the number is dropped first, because two threads may
// have missed the same page and both read it from the file.
void PageStore::remember(int number, const QByteArray& data) const {
    for (int i = 0; i < m_recent.size(); ++i) {
        if (m_recent[i].number == number) {
            m_recent.removeAt(i);
            break;
        }
    }
    m_recent.prepend(Cached{number, data});
    while (m_recent.size() > m_memoryPages)
        m_recent.removeLast();
}

void PageStore::clear() {
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // One 0 must remain, as count, append and spool all use the last entry or the size.
    m_offsets.assign(1, 0);
    m_pages.clear();
    m_recent.clear();
    m_buffer = QByteArray();
}

} // namespace platform
