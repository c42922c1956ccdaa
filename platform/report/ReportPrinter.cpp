/*
 * Gathers the sheets of one run and paints them back in layers. A run calls begin first, since
 * that clears the background, then setBackground; placeImage calls for a sheet come before its
 * addSheet, which claims them, while countSheet only counts a sheet that is not kept; end closes
 * the run. Sheet numbers start at 1 and index the per-sheet vectors at sheet - 1.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/report/PaintRecording.h"
#include "platform/report/PaperSizes.h"

#include <QPainter>

#include <stdexcept>
#include <utility>

namespace platform {

ReportPrinter::ReportPrinter(QObject* parent) : QObject(parent) {}

QByteArray ReportPrinter::pageData(int sheet) const {
    return m_store.page(sheet);
}

// The save and restore keep pen, font or transform changes made by the recording from reaching
// what is painted next, such as the pictures in paintSheet.
void ReportPrinter::playPage(QPainter& painter, int sheet, ShapedTexts* texts) const {
    const QByteArray recording = m_store.page(sheet);
    painter.save();
    PaintRecording::playBytes(painter, recording, texts);
    painter.restore();
}

// An unknown sheet number counts as one logical page, so callers need no range check.
int ReportPrinter::pagesOnSheet(int sheet) const {
    if (sheet < 1 || sheet > int(m_pagesOnSheet.size()))
        return 1;
    return m_pagesOnSheet[size_t(sheet - 1)];
}

// The default width of 2159 tenths of a millimetre is 8.5 inches, or 816 pixels at 96 dpi.
QSizeF ReportPrinter::paperPixels() const {
    return QSizeF(tenthsMmToPixels(m_paperWidth), tenthsMmToPixels(m_paperLength));
}

void ReportPrinter::paintSheet(QPainter& painter, int sheet, ShapedTexts* texts) const {
    painter.fillRect(QRectF(QPointF(0, 0), paperPixels()), Qt::white);
    m_background.paint(painter, pagesOnSheet(sheet));
    playPage(painter, sheet, texts);
    paintImages(painter, sheet);
}

void ReportPrinter::paintImages(QPainter& painter, int sheet) const {
    QList<PlacedImage> placed;
    QList<QImage> images;
    {
        // The lists are copied under the lock and painted after its release; Qt's implicit sharing
        // makes the copies cheap, and a generator adding pictures meanwhile does not alter them.
        std::lock_guard lock(m_imagesMutex);
        if (sheet < 1 || sheet > int(m_sheetImages.size()) || m_sheetImages[size_t(sheet - 1)].isEmpty())
            return;
        placed = m_sheetImages[size_t(sheet - 1)];
        images = m_images;
    }
    for (const PlacedImage& p : placed) {
        painter.save();
        // Combining with the current transform, rather than replacing it, keeps the zoom or offset
        // the caller set for the whole sheet.
        painter.setWorldTransform(p.transform, true);
        painter.drawImage(p.target, images[p.image], p.source);
        painter.restore();
    }
}

bool ReportPrinter::placeImage(const QPainter& painter, const QRectF& target, const QImage& image,
                               const QRectF& source) {
    std::lock_guard lock(m_imagesMutex);
    // Copies of one QImage share a cache key and so one entry; equal pictures loaded separately
    // get an entry each. The limit applies to new entries only, so a known picture is still
    // accepted when the table is full.
    auto it = m_imageIndex.constFind(image.cacheKey());
    if (it == m_imageIndex.cend()) {
        if (m_images.size() >= m_maxImages)
            return false;
        it = m_imageIndex.insert(image.cacheKey(), int(m_images.size()));
        m_images.append(image);
    }
    m_pendingImages.append(PlacedImage{it.value(), painter.worldTransform(), target, source});
    return true;
}

void ReportPrinter::begin(int paperWidth, int paperLength, bool halfPage) {
    m_store.clear();
    m_pagesOnSheet.clear();
    m_logicalPages = 0;
    m_sheetCount = 0;
    m_paperWidth = paperWidth;
    m_paperLength = paperLength;
    m_halfPage = halfPage;
    m_status = PrinterStatus::Busy;
    m_error.clear();
    m_cancelRequested = false;
    m_background.clear();
    std::lock_guard lock(m_imagesMutex);
    m_images.clear();
    m_imageIndex.clear();
    m_sheetImages.clear();
    m_pendingImages.clear();
}

void ReportPrinter::setBackground(const QImage& image, const QPicture& picture, const QList<QRectF>& places,
                                  const SheetBackground::Painter& painter) {
    m_background.set(image, picture, places, painter);
}

void ReportPrinter::addSheet(const QByteArray& recording, int logicalPages, int onSheet) {
    // The store comes first because it may throw; the counters and per-sheet vectors then remain
    // as they were.
    m_store.append(recording);
    m_pagesOnSheet.push_back(quint8(onSheet));
    {
        std::lock_guard lock(m_imagesMutex);
        m_sheetImages.push_back(std::exchange(m_pendingImages, {}));
    }
    m_logicalPages = logicalPages;
    ++m_sheetCount;
    // Emitted after the counters are set and the lock is released, so a directly connected slot
    // can paint the new sheet; paintImages takes the same non-recursive mutex.
    emit pageAdded(m_sheetCount);
}

void ReportPrinter::countSheet(int logicalPages, int onSheet) {
    m_pagesOnSheet.push_back(quint8(onSheet));
    m_logicalPages = logicalPages;
    ++m_sheetCount;
    emit pageAdded(m_sheetCount);
}

void ReportPrinter::end(PrinterStatus status, const QString& error) {
    // Status and error are set before the signal so that slots read the final result.
    m_status = status;
    m_error = error;
    emit generationFinished();
}

} // namespace platform
