/*
 * Holds a report's settings, background and list of bands, and hands itself to a ReportGenerator
 * for each run. Bands are listed but not owned: they enter and leave through addBand and
 * removeBand, and the destructor cuts their link back. A background is an image with an optional
 * size or a vector picture, and loadBackground clears both kinds before storing the new one. The
 * property table goes through the ordinary accessors, so their range checks hold there too.
 */
#include "platform/report/Report.h"

#include "platform/report/EmfPicture.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPrinter.h"

#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

namespace platform {

Report::Report(Component* owner) : Component(owner), m_printer(new ReportPrinter(this)) {}

Report::~Report() {
    // The bands are not deleted here, so one that outlives the report must not keep a pointer to
    // it.
    for (ReportBand* b : m_bands)
        b->m_report = nullptr;
    m_bands.clear();
}

void Report::setPaperSizeValue(int v) {
    if (v < 0 || v >= PaperSizes::count())
        throw PropertyError(QStringLiteral("Invalid paper size %1").arg(v));
    m_page.setPaperSize(PaperSize(v));
}

void Report::setUnitsValue(int v) {
    // Native itself is accepted, hence > here, where the paper size is checked against a count
    // with >=.
    if (v < 0 || v > int(ReportUnits::Native))
        throw PropertyError(QStringLiteral("Invalid units %1").arg(v));
    m_page.setUnits(ReportUnits(v));
}

void Report::setZoom(int z) {
    m_zoom = std::clamp(z, 1, 1000);
}

void Report::setBackgroundImage(const QImage& image, const QSize& sizeTenthsMm) {
    m_backgroundImage = image;
    m_backgroundSize = sizeTenthsMm;
}

bool Report::loadBackgroundImage(const QString& path, const QSize& sizeTenthsMm) {
    QImage img;
    if (!img.load(path))
        return false;
    setBackgroundImage(img, sizeTenthsMm);
    return true;
}

void Report::loadBackground(const QString& path, const QSize& sizeTenthsMm) {
    if (QFileInfo(path).suffix().compare(QLatin1String("emf"), Qt::CaseInsensitive) == 0) {
        // Loaded into a local first, so an exception leaves the old background in place. The given
        // size is not used for a vector picture.
        const QPicture picture = loadEmfPicture(path);
        clearBackground();
        m_backgroundPicture = picture;
        return;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        throw ReportError(
            QStringLiteral("Cannot read the picture file \"%1\": %2").arg(path, reader.errorString()));
    // The old background is dropped only once the new image is decoded.
    clearBackground();
    setBackgroundImage(image, sizeTenthsMm);
}

void Report::clearBackground() {
    m_backgroundImage = QImage();
    m_backgroundSize = QSize();
    m_backgroundPicture = QPicture();
    m_backgroundPainter = {};
}

QSizeF Report::backgroundSizePixels() const {
    if (m_backgroundImage.isNull())
        return {};
    // A QSize is empty when either side is zero or less, so a size with one side missing falls
    // through to the image's resolution.
    if (!m_backgroundSize.isEmpty())
        return QSizeF(tenthsMmToPixels(m_backgroundSize.width()),
                      tenthsMmToPixels(m_backgroundSize.height()));
    // Dots per metre to dpi: 11811 is about 300, so 2480 image pixels become about 794 at 96 dpi.
    // An axis without a resolution counts as 96 dpi, one to one.
    const double dpiX =
        m_backgroundImage.dotsPerMeterX() > 0 ? m_backgroundImage.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY =
        m_backgroundImage.dotsPerMeterY() > 0 ? m_backgroundImage.dotsPerMeterY() * 0.0254 : 96.0;
    return QSizeF(m_backgroundImage.width() * 96.0 / dpiX, m_backgroundImage.height() * 96.0 / dpiY);
}

QList<ReportBand*> Report::bands(int type) const {
    QList<ReportBand*> out;
    for (ReportBand* b : m_bands) {
        if (int(b->bandType()) == type)
            out << b;
    }
    return out;
}

QList<ReportGroup*> Report::groups() const {
    QList<ReportGroup*> out;
    for (ReportBand* b : m_bands) {
        // Chosen by class, not by bandType, and in m_bands order, so the nesting follows the order
        // in which the groups were added.
        if (auto* g = qobject_cast<ReportGroup*>(b))
            out << g;
    }
    return out;
}

bool Report::generate(const GenerateOptions& options) {
    ReportGenerator generator(*this, options);
    return generator.run();
}

void Report::addBand(ReportBand* b) {
    // A band added again keeps its place, and with no duplicates in the list one removeOne is
    // enough in removeBand.
    if (!m_bands.contains(b))
        m_bands.append(b);
}

void Report::removeBand(ReportBand* b) {
    m_bands.removeOne(b);
}

const PropertyTable& Report::staticProperties() {
    // Built once, on the first call, and linked to the Component table; the returned reference
    // stays valid between calls.
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TReport"), &Component::staticProperties());
        t.add(QStringLiteral("PaperSize"), QStringLiteral("TPaperSize"), &Report::paperSizeValue,
              &Report::setPaperSizeValue);
        t.add(QStringLiteral("Units"), QStringLiteral("TReportUnits"), &Report::unitsValue,
              &Report::setUnitsValue);
        t.add(QStringLiteral("Zoom"), QStringLiteral("Integer"), &Report::zoom, &Report::setZoom);
        t.add(QStringLiteral("ReportTitle"), QStringLiteral("string"), &Report::reportTitle,
              &Report::setReportTitle);
        t.add(QStringLiteral("PrinterIndex"), QStringLiteral("Integer"), &Report::printerIndex,
              &Report::setPrinterIndex);
        t.add(QStringLiteral("PrintIfEmpty"), QStringLiteral("Boolean"), &Report::printIfEmpty,
              &Report::setPrintIfEmpty);
        t.add(QStringLiteral("FirstPageHeader"), QStringLiteral("Boolean"), &Report::firstPageHeader,
              &Report::setFirstPageHeader);
        t.add(QStringLiteral("LastPageFooter"), QStringLiteral("Boolean"), &Report::lastPageFooter,
              &Report::setLastPageFooter);
        t.add(QStringLiteral("PrintBackground"), QStringLiteral("Boolean"), &Report::printBackground,
              &Report::setPrintBackground);
        t.addEvent(QStringLiteral("BeforePrint"), QStringLiteral("TReportBeforePrintEvent"),
                   &Report::OnBeforePrint);
        t.addEvent(QStringLiteral("OnStartPage"), QStringLiteral("TReportNotifyEvent"), &Report::OnStartPage);
        t.addEvent(QStringLiteral("OnEndPage"), QStringLiteral("TReportNotifyEvent"), &Report::OnEndPage);
        return t;
    }();
    return table;
}

} // namespace platform
