/*
 * Turns the sheet calls of a report run into painting on a device. beginSheet, beginPage for each
 * logical page and endSheet must follow in that order: the painter is borrowed from openSheet and
 * forgotten at endSheet. ImageSheets reuses one painter for a new image per sheet and passes each
 * finished image on.
 */
#include "platform/report/SheetSink.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportPrinter.h"

#include <QPainter>

#include <cmath>

namespace platform {

DeviceSheets::DeviceSheets(const ReportPrinter& printer, double scale, bool fillPaper)
    : m_printer(printer), m_scale(scale), m_fillPaper(fillPaper) {}

QPainter& DeviceSheets::beginSheet() {
    m_painter = &openSheet(++m_sheets);
    // A reused painter may still carry the last sheet's transform, and scaling on top of it would
    // multiply the two.
    m_painter->resetTransform();
    m_painter->scale(m_scale, m_scale);
    if (m_fillPaper)
        m_painter->fillRect(QRectF(QPointF(0, 0), m_printer.paperPixels()), Qt::white);
    return *m_painter;
}

void DeviceSheets::beginPage(int indexOnSheet) {
    if (m_painter)
        m_printer.background().paintPage(*m_painter, indexOnSheet);
}

void DeviceSheets::endSheet() {
    m_painter = nullptr;
    closeSheet(m_sheets);
}

ImageSheets::ImageSheets(const ReportPrinter& printer, double dpi, QImage::Format format,
                         std::function<void(int sheet, QImage image)> done)
    : DeviceSheets(printer, dpi / 96.0, true), m_dpi(dpi), m_format(format), m_done(std::move(done)),
      m_imagePainter(new QPainter) {}

ImageSheets::~ImageSheets() {
    // Still active when a run stopped in the middle of a sheet; it must end before m_image is
    // destroyed.
    if (m_imagePainter->isActive())
        m_imagePainter->end();
    delete m_imagePainter;
}

// With a paper width of 2100 at 96 dpi, 2100 / 254 * 96 = 793.7 gives 794 pixels.
QPainter& ImageSheets::openSheet(int) {
    // The paper is known once the run began.
    const QSize size(int(std::lround(printer().paperWidth() / 254.0 * m_dpi)),
                     int(std::lround(printer().paperLength() / 254.0 * m_dpi)));
    m_image = size.isEmpty() ? QImage() : QImage(size, m_format);
    if (m_image.isNull() || !m_imagePainter->begin(&m_image))
        throw ReportError(QStringLiteral("Cannot make a picture of %1 x %2 pixels for a page")
                              .arg(size.width())
                              .arg(size.height()));
    m_imagePainter->setRenderHint(QPainter::Antialiasing);
    m_imagePainter->setRenderHint(QPainter::TextAntialiasing);
    return *m_imagePainter;
}

void ImageSheets::closeSheet(int sheet) {
    // The painter lets go of the image before the image is handed over.
    m_imagePainter->end();
    if (m_done)
        m_done(sheet, std::exchange(m_image, QImage()));
}

} // namespace platform
