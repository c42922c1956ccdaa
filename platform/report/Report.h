#pragma once

#include "platform/components/Component.h"
#include "platform/components/Event.h"
#include "platform/report/ClientDataSet.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"

#include <QImage>
#include <QList>
#include <QPicture>
#include <QPointer>

#include <functional>

namespace platform {

class ReportPrinter;
class Report;

// Page style: FullPage and HalfPage lay each page out from the page bands (start band at the top,
// detail rows, then the attach-detail and end bands); HalfPage prints two such logical pages on
// one sheet, the odd one in the upper half and the even one in the lower half.
enum class PageStyle { None, FullPage, HalfPage };

using ReportBeforePrintEvent = Event<Report*, bool& /*print*/>;
using ReportNotifyEvent = Event<Report*>;

class SheetSink;

struct GenerateOptions {
    // Called after every finished sheet with the sheets so far; may cancel through the printer.
    std::function<void(int sheets)> progress;
    // Where the sheets go; none keeps them as recordings in the report's printer.
    SheetSink* sink = nullptr;
};

// The report component: paper, options, bands, the dataset it runs over and the printer object
// that receives the generated pages.
class Report : public Component {
    Q_OBJECT
public:
    explicit Report(Component* owner = nullptr);
    ~Report() override;

    ReportPage& page() { return m_page; }
    const ReportPage& page() const { return m_page; }
    int paperSizeValue() const { return int(m_page.paperSize()); }
    void setPaperSizeValue(int v);
    int unitsValue() const { return int(m_page.units()); }
    void setUnitsValue(int v);

    int zoom() const { return m_zoom; }
    void setZoom(int z);
    QString reportTitle() const { return m_title; }
    void setReportTitle(const QString& t) { m_title = t; }
    // Index into the system printer list; -1 for the default printer.
    int printerIndex() const { return m_printerIndex; }
    void setPrinterIndex(int i) { m_printerIndex = i < -1 ? -1 : i; }
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    // Page header on the first page, page footer on the last page.
    bool firstPageHeader() const { return m_firstPageHeader; }
    void setFirstPageHeader(bool on) { m_firstPageHeader = on; }
    bool lastPageFooter() const { return m_lastPageFooter; }
    void setLastPageFooter(bool on) { m_lastPageFooter = on; }

    // Printed under every page at the printable area's top left. The image is decoded once and the
    // same one is drawn on every page; its size is taken from its resolution unless one is given
    // (tenths of a millimetre).
    QImage backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QImage& image, const QSize& sizeTenthsMm = {});
    bool loadBackgroundImage(const QString& path, const QSize& sizeTenthsMm = {});
    // A vector background in 96-dpi pixels from the printable area's top left; used when set.
    // With a painter function the background is drawn by it on every page instead of replayed
    // (the function must be safe on any thread); the picture stays for whoever reads it.
    using BackgroundPainter = std::function<void(QPainter&)>;
    QPicture backgroundPicture() const { return m_backgroundPicture; }
    BackgroundPainter backgroundPainter() const { return m_backgroundPainter; }
    void setBackgroundPicture(const QPicture& picture, const BackgroundPainter& painter = {}) {
        m_backgroundPicture = picture;
        m_backgroundPainter = picture.isNull() ? BackgroundPainter() : painter;
    }
    // A background from a file: an EMF picture stays a vector picture (see EmfPicture.h), any
    // other file is decoded as an image. Raises ReportError, leaving the background as it was,
    // when the file cannot be read.
    void loadBackground(const QString& path, const QSize& sizeTenthsMm = {});
    void clearBackground();
    bool printBackground() const { return m_printBackground; }
    void setPrintBackground(bool on) { m_printBackground = on; }
    QSizeF backgroundSizePixels() const; // 96-dpi pixels; empty when there is no image

    PageStyle pageStyle() const { return m_pageStyle; }
    void setPageStyle(PageStyle s) { m_pageStyle = s; }
    ReportBand* pageStartBand() const { return m_pageStart; }
    void setPageStartBand(ReportBand* b) { m_pageStart = b; }
    ReportBand* pageDetailBand() const { return m_pageDetail; }
    void setPageDetailBand(ReportBand* b) { m_pageDetail = b; }
    ReportBand* pageAttachDetailBand() const { return m_pageAttachDetail; }
    void setPageAttachDetailBand(ReportBand* b) { m_pageAttachDetail = b; }
    ReportBand* pageEndBand() const { return m_pageEnd; }
    void setPageEndBand(ReportBand* b) { m_pageEnd = b; }

    ClientDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(ClientDataSet* ds) { m_dataSet = ds; }

    QList<ReportBand*> bands() const { return m_bands; }
    QList<ReportBand*> bands(int type) const; // of one BandType, in order
    QList<ReportGroup*> groups() const;       // outermost first

    ReportPrinter* printer() const { return m_printer; }

    // Lays the report out into the printer's page recordings. True when it finished; false when it
    // was cancelled or failed (the printer's status and error text tell which).
    bool generate(const GenerateOptions& options = {});

    ReportBeforePrintEvent OnBeforePrint; // start of a run; clear the flag to print nothing
    ReportNotifyEvent OnStartPage;        // each logical page, before anything is printed on it
    ReportNotifyEvent OnEndPage;          // each logical page, after its last band

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    friend class ReportBand;
    void addBand(ReportBand* b);
    void removeBand(ReportBand* b);

    ReportPage m_page;
    int m_zoom = 100;
    QString m_title;
    int m_printerIndex = -1;
    bool m_printIfEmpty = true;
    bool m_firstPageHeader = true;
    bool m_lastPageFooter = true;
    QImage m_backgroundImage;
    QSize m_backgroundSize;
    QPicture m_backgroundPicture;
    BackgroundPainter m_backgroundPainter;
    bool m_printBackground = true;
    PageStyle m_pageStyle = PageStyle::None;
    QPointer<ReportBand> m_pageStart;
    QPointer<ReportBand> m_pageDetail;
    QPointer<ReportBand> m_pageAttachDetail;
    QPointer<ReportBand> m_pageEnd;
    QPointer<ClientDataSet> m_dataSet;
    QList<ReportBand*> m_bands;
    ReportPrinter* m_printer;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::ReportBeforePrintEvent)
Q_DECLARE_METATYPE(platform::ReportNotifyEvent)
