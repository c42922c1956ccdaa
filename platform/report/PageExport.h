#pragma once

#include "platform/report/PageRenderer.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class ReportPrinter;

// Writing a range of a report's pages as picture files, on several threads. Each page is
// written under a temporary name beside its file and renamed once it is complete, in page
// order, so the files at the prefix are always whole pages 1..k of the range: a cancelled run
// or a failed write leaves the pages before it and nothing else. At most `window` pages are
// rendered ahead of the first unfinished one, and no more than the memory budget holds (down to
// one page at a time), which bounds the memory and the waiting files. A page whose picture
// cannot be made (too large to hold or to write) fails the run; it is never written as an empty
// picture.
//
// With a writer of the caller's, the pictures are rendered on the threads and handed to it in
// page order on the calling thread, which writes each page's file as it likes and answers the
// name it wrote (a converter library that picks the name itself).
inline constexpr qint64 kDefaultMemoryBudget = 512LL * 1024 * 1024;

struct PageExportOptions {
    QString prefix;                             // the page number and the extension are appended
    QString format = QStringLiteral("bmp");     // what QImageWriter writes: bmp, png, jpg, tif, ...
    int firstPage = 1;                          // logical pages
    int lastPage = -1;                          // -1: the last page of the report
    int digits = 0;                             // 0: the digits of the report's page count
    PageImageOptions image;                     // resolution, shifts, rotation, monochrome; not its page
    int threads = 0;                            // 0: one a core
    int window = 0;                             // 0: twice the threads
    qint64 memoryBudget = kDefaultMemoryBudget; // bytes of pictures in flight; at least one page
    // The caller's writer, on the calling thread: the file it wrote for the page, or empty with
    // error set. The format above is not used then.
    std::function<QString(int page, const QImage& picture, QString* error)> write;
    // On the calling thread, after each page is in place (done of total pages).
    std::function<void(int done, int total)> progress;
    // Polled on the calling thread; true stops the run after the pages under way.
    std::function<bool()> cancelled;
};

struct PageExportResult {
    bool ok = false;
    bool cancelled = false;
    QStringList files;         // in page order
    QString error;             // why the run stopped, when it failed
    bool unrenderable = false; // it stopped at a page whose picture could not be made
};

PageExportResult exportPages(const ReportPrinter& printer, const PageExportOptions& options);

// prefix + page left-padded with "0" to the digits of pageCount (or to digits when given) +
// "." + extension: prefix01.bmp ... prefix12.bmp.
QString pageFileName(const QString& prefix, int page, int pageCount, const QString& extension,
                     int digits = 0);

// The bytes of one page's picture as renderPageImage makes it (0 when there is no such page),
// and how many pages fit at once in a budget (at least one).
qint64 pagePictureBytes(const ReportPrinter& printer, const PageImageOptions& options);
int pagesInBudget(qint64 pictureBytes, qint64 budget);
// The largest picture a page may have: what the picture formats can hold.
inline constexpr qint64 kMaxPictureBytes = 0x7fffffffLL;

} // namespace platform
