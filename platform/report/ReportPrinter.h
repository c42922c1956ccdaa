#pragma once

#include "platform/report/PageStore.h"
#include "platform/report/PrintOptions.h"
#include "platform/report/SheetBackground.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPicture>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <mutex>
#include <vector>

#include <QPainter>

namespace platform {

enum class PrinterStatus { Ready, Busy, Finished, Cancelled, Failed };

// A picture drawn over a sheet's recording, as the generator's painter would have drawn it (the
// report's controls set no render hints or opacity of their own).
struct PlacedImage {
    int image = 0;        // in the printer's table of pictures
    QTransform transform; // the painter's, in the sheet's 96-dpi coordinates
    QRectF target;
    QRectF source;
};

// The printer object of a report: the generated sheets as page recordings (96-dpi pixels over the
// whole paper) in a page store that spools long reports to disk, the paper's size, the status of
// the last run, a cancel request and the choices of the last print set-up. The background is kept
// once and drawn under each sheet's recording when a sheet is painted, so neither the recordings
// nor a PDF carry a copy per page.
//
// Reading sheets (page, pageData, paintSheet and the renderers built on them) is safe from
// several threads at once; generation and set-up belong to the thread that owns the object.
class ShapedTexts;

class ReportPrinter : public QObject {
    Q_OBJECT
public:
    explicit ReportPrinter(QObject* parent = nullptr);

    int pageCount() const { return m_sheetCount; } // sheets of the last run
    // Whether the last run kept its sheets (page, pageData and the renderers read them); a run
    // onto a device sink paints them once and keeps none.
    bool pagesKept() const { return m_store.count() == m_sheetCount; }
    int logicalPageCount() const { return m_logicalPages; }
    bool halfPage() const { return m_halfPage; }
    // Plays a sheet's recording (1-based) in the painter's 96-dpi sheet coordinates; raises
    // ReportError when it cannot be read.
    void playPage(QPainter& painter, int sheet, ShapedTexts* texts = nullptr) const;
    QByteArray pageData(int sheet) const;
    int pagesOnSheet(int sheet) const; // logical pages drawn on the sheet: 1, or 2 in half-page style
    PrinterStatus status() const { return m_status; }
    bool finished() const { return m_status == PrinterStatus::Finished; }
    bool cancelled() const { return m_status == PrinterStatus::Cancelled; }
    QString errorText() const { return m_error; }

    // Where the sheets are kept; its folder and window may be set before a run.
    PageStore& pageStore() { return m_store; }
    const PageStore& pageStore() const { return m_store; }
    const SheetBackground& background() const { return m_background; }

    // Paper of the last run, tenths of a millimetre.
    int paperWidth() const { return m_paperWidth; }
    int paperLength() const { return m_paperLength; }
    QSizeF paperPixels() const; // at 96 dpi

    // Asks a running generation to stop after the band it is printing.
    void cancel() { m_cancelRequested = true; }
    bool cancelRequested() const { return m_cancelRequested; }

    // The print set-up's choices (ReportPrintOut::printSetup keeps them here).
    PrintOptions printOptions() const { return m_printOptions; }
    void setPrintOptions(const PrintOptions& options) { m_printOptions = options; }

    // Draws a sheet in 96-dpi pixel coordinates: white paper, background, recording, pictures.
    void paintSheet(QPainter& painter, int sheet, ShapedTexts* texts = nullptr) const;
    // The pictures placed over a sheet's recording, in its 96-dpi coordinates.
    void paintImages(QPainter& painter, int sheet) const;

    // Pictures of the sheets are kept once per printer, however many sheets show them, and drawn
    // over the sheet's recording; a PDF embeds each of them once. Up to maxImages different ones
    // (0: none); further pictures go into the recordings. Takes effect at the next run.
    static constexpr int kDefaultMaxImages = 256;
    int maxImages() const { return m_maxImages; }
    void setMaxImages(int n) { m_maxImages = std::max(0, n); }
    // Takes the picture into the table for the sheet being generated (drawn later as the painter
    // would draw it now); false when the table is full.
    bool placeImage(const QPainter& painter, const QRectF& target, const QImage& image, const QRectF& source);

    // Used by the generator.
    void begin(int paperWidth, int paperLength, bool halfPage);
    void setBackground(const QImage& image, const QPicture& picture, const QList<QRectF>& places,
                       const SheetBackground::Painter& painter = {});
    // logicalPages: the report's logical pages so far; onSheet: how many of them this sheet holds.
    // Raises ReportError when the page store cannot keep the sheet.
    void addSheet(const QByteArray& recording, int logicalPages, int onSheet = 1);
    // A sheet painted onto a device and not kept.
    void countSheet(int logicalPages, int onSheet = 1);
    void setLogicalPageCount(int n) { m_logicalPages = n; }
    void end(PrinterStatus status, const QString& error = {});

signals:
    void pageAdded(int sheet); // a sheet became available while generating
    void generationFinished();

private:
    PageStore m_store;
    std::vector<quint8> m_pagesOnSheet; // logical pages drawn on each sheet (1 or 2)
    int m_logicalPages = 0;
    int m_sheetCount = 0;
    bool m_halfPage = false;
    PrinterStatus m_status = PrinterStatus::Ready;
    QString m_error;
    int m_paperWidth = 2159;
    int m_paperLength = 2794;
    bool m_cancelRequested = false;
    SheetBackground m_background;
    PrintOptions m_printOptions;

    int m_maxImages = kDefaultMaxImages;
    mutable std::mutex m_imagesMutex;
    QList<QImage> m_images;                        // the table, each picture once
    QHash<qint64, int> m_imageIndex;               // by QImage::cacheKey
    std::vector<QList<PlacedImage>> m_sheetImages; // by sheet
    QList<PlacedImage> m_pendingImages;            // of the sheet being generated
};

} // namespace platform
