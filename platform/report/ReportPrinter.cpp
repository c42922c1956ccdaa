#include "platform/report/ReportPrinter.h"

#include "platform/report/PaperSizes.h"

#include <QPainter>

#include <stdexcept>

namespace platform {

ReportPrinter::ReportPrinter(QObject* parent) : QObject(parent) {}

const QPicture& ReportPrinter::page(int sheet) const {
    if (sheet < 1 || sheet > m_pages.size())
        throw std::out_of_range("page number out of range");
    return m_pages[sheet - 1];
}

QSizeF ReportPrinter::paperPixels() const {
    return QSizeF(tenthsMmToPixels(m_paperWidth), tenthsMmToPixels(m_paperLength));
}

void ReportPrinter::paintSheet(QPainter& painter, int sheet) const {
    const QPicture& pic = page(sheet);
    painter.fillRect(QRectF(QPointF(0, 0), paperPixels()), Qt::white);
    const int onSheet = m_pagesOnSheet.value(sheet - 1, 1);
    for (int i = 0; i < m_backgroundPlaces.size() && i < onSheet; ++i) {
        const QRectF& place = m_backgroundPlaces[i];
        if (!m_backgroundPicture.isNull()) {
            painter.drawPicture(place.topLeft(), m_backgroundPicture);
        } else if (!m_backgroundImage.isNull()) {
            painter.drawImage(place, m_backgroundImage);
        }
    }
    painter.drawPicture(QPointF(0, 0), pic);
}

void ReportPrinter::begin(int paperWidth, int paperLength, bool halfPage) {
    m_pages.clear();
    m_pagesOnSheet.clear();
    m_logicalPages = 0;
    m_paperWidth = paperWidth;
    m_paperLength = paperLength;
    m_halfPage = halfPage;
    m_status = PrinterStatus::Busy;
    m_error.clear();
    m_cancelRequested = false;
    m_backgroundImage = QImage();
    m_backgroundPicture = QPicture();
    m_backgroundPlaces.clear();
}

void ReportPrinter::setBackground(const QImage& image, const QPicture& picture, const QList<QRectF>& places) {
    m_backgroundImage = image;
    m_backgroundPicture = picture;
    m_backgroundPlaces = (image.isNull() && picture.isNull()) ? QList<QRectF>() : places;
}

void ReportPrinter::addSheet(const QPicture& sheet, int logicalPages, int onSheet) {
    m_pages.append(sheet);
    m_pagesOnSheet.append(onSheet);
    m_logicalPages = logicalPages;
    emit pageAdded(int(m_pages.size()));
}

void ReportPrinter::end(PrinterStatus status, const QString& error) {
    m_status = status;
    m_error = error;
    emit generationFinished();
}

} // namespace platform
