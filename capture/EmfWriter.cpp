#include "capture/EmfWriter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QtEndian>

#include <cmath>

namespace capture {

namespace {

enum : quint32 {
    EmrHeader = 1,
    EmrPolyPolygon = 8,
    EmrEof = 14,
    EmrSetMapMode = 17,
    EmrSetPolyFillMode = 19,
    EmrSelectObject = 37,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrStretchDiBits = 81,
};
constexpr quint32 NullPen = 0x80000008;   // stock object
constexpr quint32 NullBrush = 0x80000005; // stock object
constexpr quint32 BrushHandle = 1;
constexpr quint32 MmText = 1;
constexpr quint32 SrcCopy = 0x00CC0020;

void put(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putRect(QByteArray& out, const QRect& r) {
    put(out, quint32(r.left()));
    put(out, quint32(r.top()));
    put(out, quint32(r.right()));
    put(out, quint32(r.bottom()));
}
quint32 colorRef(const QColor& c) {
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

// Collects the records while a picture is played onto it.
class EmfEngine : public QPaintEngine {
public:
    EmfEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& s) override {
        const DirtyFlags f = s.state();
        if (f & DirtyPen)
            m_pen = s.pen();
        if (f & DirtyBrush)
            m_brush = s.brush();
        if (f & DirtyTransform)
            m_transform = s.transform();
        if (f & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            // The painter keeps the clip in device coordinates, already combined.
            m_clipped = painter()->hasClipping();
            m_clip = m_clipped ? painter()->clipPath() * painter()->combinedTransform() : QPainterPath();
        }
    }

    void drawPath(const QPainterPath& path) override {
        if (m_brush.style() != Qt::NoBrush)
            fill(path * m_transform, fillColour(m_brush));
        if (m_pen.style() != Qt::NoPen)
            stroke(path);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode) {
            path.closeSubpath();
            if (m_brush.style() != Qt::NoBrush)
                fill(path * m_transform, fillColour(m_brush));
        }
        if (m_pen.style() != Qt::NoPen)
            stroke(path);
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override {
        const QRect dest = m_transform.mapRect(r).toAlignedRect();
        const QRect source = sr.toAlignedRect().intersected(image.rect());
        if (dest.isEmpty() || source.isEmpty())
            return;
        // Bitmaps have no transparency here: what is see-through shows white.
        QImage bits(source.size(), QImage::Format_RGB32);
        bits.fill(Qt::white);
        {
            QPainter p(&bits);
            p.drawImage(QPoint(0, 0), image, source);
        }
        const quint32 stride = quint32(bits.width()) * 4;
        const quint32 bitsSize = stride * quint32(bits.height());
        QByteArray rec;
        putRect(rec, dest);
        put(rec, quint32(dest.left()));
        put(rec, quint32(dest.top()));
        put(rec, 0); // source left, top
        put(rec, 0);
        put(rec, quint32(bits.width()));
        put(rec, quint32(bits.height()));
        put(rec, 80); // the bitmap header follows the record's fixed part
        put(rec, 40);
        put(rec, 120); // the bits follow the bitmap header
        put(rec, bitsSize);
        put(rec, 0); // colours are RGB values
        put(rec, SrcCopy);
        put(rec, quint32(dest.width()));
        put(rec, quint32(dest.height()));
        put(rec, 40); // BITMAPINFOHEADER
        put(rec, quint32(bits.width()));
        put(rec, quint32(bits.height())); // positive: rows from the bottom up
        put(rec, 1 | 32u << 16);          // one plane, 32 bits a pixel
        put(rec, 0);                      // no compression
        put(rec, bitsSize);
        put(rec, 0);
        put(rec, 0);
        put(rec, 0);
        put(rec, 0);
        for (int y = bits.height() - 1; y >= 0; --y)
            rec.append(reinterpret_cast<const char*>(bits.constScanLine(y)), int(stride));
        record(EmrStretchDiBits, rec);
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // As glyph outlines, filled through drawPath: no font is needed to show the text.
        QPaintEngine::drawTextItem(p, item);
    }

    QByteArray records;
    quint32 count = 0;

    void record(quint32 type, const QByteArray& payload) {
        put(records, type);
        put(records, quint32(8 + payload.size()));
        records.append(payload);
        ++count;
    }

private:
    static QColor fillColour(const QBrush& b) {
        if (const QGradient* g = b.gradient())
            return g->stops().isEmpty() ? QColor(Qt::black) : g->stops().first().second;
        return b.color();
    }

    void stroke(const QPainterPath& path) {
        QPainterPathStroker stroker(m_pen);
        if (m_pen.isCosmetic()) {
            // A cosmetic pen is as wide on the device whatever the scale.
            stroker.setWidth(qMax(1.0, m_pen.widthF()));
            fill(stroker.createStroke(path * m_transform), fillColour(m_pen.brush()));
        } else {
            stroker.setWidth(qMax(1.0 / 96, m_pen.widthF()));
            fill(stroker.createStroke(path) * m_transform, fillColour(m_pen.brush()));
        }
    }

    void fill(QPainterPath device, const QColor& colour) {
        if (colour.alpha() == 0 || device.isEmpty())
            return;
        if (m_clipped)
            device = device.intersected(m_clip);
        const QList<QPolygonF> polygons = device.toSubpathPolygons();
        QByteArray counts, points;
        quint32 polys = 0, total = 0;
        QRect bounds;
        for (const QPolygonF& polygon : polygons) {
            const QPolygon p = polygon.toPolygon();
            if (p.size() < 3)
                continue;
            put(counts, quint32(p.size()));
            for (const QPoint& pt : p) {
                put(points, quint32(pt.x()));
                put(points, quint32(pt.y()));
            }
            bounds = bounds.united(p.boundingRect());
            ++polys;
            total += quint32(p.size());
        }
        if (polys == 0)
            return;
        const quint32 mode = device.fillRule() == Qt::WindingFill ? 2 : 1;
        if (mode != m_fillMode) {
            QByteArray m;
            put(m, mode);
            record(EmrSetPolyFillMode, m);
            m_fillMode = mode;
        }
        QByteArray brush;
        put(brush, BrushHandle);
        put(brush, 0); // solid
        put(brush, colorRef(colour));
        put(brush, 0);
        record(EmrCreateBrushIndirect, brush);
        QByteArray handle;
        put(handle, BrushHandle);
        record(EmrSelectObject, handle);
        QByteArray poly;
        putRect(poly, bounds);
        put(poly, polys);
        put(poly, total);
        poly += counts + points;
        record(EmrPolyPolygon, poly);
        QByteArray stock;
        put(stock, NullBrush);
        record(EmrSelectObject, stock);
        record(EmrDeleteObject, handle);
    }

    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    bool m_clipped = false;
    QPainterPath m_clip;
    quint32 m_fillMode = 0;
};

class EmfDevice : public QPaintDevice {
public:
    explicit EmfDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    EmfEngine& engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / 96);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / 96);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    mutable EmfEngine m_engine;
};

} // namespace

QByteArray pictureToEmf(const QPicture& picture, QSize size) {
    size = size.expandedTo(QSize(1, 1));
    EmfDevice device(size);
    EmfEngine& engine = device.engine();
    QByteArray mapMode;
    put(mapMode, MmText); // one logical unit a device pixel
    engine.record(EmrSetMapMode, mapMode);
    QByteArray pen;
    put(pen, NullPen); // outlines are filled shapes
    engine.record(EmrSelectObject, pen);
    {
        QPainter painter(&device);
        QPicture played = picture; // playing moves the picture's read position
        played.play(&painter);
    }
    QByteArray body = engine.records;
    put(body, EmrEof);
    put(body, 20);
    put(body, 0);  // no palette
    put(body, 16); // where a palette would be
    put(body, 20);

    // The header: bounds in pixels, the frame in hundredths of a millimetre at 96 dpi, a reference
    // device of 96 dpi (1920 x 1080 pixels, 508 x 285.75 mm).
    constexpr quint32 headerSize = 108;
    QByteArray head;
    putRect(head, QRect(0, 0, size.width(), size.height()));
    putRect(head, QRect(0, 0, qRound(size.width() * 2540.0 / 96), qRound(size.height() * 2540.0 / 96)));
    put(head, 0x464D4520); // " EMF"
    put(head, 0x10000);
    put(head, headerSize + quint32(body.size()));
    put(head, engine.count + 2); // with the header and the end record
    put(head, 2);                // handles: the brush, and the unused zero
    put(head, 0);                // no description
    put(head, 0);
    put(head, 0); // no palette
    put(head, 1920);
    put(head, 1080);
    put(head, 508);
    put(head, 286);
    put(head, 0); // no pixel format
    put(head, 0);
    put(head, 0); // not OpenGL
    put(head, 508000);
    put(head, 285750);
    QByteArray out;
    put(out, EmrHeader);
    put(out, headerSize);
    out += head;
    out += body;
    return out;
}

} // namespace capture
