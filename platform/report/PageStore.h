#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <vector>

namespace platform {

// The recorded pages of a report, kept by number. Up to memoryPages pages stay in memory; a
// longer report goes to a spool file that has no name in the file system (it is unlinked the
// moment it exists), so the space is given back when the store is freed and also when the
// process dies. Only the most recently used pages are then kept in memory. Spooled pages are
// deflated (a page recording deflates to a fraction of its size), which keeps the file small where the
// temporary folder lives in memory.
//
// Pages are appended and the store cleared from one thread; any number of threads may read
// pages at the same time, also while pages are being appended.
class PageStore {
public:
    static constexpr int kDefaultMemoryPages = 32;

    explicit PageStore(int memoryPages = kDefaultMemoryPages, const QString& folder = {});
    ~PageStore();
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    // Where the spool file goes; the system's temporary folder when empty. Takes effect at the
    // next spool file.
    QString folder() const;
    void setFolder(const QString& folder);
    int memoryPages() const { return m_memoryPages; }
    void setMemoryPages(int pages); // at least 1; takes effect at the next clear

    int count() const;
    // Raises ReportError when the spool file cannot be made or written.
    void append(const QByteArray& page);
    // A page by number (1-based). Raises std::out_of_range for a page that is not there and
    // ReportError when the spool file cannot be read.
    QByteArray page(int number) const;
    // Drops every page and gives the spool file's space back.
    void clear();

    bool spooled() const;
    qint64 spoolBytes() const;  // bytes in the spool file, deflated
    qint64 memoryBytes() const; // bytes of pages held in memory

private:
    struct Cached {
        int number;
        QByteArray data;
    };
    void startSpool();                                  // under m_mutex
    void spool(const QByteArray& page);                 // under m_mutex; raises ReportError
    void writeAt(const QByteArray& data, qint64 where); // raises ReportError
    void remember(int number, const QByteArray& data) const;

    mutable std::mutex m_mutex;
    int m_memoryPages;
    QString m_folder;
    int m_fd = -1;
    void* m_deflater = nullptr;       // a z_stream kept from page to page
    QString m_spoolFolder;            // where the open spool file was made, for messages
    std::vector<qint64> m_offsets{0}; // page n spans m_offsets[n-1]..m_offsets[n]
    QList<QByteArray> m_pages;        // before spooling: every page
    QByteArray m_buffer;              // a spooled page on its way to the file
    mutable QList<Cached> m_recent;   // after spooling: most recently used first
};

} // namespace platform
