// The engine's side of report_bench: a report over a dataset of one row a page, generated, then
// written as PDF and rendered as pictures through the engine's own entry points.

#include "report_bench_work.h"

#include "platform/report/ClientDataSet.h"
#include "platform/report/PageExport.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportPrintOut.h"
#include "platform/report/ReportPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using namespace platform;

namespace bench {

namespace {

// Builds a dataset and a report over it, generates the pages once, and then sends them through the
// PDF writer, the page renderer and the file exporter. The dataset, report, band and texts are
// created with one owner component inside runEngine. Every output step takes its pages from the
// same ReportPrinter, so generation has to succeed before any of them runs. Times and memory
// figures are printed as soon as each step ends, and a failed step returns 1 without running the
// rest.
double elapsedMs(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Each export gets a fresh temporary directory, deleted on return, so no run finds files of an
// earlier one. The timer starts after the directory and options are ready and leaves them out of
// the measurement.
bool exportStep(const char* step, const ReportPrinter& printer, int pages, const QString& format,
                int threads) {
    QTemporaryDir dir;
    PageExportOptions o;
    o.prefix = dir.filePath(QStringLiteral("page"));
    o.format = format;
    o.lastPage = pages;
    o.threads = threads;
    QElapsedTimer t;
    t.start();
    const PageExportResult r = exportPages(printer, o);
    if (!r.ok) {
        std::fprintf(stderr, "%s failed: %s\n", step, qPrintable(r.error));
        return false;
    }
    reportStep(step, pages, elapsedMs(t));
    return true;
}

} // namespace

int runEngine(int pages, int picturePages, bool vectorBackground) {
    // The baseline for data_kb: 50,000 KB here and 62,000 KB once the data is set would be
    // reported as 12,000.
    const long before = residentKb();
    Component owner;
    auto* ds = new ClientDataSet(&owner);
    ds->setName(QStringLiteral("ClientDataSet1"));
    QList<DataField> fields;
    QList<Variant> shared;
    for (int c = 0; c < kColumns; ++c) {
        // The number is padded to two digits, so the names run from F00 to F09; only F00 is an
        // integer field.
        fields << DataField{QStringLiteral("F%1").arg(c, 2, 10, QLatin1Char('0')),
                            c == 0 ? FieldType::Integer : FieldType::String};
        shared << Variant(columnText(c));
    }
    {
        // This block ends the local row list before memory is measured, so the benchmark's own
        // hold on the rows is gone by then.
        QList<QList<Variant>> rows;
        rows.reserve(pages);
        for (int r = 0; r < pages; ++r) {
            // Assigning row[0] detaches the copy from shared, whose first text is only a
            // placeholder for the row number.
            QList<Variant> row = shared;
            row[0] = Variant(r + 1);
            rows << row;
        }
        ds->setData(fields, rows);
    }
    reportValue("data_kb", double(residentKb() - before));

    auto* report = new Report(&owner);
    report->setDataSet(ds);
    if (vectorBackground)
        report->setBackgroundPicture(formPicture());
    else
        report->setBackgroundImage(formImage());
    auto* detail = new ReportBand(&owner, BandType::Detail, report);
    detail->setHeight(900); // one row a page
    for (int i = 0; i < kFields; ++i) {
        auto* t = new ReportDBText(&owner);
        t->setBand(detail);
        t->setDataSet(ds);
        // Thirty texts over ten columns show each column three times: fields 0, 10 and 20 all
        // print the row number, as fieldText does on the bare side.
        t->setDataField(fields[i % kColumns].name);
        const QRect r = fieldRect(i);
        t->setBounds(r.x(), r.y(), r.width(), r.height());
        t->setTransparent(true);
    }

    QElapsedTimer t;
    t.start();
    ReportPrinter& printer = *report->printer();
    // The page count must equal the row count, because the per-page figures divide by pages and
    // the later steps ask for pages by number.
    if (!report->generate() || printer.pageCount() != pages) {
        std::fprintf(stderr, "generation failed: %s\n", qPrintable(printer.errorText()));
        return 1;
    }
    reportStep("generate", pages, elapsedMs(t));
    reportValue("spool_bytes_per_page", double(printer.pageStore().spoolBytes()) / pages);

    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.pdf"));
        t.restart();
        QString error;
        if (!ReportPrintOut::writePdf(printer, path, QStringLiteral("bench"), &error)) {
            std::fprintf(stderr, "PDF failed: %s\n", qPrintable(error));
            return 1;
        }
        reportStep("pdf", pages, elapsedMs(t));
        reportValue("pdf_bytes_per_page", double(QFileInfo(path).size()) / pages);
    }
    reportValue("output_peak_kb", double(peakKb()));

    if (picturePages > 0) {
        t.restart();
        qint64 width = 0;
        // Pages are numbered from 1 here, while the bare painter counts its rows from 0.
        for (int p = 1; p <= picturePages; ++p) {
            PageImageOptions o;
            o.page = p;
            width += renderPageImage(printer, o).width();
        }
        // Checks the sum of the widths: 500 pictures must add up to 408,000 pixels, so one empty
        // picture among full-width ones is enough to fail.
        if (width != qint64(picturePages) * kPageWidth) {
            std::fprintf(stderr, "unexpected picture size\n");
            return 1;
        }
        reportStep("pictures", picturePages, elapsedMs(t));

        // The exports run in this order and stop at the first failure; png1 and pngN differ only
        // in their thread count.
        if (!exportStep("bmp", printer, picturePages, QStringLiteral("bmp"), 1) ||
            !exportStep("png1", printer, picturePages, QStringLiteral("png"), 1) ||
            !exportStep("pngN", printer, picturePages, QStringLiteral("png"), QThread::idealThreadCount()))
            return 1;

        t.restart();
        qint64 bytes = 0;
        for (int p = 1; p <= picturePages; ++p) {
            // The same resolution as the bare fax step, with the reduction to one bit left to the
            // renderer.
            PageImageOptions o;
            o.page = p;
            o.resolution = 200;
            o.monochrome = true;
            bytes += renderPageImage(printer, o).sizeInBytes();
        }
        reportStep("fax", picturePages, elapsedMs(t));
        if (bytes == 0)
            return 1;
    }
    reportValue("peak_kb", double(peakKb()));
    return 0;
}

} // namespace bench
