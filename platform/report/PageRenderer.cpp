#include "platform/report/PageRenderer.h"

#include "platform/report/ReportPrinter.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace platform {

void drawSheet(QPainter& painter, const ReportPrinter& printer, int sheet, const QRectF& target) {
    const QSizeF paper = printer.paperPixels();
    if (paper.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / paper.width(), target.height() / paper.height());
    printer.paintSheet(painter, sheet);
    painter.restore();
}

QImage renderSheet(const ReportPrinter& printer, int sheet, double dpi) {
    if (sheet < 1 || sheet > printer.pageCount() || dpi <= 0)
        return {};
    const int w = int(std::lround(printer.paperWidth() / 254.0 * dpi));
    const int h = int(std::lround(printer.paperLength() / 254.0 * dpi));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawSheet(p, printer, sheet, QRectF(0, 0, w, h));
    p.end();
    return img;
}

QImage renderPageImage(const ReportPrinter& printer, const PageImageOptions& o) {
    const int r = o.resolution < 1 ? 96 : o.resolution;
    const int x = int(std::lround(o.shiftXTenths / 254.0 * r));
    const int y = int(std::lround(o.shiftYTenths / 254.0 * r));
    const int w = int(std::lround(printer.paperWidth() / 254.0 * r));
    const int h = int(std::lround(printer.paperLength() / 254.0 * r));

    int sheet = o.page;
    int height = h;
    int top = -y;
    if (printer.halfPage()) {
        sheet = (o.page + 1) / 2;
        height = h / 2;
        if (o.page % 2 == 1) {
            height -= y;
        } else {
            top = -(h / 2);
        }
    }
    if (o.page < 1 || sheet > printer.pageCount() || w <= 0 || height <= 0)
        return {};

    QImage img(w, height, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawSheet(p, printer, sheet, QRectF(-x, top, w, h));
    p.end();

    if (o.rotate && img.width() > img.height() && img.width() > o.rotateAbove)
        img = img.transformed(QTransform().rotate(90));
    return img;
}

} // namespace platform
