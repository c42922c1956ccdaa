/*
 * Paints the design view in layers: paper, background, bands with their controls, selection marks,
 * and the rubber band last so that nothing covers it. Places come from DesignGeometry, which must
 * already be laid out for this report. Text controls are printed by their own code with OnPrint
 * swapped for the length of the call, which shows field names and tells the painter whether any
 * text appeared.
 */
#include "platform/designer/DesignPainter.h"

#include "platform/designer/DesignGeometry.h"
#include "platform/report/DataPacket.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportText.h"

#include <QPainter>
#include <QPixmap>

namespace platform {

namespace {

const QColor kGuide(160, 160, 160);
const QColor kCaption(128, 128, 128);

QString bandKind(BandType t) {
    switch (t) {
    case BandType::Title:
        return QStringLiteral("Title");
    case BandType::PageHeader:
        return QStringLiteral("Page header");
    case BandType::GroupHeader:
        return QStringLiteral("Group header");
    case BandType::Detail:
        return QStringLiteral("Detail");
    case BandType::GroupFooter:
        return QStringLiteral("Group footer");
    case BandType::PageFooter:
        return QStringLiteral("Page footer");
    case BandType::Summary:
        return QStringLiteral("Summary");
    case BandType::Child:
        return QStringLiteral("Child");
    }
    return {};
}

QFont captionFont() {
    QFont f;
    f.setPixelSize(10);
    return f;
}

void hatch(QPainter& p, const QRect& r) {
    p.fillRect(r, QBrush(QColor(48, 48, 48, 200), Qt::BDiagPattern));
}

// Puts the design text in place of the printed one for one drawing, and the control's own
// print event back afterwards.
class DesignTextScope {
public:
    // The handler writes to shown by reference, so that string must outlive this scope. A bound
    // text shows its field, or its own name when no field is set; other texts keep the text handed
    // to the handler.
    DesignTextScope(ReportText* text, QString& shown) : m_text(text), m_own(text->OnPrint) {
        auto* bound = qobject_cast<ReportDBText*>(text);
        const QString field =
            bound ? (bound->dataField().isEmpty() ? bound->name() : bound->dataField()) : QString();
        text->OnPrint = TextPrintEvent([bound, field, &shown](ReportControl*, QString& t) {
            if (bound)
                t = field;
            shown = t;
        });
    }
    // Being a destructor, this puts the handler back even when print throws.
    ~DesignTextScope() { m_text->OnPrint = m_own; }
    DesignTextScope(const DesignTextScope&) = delete;
    DesignTextScope& operator=(const DesignTextScope&) = delete;

private:
    ReportText* m_text;
    TextPrintEvent m_own;
};

// Draws one printed object; answers whether it showed anything.
bool drawControl(QPainter& p, Report& report, ReportControl* c, const QPoint& origin) {
    const PrintContext context{&report, 1, {}};
    p.save();
    bool showed = true;
    if (auto* text = qobject_cast<ReportText*>(c)) {
        QString shown;
        // The scope sits inside the try so that the control's own handler is back before the catch
        // runs. If print throws before the handler is called, shown stays empty and paintDesign
        // writes the control's name instead.
        try {
            DesignTextScope scope(text, shown);
            text->print(p, origin, context);
        } catch (const DataSetError&) {
            // A field the open dataset lacks; the name stands in for it.
        }
        showed = !shown.isEmpty();
    } else {
        c->print(p, origin, context);
        // An image without a picture counts as showing nothing; controls that are neither text nor
        // image always count as shown.
        if (auto* image = qobject_cast<ReportImage*>(c))
            showed = !image->picture().isNull();
    }
    p.restore();
    return showed;
}

void drawGrid(QPainter& p, const QRect& band, int grid) {
    // A step of 1 would put a dot on every pixel, and 0 would give no tile to draw with.
    if (grid < 2)
        return;
    QPixmap tile(grid, grid);
    tile.fill(Qt::transparent);
    {
        QPainter tp(&tile);
        tp.setPen(kGuide);
        tp.drawPoint(0, 0);
    }
    p.save();
    // Starting the pattern at the band's corner puts the dots at multiples of the grid within the
    // band: with a grid of 8, at 0, 8, 16 and so on, matching Left and Top values.
    p.setBrushOrigin(band.topLeft());
    p.fillRect(band, QBrush(tile));
    p.restore();
}

void drawBackground(QPainter& p, const Report& report) {
    const QRectF printable = report.page().printablePixels();
    // A background picture wins over a background image when both are set.
    if (!report.backgroundPicture().isNull()) {
        p.save();
        p.translate(printable.topLeft());
        p.drawPicture(0, 0, report.backgroundPicture());
        p.restore();
    } else if (!report.backgroundImage().isNull()) {
        p.drawImage(QRectF(printable.topLeft(), report.backgroundSizePixels()), report.backgroundImage());
    }
}

} // namespace

QList<QRect> selectionHandles(const QRect& r) {
    const int h = kHandleSize;
    // Handles are centred on the edges: left 100, width 50 and a handle size of 6 give 97, 122 and
    // 147.
    const int xs[] = {r.left() - h / 2, r.left() + r.width() / 2 - h / 2, r.left() + r.width() - h / 2};
    const int ys[] = {r.top() - h / 2, r.top() + r.height() / 2 - h / 2, r.top() + r.height() - h / 2};
    auto at = [&](int col, int row) { return QRect(xs[col], ys[row], h, h); };
    // Callers pick handles by index, so this order must stay as it is: kBandHandle, 5, has to be
    // the bottom middle one.
    return {at(0, 0), at(1, 0), at(2, 0), at(2, 1), at(2, 2), at(1, 2), at(0, 2), at(0, 1)};
}

void paintDesign(QPainter& p, Report& report, const DesignGeometry& g, const DesignPaintOptions& o) {
    p.fillRect(QRect(QPoint(0, 0), g.pageSize()), Qt::white);
    drawBackground(p, report);

    for (ReportBand* band : g.bands()) {
        const QRect r = g.bandRect(band);
        if (o.showGrid)
            drawGrid(p, r, o.gridSize);
        p.setPen(QPen(kGuide, 0, Qt::DashLine));
        // The line lies one pixel below the band, on the first row of the next one.
        p.drawLine(r.bottomLeft() + QPoint(0, 1), r.bottomRight() + QPoint(0, 1));
        if (o.showCaptions) {
            p.setFont(captionFont());
            p.setPen(kCaption);
            // Without TextDontClip the name would be cut off in a band lower than the text.
            p.drawText(r.adjusted(2, 0, 0, -1), Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip,
                       band->name() + QStringLiteral(" (") + bandKind(band->bandType()) + u')');
        }
        for (ReportControl* c : band->controls()) {
            const QRect cr = g.objectRect(c);
            const bool showed = drawControl(p, report, c, r.topLeft());
            p.setPen(QPen(kGuide, 0, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // A one-pixel outline reaches one pixel beyond the given size, so the rectangle is
            // shrunk to stay within the control.
            p.drawRect(cr.adjusted(0, 0, -1, -1));
            if (!showed && o.showCaptions) {
                p.setFont(captionFont());
                p.setPen(kCaption);
                p.drawText(cr.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, c->name());
            }
            if (!c->enabled())
                hatch(p, cr);
        }
        // The band is hatched after its controls so that the pattern covers them too.
        if (!band->enabled())
            hatch(p, r);
    }

    const bool single = o.selection.size() == 1;
    for (Component* object : o.selection) {
        const QRect r = g.objectRect(object);
        // Selected objects that the geometry does not place have a null rectangle and get no
        // handles.
        if (r.isNull())
            continue;
        const QList<QRect> handles = selectionHandles(r);
        const QColor fill = single ? Qt::black : kGuide;
        if (qobject_cast<ReportBand*>(object)) {
            p.setPen(QPen(fill, 0, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.fillRect(handles[kBandHandle], fill);
            continue;
        }
        for (const QRect& h : handles)
            p.fillRect(h, fill);
    }

    if (!o.rubberBand.isNull()) {
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // Dragging up or to the left gives a negative width or height, which normalized turns
        // round.
        p.drawRect(o.rubberBand.normalized());
    }
}

} // namespace platform
