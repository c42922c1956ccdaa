// Exports the pages of a layout as BMP pictures (the layout's ExportPages, one picture file per
// page) at 96 and 200 dpi, and beside it a bare QPainter that draws the same texts onto a QImage of
// the same size and writes it as BMP: the limit the export is measured against.
//   layout_export_bench [--pages N]   (default: 50 and 200 pages)

#include "report/VRBaseFmtF.h"

#include "platform/report/ClientDataSet.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportPrinter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Shared by the layout and the bare painter, so both draw the same number of texts per page.
// fieldRect lays them out as 3 columns of 10.
constexpr int kFields = 30;

// Counts across, then down, in 96 dpi units. Field 7 is in column 1 and row 2, so it lands at x =
// 10 + 240 = 250 and y = 10 + 60 = 70.
QRect fieldRect(int i) {
    return QRect(10 + (i % 3) * 240, 10 + (i / 3) * 30, 220, 16);
}

QString fieldText(int page, int field) {
    return QStringLiteral("Page %1 field %2").arg(page).arg(field);
}

// A layout of one row per page, 30 data-bound texts per row.
class BenchLayout : public TfrmVRBaseFmt {
public:
    // Fields are named F0 to F29 in the order in which each row's cells are appended, so text f
    // shows cell f. The band is 900 high so that a row takes up a page; main relies on this and
    // compares the page count with the row count.
    explicit BenchLayout(int pages) : TfrmVRBaseFmt(nullptr) {
        QList<platform::DataField> fields;
        for (int f = 0; f < kFields; ++f)
            fields << platform::DataField{QStringLiteral("F%1").arg(f)};
        QList<QList<platform::Variant>> rows;
        for (int p = 1; p <= pages; ++p) {
            QList<platform::Variant> row;
            for (int f = 0; f < kFields; ++f)
                row << platform::Variant(fieldText(p, f));
            rows << row;
        }
        ClientDataSet1->setData(fields, rows);
        auto* detail = new platform::ReportBand(this, platform::BandType::Detail, QuickRep1);
        detail->setHeight(900);
        for (int f = 0; f < kFields; ++f) {
            auto* t = new platform::ReportDBText(this);
            t->setBand(detail);
            t->setDataSet(ClientDataSet1);
            t->setDataField(fields[f].name);
            const QRect r = fieldRect(f);
            t->setBounds(r.x(), r.y(), r.width(), r.height());
            t->setTransparent(true);
        }
    }
};

void printLine(const char* what, int dpi, int pages, qint64 ms) {
    // A time of 0 ms would divide by zero, so it prints a rate of 0. Otherwise 50 pages in 400 ms
    // give 125.0 pages/s.
    std::printf("  %-34s %3d dpi %6d pages %8lld ms %8.1f pages/s\n", what, dpi, pages,
                static_cast<long long>(ms), ms > 0 ? pages * 1000.0 / ms : 0.0);
    // Flushed so that a finished line is visible while the next slow measurement runs, even when
    // the output goes to a pipe.
    std::fflush(stdout);
}

void runLayout(BenchLayout& layout, int dpi, int pages) {
    // A fresh directory per run, so the file count below sees this export's pictures alone.
    QTemporaryDir dir;
    // The resolution reaches ExportPages through this member, so it is set before the call. The
    // report must already have been generated.
    layout.Resolution = dpi;
    QElapsedTimer timer;
    timer.start();
    if (!layout.ExportPages(dir.filePath(QStringLiteral("page")), 0)) {
        std::printf("  export failed at %d dpi\n", dpi);
        return;
    }
    // The elapsed time is taken here, before the directory is listed for the check.
    printLine("layout: ExportPages (BMP)", dpi, pages, timer.elapsed());
    if (QDir(dir.path()).entryList(QDir::Files).size() != pages)
        std::printf("  unexpected number of files\n");
}

// The engine's page pictures alone, without files or the progress window.
void runEnginePictures(BenchLayout& layout, int dpi, int pages) {
    QElapsedTimer timer;
    timer.start();
    // Pages are numbered from 1. A missing picture is reported but does not stop the measurement.
    for (int p = 1; p <= pages; ++p) {
        platform::PageImageOptions o;
        o.page = p;
        o.resolution = dpi;
        if (platform::renderPageImage(*layout.QuickRep1->printer(), o).isNull())
            std::printf("  no picture of page %d\n", p);
    }
    printLine("engine: page pictures, no files", dpi, pages, timer.elapsed());
}

void runBarePainter(int dpi, int pages) {
    QTemporaryDir dir;
    // 2159 and 2794 are tenths of a millimetre and 254 of them make an inch, so the page is 8.5 by
    // 11 inches: 816 x 1056 pixels at 96 dpi and 1700 x 2200 at 200 dpi. The 0.5 rounds to the
    // nearest pixel.
    const int w = int(2159 / 254.0 * dpi + 0.5);
    const int h = int(2794 / 254.0 * dpi + 0.5);
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(12);
    QElapsedTimer timer;
    timer.start();
    for (int p = 1; p <= pages; ++p) {
        QImage img(w, h, QImage::Format_RGB888);
        img.fill(Qt::white);
        QPainter painter(&img);
        // Lets the rectangles and the 12 pixel font stay in 96 dpi units at both resolutions; at
        // 200 dpi the font comes out 25 pixels high.
        painter.scale(dpi / 96.0, dpi / 96.0);
        painter.setFont(font);
        for (int f = 0; f < kFields; ++f)
            painter.drawText(fieldRect(f).translated(38, 38), Qt::AlignLeft | Qt::AlignTop, fieldText(p, f));
        // Painting must be finished before the image is written. Encoding and writing the file
        // count towards the time, as they do for the export.
        painter.end();
        QImageWriter(dir.filePath(QStringLiteral("page%1.bmp").arg(p)), "BMP").write(img);
    }
    printLine("bare QPainter + BMP file", dpi, pages, timer.elapsed());
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, whose constructor picks the platform plugin. A value already
    // set in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QList<int> sizes{50, 200};
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--pages")));
    if (at >= 0) {
        bool ok = false;
        // value returns an empty string past the end of the list, so "--pages" without a number
        // fails in toInt and prints the usage.
        const int n = args.value(at + 1).toInt(&ok);
        if (!ok || n < 1) {
            std::fprintf(stderr, "usage: layout_export_bench [--pages N]\n");
            return 2;
        }
        sizes = {n};
    }

    for (int pages : sizes) {
        std::printf("%d pages, %d text fields per page\n", pages, kFields);
        BenchLayout layout(pages);
        // Generated once per size, outside the timed parts; all later measurements read the same
        // finished pages. The page count must match, since the rates divide by it.
        if (!layout.GenerateReport() || layout.PageCounter() != pages) {
            std::printf("  generation failed\n");
            return 1;
        }
        for (int dpi : {96, 200}) {
            runBarePainter(dpi, pages);
            runEnginePictures(layout, dpi, pages);
            runLayout(layout, dpi, pages);
        }
    }
    return 0;
}
