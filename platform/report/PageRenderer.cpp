/*
 * Paints recorded sheets, either through a caller's painter or into new images. Both ways use one
 * transform that maps the paper onto a target rectangle. The image functions share rasterSheet and
 * differ in pixel format and in where the target lies: a page is cropped or shifted by letting the
 * target reach beyond the image's edges.
 */
#include "platform/report/PageRenderer.h"

#include "platform/report/ReportPrinter.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace platform {

namespace {

// Scales first and then moves, so the paper's top left corner lands on the target's. The paper
// must not be empty, or this divides by zero; the callers check that beforehand.
QTransform sheetTransform(const ReportPrinter& printer, const QRectF& target) {
    const QSizeF paper = printer.paperPixels();
    return QTransform::fromTranslate(target.left(), target.top())
        .scale(target.width() / paper.width(), target.height() / paper.height());
}

// The cached white paper and background, with the sheet's recording played over it.
QImage rasterSheet(const ReportPrinter& printer, int sheet, const QSize& size, QImage::Format format,
                   const QRectF& target, ShapedTexts* texts = nullptr) {
    const QTransform t = sheetTransform(printer, target);
    // The background gets the same transform as the recording, which keeps the two aligned.
    QImage img = printer.background().layer(size, format, t, printer.pagesOnSheet(sheet));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setTransform(t);
    printer.playPage(p, sheet, texts);
    printer.paintImages(p, sheet);
    p.end();
    return img;
}

} // namespace

void drawSheet(QPainter& painter, const ReportPrinter& printer, int sheet, const QRectF& target,
               ShapedTexts* texts) {
    if (printer.paperPixels().isEmpty())
        return;
    painter.save();
    // Combines with the painter's present transform instead of replacing it, so a caller's own
    // scaling still applies.
    painter.setTransform(sheetTransform(printer, target), true);
    printer.paintSheet(painter, sheet, texts);
    painter.restore();
}

QImage renderSheet(const ReportPrinter& printer, int sheet, double dpi) {
    if (sheet < 1 || sheet > printer.pageCount() || dpi <= 0 || printer.paperPixels().isEmpty())
        return {};
    const int w = int(std::lround(printer.paperWidth() / 254.0 * dpi));
    const int h = int(std::lround(printer.paperLength() / 254.0 * dpi));
    if (w <= 0 || h <= 0)
        return {};
    return rasterSheet(printer, sheet, QSize(w, h), QImage::Format_RGB32, QRectF(0, 0, w, h));
}

QImage renderPageImage(const ReportPrinter& printer, const PageImageOptions& o, ShapedTexts* texts) {
    const int r = o.resolution < 1 ? 96 : o.resolution;
    // A margin of 100 tenths at 96 dpi is 37.8, so 38 pixels are cut off.
    const int x = int(std::lround(o.shiftXTenths / 254.0 * r));
    const int y = int(std::lround(o.shiftYTenths / 254.0 * r));
    const int w = int(std::lround(printer.paperWidth() / 254.0 * r));
    const int h = int(std::lround(printer.paperLength() / 254.0 * r));

    int sheet = o.page;
    int height = h;
    int top = -y;
    // For h = 1123 and y = 38, page 3 is sheet 2 with height 561 - 38 = 523 and top -38, showing
    // rows 38 to 560. Page 4 is the same sheet with height 561 and top -561, starting at row 561;
    // the vertical shift does not apply to it.
    if (printer.halfPage()) {
        sheet = (o.page + 1) / 2;
        height = h / 2;
        if (o.page % 2 == 1) {
            height -= y;
        } else {
            top = -(h / 2);
        }
    }
    if (o.page < 1 || sheet > printer.pageCount() || w <= 0 || height <= 0 || printer.paperPixels().isEmpty())
        return {};

    // Fax pages are painted in grey and cut to one bit; 8 bits a pixel paint faster than 24.
    const QImage::Format format = o.monochrome ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    QImage img = rasterSheet(printer, sheet, QSize(w, height), format, QRectF(-x, top, w, h), texts);

    if (o.rotate && img.width() > img.height() && img.width() > o.rotateAbove)
        img = img.transformed(QTransform().rotate(90));
    if (o.monochrome)
        img = img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    return img;
}

} // namespace platform
