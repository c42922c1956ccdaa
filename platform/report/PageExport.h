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
// rendered ahead of the first unfinished one, which bounds the memory and the waiting files.
struct PageExportOptions {
    QString prefix;                         // the page number and the extension are appended
    QString format = QStringLiteral("bmp"); // what QImageWriter writes: bmp, png, jpg, tif, ...
    int firstPage = 1;                      // logical pages
    int lastPage = -1;                      // -1: the last page of the report
    int digits = 0;                         // 0: the digits of the report's page count
    PageImageOptions image;                 // resolution, shifts, rotation, monochrome; not its page
    int threads = 0;                        // 0: one a core
    int window = 0;                         // 0: twice the threads
    // On the calling thread, after each page is in place (done of total pages).
    std::function<void(int done, int total)> progress;
    // Polled on the calling thread; true stops the run after the pages under way.
    std::function<bool()> cancelled;
};

struct PageExportResult {
    bool ok = false;
    bool cancelled = false;
    QStringList files; // in page order
    QString error;     // why the run stopped, when it failed
};

PageExportResult exportPages(const ReportPrinter& printer, const PageExportOptions& options);

// prefix + page left-padded with "0" to the digits of pageCount (or to digits when given) +
// "." + extension: prefix01.bmp ... prefix12.bmp.
QString pageFileName(const QString& prefix, int page, int pageCount, const QString& extension,
                     int digits = 0);

} // namespace platform
