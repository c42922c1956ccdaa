#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>

namespace platform {

class ReportPrinter;

// Shows one sheet of a report printer at a zoom (100 = 96 dots per inch). Only the shown sheet
// exists as a bitmap; it is drawn again when the sheet or the zoom changes.
class ReportPreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);

    ReportPrinter* printer() const { return m_printer; }
    void setPrinter(ReportPrinter* printer); // none detaches
    int pageCount() const;
    int pageNumber() const { return m_page; }
    void setPageNumber(int page); // clamped to 1..page count (0 when there are no pages)
    int zoom() const { return m_zoom; }
    void setZoom(int percent); // 1..1000
    void zoomToFit();
    void zoomToWidth();

    QImage shownImage() const { return m_image; } // the bitmap of the shown sheet

signals:
    void pageAvailable(int page); // a sheet was added by the generation this preview shows
    void pageChanged(int page);
    void zoomChanged(int zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void onPageAdded(int page);
    void refresh();
    void updateScrollBars();
    QSize sheetSize(int zoom) const;

    QPointer<ReportPrinter> m_printer;
    int m_page = 0;
    int m_zoom = 100;
    QImage m_image;
    QMetaObject::Connection m_connection;
};

} // namespace platform
