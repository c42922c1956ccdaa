// The bare side of report_bench: the same pages painted straight onto the devices with QPainter,
// no report, no metafiles. What the engine is measured against.

#include "report_bench_work.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

namespace bench {

namespace {

// Paints the benchmark pages with plain QPainter calls, first into one PDF through QPrinter, then
// into images that are kept in memory, saved as files or reduced to one bit a pixel. runBare fills
// one Background and passes it by const reference to the picture steps, which draw it under the
// row's texts. The file steps share it between worker threads, so drawing must leave it unchanged.
// Steps run one after another, each printing its own time, and the first failure noticed ends the
// run with 1.
double elapsedMs(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

struct Background {
    QImage image;
    QImage image888; // the image in the pictures' own format, so a copy needs no conversion
    QPicture picture;
    void draw(QPainter& p) const {
        if (!picture.isNull()) {
            // A QPicture must not be played by two threads: each painter gets its own copy.
            QPicture own;
            // setData copies the recorded bytes; a plain copy of the QPicture would still share
            // its data with the original.
            own.setData(picture.data(), picture.size());
            p.drawPicture(QPointF(kMargin, kMargin), own);
        } else {
            p.drawImage(QRectF(kMargin, kMargin, image.width(), image.height()), image);
        }
    }
};

// Expects a painter scaled so that one unit is 1/96 inch. Field 4 has its rectangle at (250, 40),
// so its text starts at (288, 78).
void paintPage(QPainter& p, const Background& bg, int row) {
    bg.draw(p);
    p.setFont(textFont());
    p.setPen(Qt::black);
    for (int i = 0; i < kFields; ++i)
        p.drawText(fieldRect(i).translated(38, 38), Qt::AlignLeft | Qt::AlignTop, fieldText(row, i));
}

// Adding 0.5 rounds the size to the nearest pixel: at 200 dpi the scale is 2.0833 and the page
// becomes 1700 x 2200.
QImage pagePicture(const Background& bg, int row, int dpi, QImage::Format format) {
    const double scale = dpi / 96.0;
    QImage img(int(kPageWidth * scale + 0.5), int(kPageHeight * scale + 0.5), format);
    // A new QImage has uninitialized pixels, so it must be filled before anything is drawn.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (dpi == 96) {
        // At the image's own resolution the background is a plain copy of its pixels.
        if (bg.picture.isNull())
            p.drawImage(QPoint(38, 38), format == QImage::Format_RGB888 ? bg.image888 : bg.image);
        else
            bg.draw(p);
        p.setFont(textFont());
        for (int i = 0; i < kFields; ++i)
            p.drawText(fieldRect(i).translated(38, 38), Qt::AlignLeft | Qt::AlignTop, fieldText(row, i));
        return img;
    }
    p.scale(scale, scale);
    paintPage(p, bg, row);
    return img;
}

bool files(const char* step, const Background& bg, int pages, const char* format, int threads) {
    QTemporaryDir dir;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    QElapsedTimer t;
    t.start();
    auto work = [&] {
        // next++ gives each row to exactly one worker. With 3 pages and 2 threads the rows 0 to 2
        // are painted, both workers then draw a number past the end and stop, and the counter
        // rests at 5.
        for (int row; (row = next++) < pages;) {
            const QImage img = pagePicture(bg, row, 96, QImage::Format_RGB888);
            // A failed save only raises the flag; the other rows are still written and the flag is
            // read after the join.
            if (!img.save(dir.filePath(QStringLiteral("page%1.%2").arg(row + 1).arg(QLatin1String(format))),
                          format))
                failed = true;
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(work);
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& w : workers)
        w.join();
    if (failed) {
        std::fprintf(stderr, "%s failed\n", step);
        return false;
    }
    reportStep(step, pages, elapsedMs(t));
    return true;
}

} // namespace

int runBare(int pages, int picturePages, bool vectorBackground) {
    Background bg;
    if (vectorBackground)
        bg.picture = formPicture();
    else
        bg.image = formImage();
    // With a vector background the image is null and so is its conversion; draw then uses the
    // picture.
    bg.image888 = bg.image.convertToFormat(QImage::Format_RGB888);

    QElapsedTimer t;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bare.pdf"));
        t.start();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&printer);
        // QPicture::play scales by the device's resolution itself; texts and images are scaled here.
        const double scale = printer.resolution() / 96.0;
        for (int row = 0; row < pages; ++row) {
            // The printer starts with a page already open, so a newPage before row 0 would leave a
            // blank first sheet.
            if (row > 0)
                printer.newPage();
            // Without save and restore the scale would multiply from page to page: 12.5 at 1200
            // dpi, then 156.25.
            p.save();
            if (vectorBackground) {
                QPicture own;
                own.setData(bg.picture.data(), bg.picture.size());
                p.drawPicture(QPointF(kMargin * scale, kMargin * scale), own);
            }
            p.scale(scale, scale);
            if (!vectorBackground)
                bg.draw(p);
            p.setFont(textFont());
            for (int i = 0; i < kFields; ++i)
                p.drawText(fieldRect(i).translated(38, 38), Qt::AlignLeft | Qt::AlignTop, fieldText(row, i));
            p.restore();
        }
        // Ending the painter completes the PDF, so this must come before the time and the file
        // size are taken.
        p.end();
        reportStep("pdf", pages, elapsedMs(t));
        reportValue("pdf_bytes_per_page", double(QFileInfo(path).size()) / pages);
    }
    // The process's peak never falls, so the output's peak has to be read before the picture steps
    // can raise it.
    reportValue("output_peak_kb", double(peakKb()));

    if (picturePages > 0) {
        t.restart();
        qint64 width = 0;
        for (int row = 0; row < picturePages; ++row)
            width += pagePicture(bg, row, 96, QImage::Format_RGB888).width();
        reportStep("pictures", picturePages, elapsedMs(t));
        if (width == 0)
            return 1;

        if (!files("bmp", bg, picturePages, "bmp", 1) || !files("png1", bg, picturePages, "png", 1) ||
            !files("pngN", bg, picturePages, "png", QThread::idealThreadCount()))
            return 1;

        t.restart();
        qint64 bytes = 0;
        // A 1700-pixel row at one bit a pixel takes 216 bytes after padding to 32 bits, so a page
        // adds 475,200 bytes.
        for (int row = 0; row < picturePages; ++row)
            bytes += pagePicture(bg, row, 200, QImage::Format_Grayscale8)
                         .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
                         .sizeInBytes();
        reportStep("fax", picturePages, elapsedMs(t));
        if (bytes == 0)
            return 1;
    }
    reportValue("peak_kb", double(peakKb()));
    return 0;
}

} // namespace bench
