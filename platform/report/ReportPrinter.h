#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPicture>
#include <QRectF>
#include <QString>

class QPainter;

namespace platform {

enum class PrinterStatus { Ready, Busy, Finished, Cancelled, Failed };

// The printer object of a report: the generated sheets as page metafiles (96-dpi pixels over the
// whole paper), the paper's size, the status of the last run and a cancel request. The background
// is kept once and drawn under each sheet's metafile when a sheet is painted, so neither the
// metafiles nor a PDF carry a copy per page.
class ReportPrinter : public QObject {
    Q_OBJECT
public:
    explicit ReportPrinter(QObject* parent = nullptr);

    int pageCount() const { return int(m_pages.size()); } // printed sheets
    int logicalPageCount() const { return m_logicalPages; }
    bool halfPage() const { return m_halfPage; }
    const QPicture& page(int sheet) const; // 1-based
    PrinterStatus status() const { return m_status; }
    bool finished() const { return m_status == PrinterStatus::Finished; }
    bool cancelled() const { return m_status == PrinterStatus::Cancelled; }
    QString errorText() const { return m_error; }

    // Paper of the last run, tenths of a millimetre.
    int paperWidth() const { return m_paperWidth; }
    int paperLength() const { return m_paperLength; }
    QSizeF paperPixels() const; // at 96 dpi

    // Asks a running generation to stop after the band it is printing.
    void cancel() { m_cancelRequested = true; }
    bool cancelRequested() const { return m_cancelRequested; }

    // Draws a sheet in 96-dpi pixel coordinates: white paper, background, metafile.
    void paintSheet(QPainter& painter, int sheet) const;

    // Used by the generator.
    void begin(int paperWidth, int paperLength, bool halfPage);
    void setBackground(const QImage& image, const QPicture& picture, const QList<QRectF>& places);
    // logicalPages: the report's logical pages so far; onSheet: how many of them this sheet holds.
    void addSheet(const QPicture& sheet, int logicalPages, int onSheet = 1);
    void setLogicalPageCount(int n) { m_logicalPages = n; }
    void end(PrinterStatus status, const QString& error = {});

signals:
    void pageAdded(int sheet); // a sheet became available while generating
    void generationFinished();

private:
    QList<QPicture> m_pages;
    QList<int> m_pagesOnSheet; // logical pages drawn on each sheet (1 or 2)
    int m_logicalPages = 0;
    bool m_halfPage = false;
    PrinterStatus m_status = PrinterStatus::Ready;
    QString m_error;
    int m_paperWidth = 2159;
    int m_paperLength = 2794;
    bool m_cancelRequested = false;
    QImage m_backgroundImage;
    QPicture m_backgroundPicture;
    QList<QRectF> m_backgroundPlaces; // one per logical page of a sheet
};

} // namespace platform
