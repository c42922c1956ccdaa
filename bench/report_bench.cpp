// Generates a report of 30 text fields and a background picture per page and prints pages per
// second for generation, for 96-dpi page pictures and for a PDF, with the peak memory; then the
// same for a bare QPainter drawing the same texts onto a QImage, the limit we measure against.
//   report_bench [--pages N]   (default: 100, 1000 and 10000 pages)

#include "platform/report/ClientDataSet.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportPrintOut.h"
#include "platform/report/ReportPrinter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace platform;

namespace {

constexpr int kFields = 30;
constexpr int kColumns = 10;

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

QImage makeBackground() {
    QImage img(723, 357, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(120, 120, 120));
    for (int y = 0; y < img.height(); y += 16)
        p.drawLine(0, y, img.width(), y);
    for (int x = 0; x < img.width(); x += 80)
        p.drawLine(x, 0, x, img.height());
    return img;
}

QRect fieldRect(int i) {
    return QRect(10 + (i % 3) * 240, 10 + (i / 3) * 30, 220, 16);
}

void printLine(const char* what, int pages, qint64 ms) {
    const double rate = ms > 0 ? pages * 1000.0 / ms : 0;
    std::printf("  %-28s %7d pages %8lld ms %10.0f pages/s   peak %7ld KB\n", what, pages,
                static_cast<long long>(ms), rate, peakKb());
    std::fflush(stdout);
}

void runEngine(int pages, const QImage& background) {
    Component owner;
    auto* ds = new ClientDataSet(&owner);
    ds->setName("ClientDataSet1");
    QList<DataField> fields;
    for (int c = 0; c < kColumns; ++c)
        fields << DataField{QStringLiteral("F%1").arg(c, 2, 10, QLatin1Char('0')), FieldType::String};
    QList<QList<Variant>> rows;
    rows.reserve(pages);
    for (int r = 0; r < pages; ++r) {
        QList<Variant> row;
        for (int c = 0; c < kColumns; ++c)
            row << Variant(QStringLiteral("Row %1 value %2").arg(r + 1).arg(c));
        rows << row;
    }
    ds->setData(fields, rows);

    auto* report = new Report(&owner);
    report->setDataSet(ds);
    report->setBackgroundImage(background);
    auto* detail = new ReportBand(&owner, BandType::Detail, report);
    detail->setHeight(900); // one row per page
    for (int i = 0; i < kFields; ++i) {
        auto* t = new ReportDBText(&owner);
        t->setBand(detail);
        t->setDataSet(ds);
        t->setDataField(fields[i % kColumns].name);
        const QRect r = fieldRect(i);
        t->setBounds(r.x(), r.y(), r.width(), r.height());
        t->setTransparent(true);
    }

    QElapsedTimer timer;
    timer.start();
    if (!report->generate() || report->printer()->pageCount() != pages) {
        std::printf("  generation failed: %s\n", qPrintable(report->printer()->errorText()));
        return;
    }
    printLine("engine: generate", pages, timer.elapsed());

    timer.restart();
    qint64 checksum = 0;
    for (int p = 1; p <= pages; ++p) {
        PageImageOptions o;
        o.page = p;
        const QImage img = renderPageImage(*report->printer(), o);
        checksum += img.width();
    }
    printLine("engine: 96-dpi pictures", pages, timer.elapsed());
    if (checksum != qint64(pages) * 816)
        std::printf("  unexpected picture size\n");

    QTemporaryDir dir;
    const QString path = dir.filePath("bench.pdf");
    timer.restart();
    QString error;
    if (!ReportPrintOut::writePdf(*report->printer(), path, "bench", &error)) {
        std::printf("  PDF failed: %s\n", qPrintable(error));
        return;
    }
    printLine("engine: PDF", pages, timer.elapsed());
    std::printf("  %-28s %lld KB\n", "PDF size", static_cast<long long>(QFileInfo(path).size() / 1024));
}

void runBarePainter(int pages, const QImage& background) {
    QFont font(QStringLiteral("新細明體"));
    font.setPixelSize(12);
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < pages; ++p) {
        QImage img(816, 1056, QImage::Format_RGB888);
        img.fill(Qt::white);
        QPainter painter(&img);
        painter.drawImage(QRectF(37.8, 37.8, 723, 357), background);
        painter.setFont(font);
        for (int i = 0; i < kFields; ++i)
            painter.drawText(fieldRect(i).translated(38, 38), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("Row %1 value %2").arg(p + 1).arg(i % kColumns));
    }
    printLine("bare QPainter: 96-dpi images", pages, timer.elapsed());
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QList<int> sizes{100, 1000, 10000};
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--pages")));
    if (at >= 0) {
        bool ok = false;
        const int n = args.value(at + 1).toInt(&ok);
        if (!ok || n < 1) {
            std::fprintf(stderr, "usage: report_bench [--pages N]\n");
            return 2;
        }
        sizes = {n};
    }

    const QImage background = makeBackground();
    for (int pages : sizes) {
        std::printf("%d pages, %d text fields and a background picture per page\n", pages, kFields);
        runEngine(pages, background);
        runBarePainter(pages, background);
    }
    return 0;
}
