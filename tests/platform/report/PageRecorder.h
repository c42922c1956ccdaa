/*
 * Turns one printed sheet into lists a test can search. recordSheet() opens a QPainter on a
 * PageRecorder, which hands the drawing to its RecordingEngine. The engine keeps the latest
 * transform from updateState() and maps texts, images and filled rectangles through it, so
 * positions come out in page pixels. The lists are then copied into a SheetRecord, which outlives
 * the device; paths and polygons are only counted, in the engine.
 */
#pragma once

// A paint device that records what a page metafile draws, with device positions, so tests can
// check texts and pictures without comparing screenshots.

#include "platform/report/ReportPrinter.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <memory>

struct TextHit {
    QString text;
    QPointF pos; // baseline start in 96-dpi page pixels
    // -1 when the font was sized in points. The painter's scaling is not applied.
    int pixelSize = 0;
};

struct ImageHit {
    QRectF rect;
    // Images that share their data have the same key; 0 marks a pixmap, whose key is not kept.
    qint64 cacheKey = 0;
};

class RecordingEngine : public QPaintEngine {
public:
    // Claiming all features makes QPainter pass transforms on instead of emulating them; the
    // mapping below relies on that.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // A state reports only what changed since the last one, so parts not flagged dirty keep their
    // earlier value.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyFont)
            m_font = state.font();
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override {
        images << ImageHit{m_transform.mapRect(r), 0};
    }
    void drawImage(const QRectF& r, const QImage& img, const QRectF&, Qt::ImageConversionFlags) override {
        images << ImageHit{m_transform.mapRect(r), img.cacheKey()};
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        texts << TextHit{item.text(), m_transform.map(p), item.font().pixelSize()};
    }
    // Under a rotation, mapRect() gives the bounding box, not the turned rectangle.
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            fills << m_transform.mapRect(rects[i]);
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i)
            fills << m_transform.mapRect(QRectF(rects[i]));
    }
    void drawPath(const QPainterPath&) override { ++paths; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++paths; }

    QList<TextHit> texts;
    QList<ImageHit> images;
    QList<QRectF> fills;
    int paths = 0; // outlines: shapes, and texts drawn as glyph outlines

private:
    QTransform m_transform;
    QFont m_font;
};

class PageRecorder : public QPaintDevice {
public:
    PageRecorder() : m_engine(std::make_unique<RecordingEngine>()) {}
    QPaintEngine* paintEngine() const override { return m_engine.get(); }
    RecordingEngine& engine() { return *m_engine; }

protected:
    // The sizes must agree with each other: 8.5 x 11 inches at 96 dpi are 816 x 1056 pixels, or
    // about 216 x 279 mm.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 816;
        case PdmHeight:
            return 1056;
        case PdmWidthMM:
            return 216;
        case PdmHeightMM:
            return 279;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this ratio in fixed point, so a ratio of 1 is returned as 65536.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    std::unique_ptr<RecordingEngine> m_engine;
};

struct SheetRecord {
    QList<TextHit> texts;
    QList<ImageHit> images;
    QList<QRectF> fills;

    QStringList textList() const {
        QStringList out;
        for (const TextHit& t : texts)
            out << t.text;
        return out;
    }
    // Gives the first exact match in drawing order, or null. The pointer leads into this record's
    // own list, so keep the record in a variable while using it.
    const TextHit* find(const QString& text) const {
        for (const TextHit& t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }
};

inline SheetRecord recordSheet(const platform::ReportPrinter& printer, int sheet) {
    PageRecorder device;
    {
        // The inner block ends the painter before the lists are read and before its device is
        // destroyed.
        QPainter p(&device);
        printer.paintSheet(p, sheet);
    }
    return SheetRecord{device.engine().texts, device.engine().images, device.engine().fills};
}
