/*
 * Renders a range of logical pages on worker threads and puts them in place in page order on the
 * calling thread. Workers take page numbers from a shared counter, render without the lock and
 * leave each outcome in a map. The calling thread takes out the page after the last committed one,
 * renames its temporary file or hands its picture to the caller's writer, and then moves the
 * commit mark, which lets the workers go further. A failed page or a cancellation sets the stop
 * flag; the workers are then joined and the temporaries still waiting are removed.
 */
#include "platform/report/PageExport.h"

#include "platform/report/PaintRecording.h"
#include "platform/report/ReportPrinter.h"
#include "platform/system/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// What a worker hands to the calling thread: a temporary name, a picture or an error. An empty
// error means the page succeeded.
struct Finished {
    QString temporary; // written and closed
    QImage picture;    // rendered, for the caller's writer
    QString error;     // or why not
    bool unrenderable = false;
};

// One page's picture, or why it cannot be made.
QImage pagePicture(const ReportPrinter& printer, const PageExportOptions& o, int page, QString* error,
                   bool* unrenderable, ShapedTexts* texts) {
    PageImageOptions image = o.image;
    image.page = page;
    const qint64 bytes = pagePictureBytes(printer, image);
    const int r = image.resolution < 1 ? 96 : image.resolution;
    if (bytes <= 0) {
        *error = QStringLiteral("Page %1 does not exist").arg(page);
        return {};
    }
    // The size is worked out before rendering, so a page that is too large is refused without
    // allocating its picture.
    if (bytes > kMaxPictureBytes) {
        *unrenderable = true;
        *error = QStringLiteral("Page %1 cannot be made into a picture at %2 dpi: it would take %3 MB")
                     .arg(page)
                     .arg(r)
                     .arg(bytes / (1024 * 1024));
        return {};
    }
    QImage img = renderPageImage(printer, image, texts);
    if (img.isNull() || img.width() <= 0 || img.height() <= 0) {
        *unrenderable = true;
        *error = QStringLiteral("Page %1 cannot be made into a picture at %2 dpi: there is not enough memory")
                     .arg(page)
                     .arg(r);
    }
    return img;
}

// Renders one page and writes it under a fresh hidden name beside its final one.
Finished writePage(const ReportPrinter& printer, const PageExportOptions& o, int page, const QString& target,
                   ShapedTexts* texts) {
    QString why;
    bool unrenderable = false;
    const QImage img = pagePicture(printer, o, page, &why, &unrenderable, texts);
    if (!why.isEmpty())
        return {{}, {}, why, unrenderable};
    // With a caller's writer the picture stays in memory and this thread touches no file.
    if (o.write)
        return {{}, img, {}};
    const QFileInfo info(target);
    QFile file;
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        // The temporary lies in the target's own folder, so the later rename does not have to
        // cross file systems.
        file.setFileName(
            info.dir().filePath(QStringLiteral(".%1.%2.part")
                                    .arg(info.fileName())
                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        // NewOnly refuses a name already taken, and the loop then tries another random one. If the
        // open failed and no such file exists, the cause is something else, such as a missing
        // permission, and more names would not help.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !file.exists())
            break;
    }
    if (!file.isOpen())
        return {{}, {}, QStringLiteral("Cannot write \"%1\": %2").arg(target, file.errorString())};
    // Encoded whole first and written byte by byte, so a full disk is seen and said as it is.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, o.format.toLatin1());
    bool written = writer.write(img);
    if (!written)
        why = writer.errorString();
    else
        written = writeAllBytes(file.handle(), encoded.data(), &why);
    file.close();
    if (!written) {
        // The name is not returned on failure, so the cleanup in exportPages could not find this
        // partial file.
        file.remove();
        return {{}, {}, QStringLiteral("Cannot write \"%1\": %2").arg(target, why)};
    }
    return {file.fileName(), {}, {}};
}

} // namespace

// Paper sizes are in tenths of a millimetre, 254 to the inch. Paper of 2100 by 2970 at 96 dpi
// gives 794 by 1123 pixels, or 2,674,986 bytes at 3 bytes a pixel. Monochrome counts one byte
// because the page is painted in 8-bit grey before it is cut to one bit.
qint64 pagePictureBytes(const ReportPrinter& printer, const PageImageOptions& o) {
    const int r = o.resolution < 1 ? 96 : o.resolution;
    const qint64 w = std::llround(printer.paperWidth() / 254.0 * r);
    qint64 h = std::llround(printer.paperLength() / 254.0 * r);
    if (printer.halfPage())
        h /= 2;
    const int sheet = printer.halfPage() ? (o.page + 1) / 2 : o.page;
    if (o.page < 1 || sheet > printer.pageCount() || w <= 0 || h <= 0)
        return 0;
    const qint64 bytesPerPixel = o.monochrome ? 1 : 3;
    return w * h * bytesPerPixel;
}

// With the default budget of 536,870,912 bytes and pictures of 2,674,986 bytes, 200 fit and 198
// are left after the two for the paper. An unknown size gives 1, which also avoids dividing by
// zero.
int pagesInBudget(qint64 pictureBytes, qint64 budget) {
    if (pictureBytes <= 0)
        return 1;
    // The cached paper under the pictures (one for each half of a sheet) counts as two more.
    const qint64 fit = budget / pictureBytes - 2;
    return int(std::clamp<qint64>(fit, 1, 1 << 20));
}

QString pageFileName(const QString& prefix, int page, int pageCount, const QString& extension, int digits) {
    // The width is a minimum: page 7 of 120 becomes 007, while page 120 with digits set to 2 stays
    // 120.
    const int width = digits > 0 ? digits : int(QString::number(std::max(1, pageCount)).size());
    return prefix + QStringLiteral("%1").arg(page, width, 10, QLatin1Char('0')) + u'.' + extension;
}

PageExportResult exportPages(const ReportPrinter& printer, const PageExportOptions& o) {
    PageExportResult result;
    const int count = printer.logicalPageCount();
    const int first = std::max(1, o.firstPage);
    const int last = o.lastPage < 0 ? count : std::min(o.lastPage, count);
    if (first > last) {
        result.error = QStringLiteral("There are no pages to export");
        return result;
    }
    if (!o.write && !QImageWriter::supportedImageFormats().contains(o.format.toLower().toLatin1())) {
        result.error = QStringLiteral("Pictures cannot be written as \"%1\"").arg(o.format);
        return result;
    }
    // The added "1" stands in for a page number, so a prefix ending in a slash names that folder
    // itself: "out/" becomes "out/1", whose folder is "out".
    const QString folder = QFileInfo(o.prefix + u'1').absolutePath();
    if (!QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("The folder \"%1\" does not exist").arg(folder);
        return result;
    }
    auto target = [&](int page) { return pageFileName(o.prefix, page, count, o.format.toLower(), o.digits); };

    const int total = last - first + 1;
    PageImageOptions firstImage = o.image;
    firstImage.page = first;
    // The first page's size stands for the whole range. The budget and total are both at least 1
    // here, which keeps the bounds of the clamp below in order.
    const int budget = pagesInBudget(pagePictureBytes(printer, firstImage), o.memoryBudget);
    const int threads =
        std::clamp(o.threads > 0 ? o.threads : QThread::idealThreadCount(), 1, std::min(total, budget));
    // The window counts pages being rendered as well as those waiting to be committed, so the
    // budget caps both together.
    const int window = std::min(o.window > 0 ? o.window : 2 * threads, budget);

    std::mutex mutex;
    std::condition_variable changed;
    int nextPage = first;
    int committed = first - 1; // the last page in place
    bool stop = false;
    std::map<int, Finished> finished; // done, waiting for the pages before them

    auto work = [&] {
        ShapedTexts texts; // this thread's, gone with it
        std::unique_lock lock(mutex);
        while (true) {
            // With first 1 and a window of 4, pages 1 to 4 may start at once; page 5 waits until
            // page 1 is committed.
            changed.wait(lock, [&] { return stop || nextPage > last || nextPage <= committed + window; });
            if (stop || nextPage > last)
                return;
            const int page = nextPage++;
            lock.unlock();
            Finished done = writePage(printer, o, page, target(page), &texts);
            lock.lock();
            finished.emplace(page, std::move(done));
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(work);

    while (true) {
        std::unique_lock lock(mutex);
        // The 50 ms limit keeps cancelled polled while no page is ready.
        changed.wait_for(lock, std::chrono::milliseconds(50),
                         [&] { return finished.count(committed + 1) > 0; });
        const auto it = finished.find(committed + 1);
        if (it != finished.end()) {
            Finished page = std::move(it->second);
            finished.erase(it);
            // The page has left the map, and committed is changed on this thread alone, so both
            // can be used below without the lock while workers go on.
            lock.unlock();
            QString name = target(committed + 1);
            if (page.error.isEmpty() && o.write) {
                name = o.write(committed + 1, page.picture, &page.error);
                // Frees the picture before the commit mark moves and lets a worker start another
                // page.
                page.picture = QImage();
                if (name.isEmpty() && page.error.isEmpty())
                    page.error = QStringLiteral("Page %1 was not written").arg(committed + 1);
            } else if (page.error.isEmpty() && std::rename(QFile::encodeName(page.temporary).constData(),
                                                           QFile::encodeName(name).constData()) != 0) {
                page.error = QStringLiteral("Cannot write \"%1\": %2")
                                 .arg(name, QString::fromLocal8Bit(std::strerror(errno)));
                // This entry is already out of the map, so the cleanup at the end would miss its
                // file.
                QFile::remove(page.temporary);
            }
            lock.lock();
            if (!page.error.isEmpty()) {
                result.error = page.error;
                result.unrenderable = page.unrenderable;
                stop = true;
            } else {
                ++committed;
                result.files << name;
            }
            changed.notify_all();
        }
        if (stop || committed == last)
            break;
        lock.unlock();
        if (it != finished.end() && o.progress)
            o.progress(committed - first + 1, total);
        if (o.cancelled && o.cancelled()) {
            lock.lock();
            stop = true;
            result.cancelled = true;
            changed.notify_all();
            // Leaving the loop body releases the lock. The joins below need that, since a worker
            // still rendering must take the lock to store its page and see stop.
            break;
        }
    }
    for (std::thread& w : workers)
        w.join();
    // With the workers joined the map needs no lock. What remains are pages finished beyond the
    // point where the run stopped.
    for (const auto& [page, done] : finished) {
        if (!done.temporary.isEmpty())
            QFile::remove(done.temporary);
    }
    // The loop breaks before reporting the last page, so the final progress call is made here.
    if (result.error.isEmpty() && !result.cancelled && o.progress)
        o.progress(total, total);
    result.ok = result.error.isEmpty() && !result.cancelled;
    return result;
}

} // namespace platform
