/*
 * Records what a QPainter is asked to draw as a list of operations and plays that list onto
 * another painter, straight from memory or from bytes. While a painter is active on a
 * PaintRecording, Qt calls Engine, which appends state changes and drawing calls to m_operations.
 * Player is the other end: play and playBytes both hand it operations in their recorded order,
 * which matters because state holds for the drawing that follows. toBytes and readOperation share
 * one byte layout and have to change together. ShapedTexts lets texts that recur between playbacks
 * skip the layout.
 */
#include "platform/report/PaintRecording.h"

#include <QDataStream>
#include <QGlyphRun>
#include <QHash>
#include <QIODevice>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTextLayout>

#include "platform/report/ReportError.h"

#include <variant>

namespace platform {

namespace {

struct SetPen {
    QPen pen;
};
struct SetBrush {
    QBrush brush;
};
struct SetBrushOrigin {
    QPointF origin;
};
struct SetFont {
    QFont font;
};
struct SetBackground {
    QBrush brush;
};
struct SetBackgroundMode {
    Qt::BGMode mode;
};
struct SetTransform {
    QTransform transform;
};
struct SetClipEnabled {
    bool on;
};
struct SetClipRegion {
    QRegion region;
    Qt::ClipOperation operation;
};
struct SetClipPath {
    QPainterPath path;
    Qt::ClipOperation operation;
};
struct SetHints {
    QPainter::RenderHints hints;
};
struct SetComposition {
    QPainter::CompositionMode mode;
};
struct SetOpacity {
    qreal opacity;
};
struct DrawRects {
    std::vector<QRectF> rects;
};
struct DrawLines {
    std::vector<QLineF> lines;
};
struct DrawEllipse {
    QRectF rect;
};
struct DrawPath {
    QPainterPath path;
};
struct DrawPoints {
    std::vector<QPointF> points;
};
struct DrawPolygon {
    QPolygonF polygon;
    QPaintEngine::PolygonDrawMode mode;
};
struct DrawImage {
    QRectF target;
    QImage image;
    QRectF source;
    Qt::ImageConversionFlags flags;
};
struct DrawTiled {
    QRectF target;
    QImage image;
    QPointF offset;
};
// The font carries no underline, overline or strike-out, since drawTextItem takes them off;
// baseline is a point on the baseline, not the top left corner of the text.
struct DrawText {
    QPointF baseline;
    QFont font;
    QString text;
};

} // namespace

// The position of a type in this variant is its kind byte in toBytes, from 0 for SetPen to 21 for
// DrawText, and readOperation's cases use the same numbers. A type put in the middle would shift
// the ones after it, so a new one belongs at the end, with its own case and an overload in both
// Player and Writer.
struct PaintRecording::Operation {
    std::variant<SetPen, SetBrush, SetBrushOrigin, SetFont, SetBackground, SetBackgroundMode, SetTransform,
                 SetClipEnabled, SetClipRegion, SetClipPath, SetHints, SetComposition, SetOpacity, DrawRects,
                 DrawLines, DrawEllipse, DrawPath, DrawPoints, DrawPolygon, DrawImage, DrawTiled, DrawText>
        what;
};

// The paint engine behind a recording. Geometry handed over as pointer and count is copied at
// once, because the arrays belong to the caller, and integer shapes are widened to floating point
// so that each shape needs one operation type.
class PaintRecording::Engine : public QPaintEngine {
public:
    // AllFeatures tells QPainter that the engine handles everything itself, so gradients,
    // transforms and opacity arrive as state instead of being emulated with simpler drawing.
    explicit Engine(std::vector<Operation>& operations) : QPaintEngine(AllFeatures), m_ops(operations) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Runs before the drawing that needs the new state, and only the flagged parts are recorded:
    // when just the pen changed, a single SetPen is added.
    void updateState(const QPaintEngineState& state) override {
        // In the order a painter's state is set up: the clip is given under the transform.
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            add(SetPen{state.pen()});
        if (flags & DirtyBrush)
            add(SetBrush{state.brush()});
        if (flags & DirtyBrushOrigin)
            add(SetBrushOrigin{state.brushOrigin()});
        if (flags & DirtyFont)
            add(SetFont{ownCopy(state.font())});
        if (flags & DirtyBackground)
            add(SetBackground{state.backgroundBrush()});
        if (flags & DirtyBackgroundMode)
            add(SetBackgroundMode{state.backgroundMode()});
        if (flags & DirtyTransform)
            add(SetTransform{state.transform()});
        if (flags & DirtyClipEnabled)
            add(SetClipEnabled{state.isClipEnabled()});
        if (flags & DirtyClipRegion)
            add(SetClipRegion{state.clipRegion(), state.clipOperation()});
        if (flags & DirtyClipPath)
            add(SetClipPath{state.clipPath(), state.clipOperation()});
        if (flags & DirtyHints)
            add(SetHints{state.renderHints()});
        if (flags & DirtyCompositionMode)
            add(SetComposition{state.compositionMode()});
        if (flags & DirtyOpacity)
            add(SetOpacity{state.opacity()});
    }

    void drawRects(const QRect* rects, int count) override {
        add(DrawRects{std::vector<QRectF>(rects, rects + count)});
    }
    void drawRects(const QRectF* rects, int count) override {
        add(DrawRects{std::vector<QRectF>(rects, rects + count)});
    }
    void drawLines(const QLine* lines, int count) override {
        add(DrawLines{std::vector<QLineF>(lines, lines + count)});
    }
    void drawLines(const QLineF* lines, int count) override {
        add(DrawLines{std::vector<QLineF>(lines, lines + count)});
    }
    void drawEllipse(const QRectF& r) override { add(DrawEllipse{r}); }
    void drawEllipse(const QRect& r) override { add(DrawEllipse{QRectF(r)}); }
    void drawPath(const QPainterPath& path) override { add(DrawPath{path}); }
    void drawPoints(const QPointF* points, int count) override {
        add(DrawPoints{std::vector<QPointF>(points, points + count)});
    }
    void drawPoints(const QPoint* points, int count) override {
        add(DrawPoints{std::vector<QPointF>(points, points + count)});
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        add(DrawPolygon{QPolygonF(QList<QPointF>(points, points + count)), mode});
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        polygon.reserve(count);
        for (int i = 0; i < count; ++i)
            polygon << QPointF(points[i]);
        add(DrawPolygon{polygon, mode});
    }
    // A pixmap belongs to the thread that made it: it is kept as an image.
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        add(DrawImage{r, pm.toImage(), sr, Qt::AutoColor});
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& s) override {
        add(DrawTiled{r, pm.toImage(), s});
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags flags) override {
        add(DrawImage{r, image, sr, flags});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // Underlines and strike-outs reach the engine as lines of their own.
        QFont font = item.font();
        // Left on, they would be drawn twice at playback, once by the font and once by the
        // recorded lines.
        font.setUnderline(false);
        font.setOverline(false);
        font.setStrikeOut(false);
        add(DrawText{p, ownCopy(font), item.text()});
    }

private:
    // A font shared with the painter's thread would have its cached engines swapped under it by
    // the other thread: the recording gets fonts of its own, made once per font.
    QFont ownCopy(const QFont& font) {
        // QFont's operator== does not look at the resolve mask, which tells attributes set
        // explicitly from inherited ones, so the mask is compared as well.
        for (const auto& [original, copy] : m_fonts)
            if (original == font && original.resolveMask() == font.resolveMask())
                return copy;
        // Streaming out and back in builds a font that shares no data with the original, which a
        // plain QFont copy would.
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << font;
        }
        QFont copy;
        QDataStream in(bytes);
        in >> copy;
        copy.setResolveMask(font.resolveMask());
        m_fonts.emplace_back(font, copy);
        return copy;
    }
    std::vector<std::pair<QFont, QFont>> m_fonts;
    template <typename T> void add(T&& op) { m_ops.push_back(Operation{std::forward<T>(op)}); }
    std::vector<Operation>& m_ops;
};

// Takes over the measurements of the device but keeps no reference to it, so the device may go
// before the recording. The engine gets a reference to m_operations, which is declared before
// m_engine and therefore outlives it.
PaintRecording::PaintRecording(const QPaintDevice& like)
    : m_width(like.width()), m_height(like.height()), m_widthMM(like.widthMM()), m_heightMM(like.heightMM()),
      m_colors(like.colorCount()), m_depth(like.depth()), m_dpiX(like.logicalDpiX()),
      m_dpiY(like.logicalDpiY()), m_physicalDpiX(like.physicalDpiX()), m_physicalDpiY(like.physicalDpiY()),
      m_pixelRatio(like.devicePixelRatio()), m_engine(std::make_unique<Engine>(m_operations)) {}

PaintRecording::~PaintRecording() = default;

QPaintEngine* PaintRecording::paintEngine() const {
    return m_engine.get();
}

int PaintRecording::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_width;
    case PdmHeight:
        return m_height;
    case PdmWidthMM:
        return m_widthMM;
    case PdmHeightMM:
        return m_heightMM;
    case PdmNumColors:
        return m_colors;
    case PdmDepth:
        return m_depth;
    case PdmDpiX:
        return m_dpiX;
    case PdmDpiY:
        return m_dpiY;
    case PdmPhysicalDpiX:
        return m_physicalDpiX;
    case PdmPhysicalDpiY:
        return m_physicalDpiY;
    // Whole numbers only: a ratio of 1.5 gives 1 here, while the scaled metric below gives 1.5 *
    // 65536 = 98304 and keeps the fraction.
    case PdmDevicePixelRatio:
        return int(m_pixelRatio);
    case PdmDevicePixelRatioScaled:
        return int(m_pixelRatio * devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

bool PaintRecording::isEmpty() const {
    return m_operations.empty();
}

// Drops the operations but keeps the engine and its font copies, so fonts seen before are not
// copied again when the recording is reused.
void PaintRecording::clear() {
    m_operations.clear();
}

namespace {

// Carries out operations on the painter, with std::visit picking the overload by type. One player
// serves a whole playback, since the font last set and the texts looked up carry over from
// operation to operation.
struct Player {
    QPainter& p;
    QFont font;
    // The painter's transform when the playback began; it is not updated, so recorded transforms
    // do not pile up.
    QTransform base;

    void operator()(const SetPen& o) { p.setPen(o.pen); }
    void operator()(const SetBrush& o) { p.setBrush(o.brush); }
    void operator()(const SetBrushOrigin& o) { p.setBrushOrigin(o.origin); }
    void operator()(const SetFont& o) {
        p.setFont(o.font);
        font = o.font;
    }
    void operator()(const SetBackground& o) { p.setBackground(o.brush); }
    void operator()(const SetBackgroundMode& o) { p.setBackgroundMode(o.mode); }
    // Recorded transform first, then base. With a recorded shift of 10 and a base that scales by
    // 12.5, x = 0 goes to 10 and then to 125. Setting o.transform alone would lose the scale and
    // place given by the caller.
    void operator()(const SetTransform& o) { p.setWorldTransform(o.transform * base); }
    void operator()(const SetClipEnabled& o) { p.setClipping(o.on); }
    void operator()(const SetClipRegion& o) { p.setClipRegion(o.region, o.operation); }
    void operator()(const SetClipPath& o) { p.setClipPath(o.path, o.operation); }
    void operator()(const SetHints& o) {
        // This call only adds hints, so the next one turns off those not recorded. With only
        // Antialiasing recorded and TextAntialiasing on in the painter, the second call switches
        // TextAntialiasing off.
        p.setRenderHints(o.hints, true);
        p.setRenderHints(~o.hints, false);
    }
    void operator()(const SetComposition& o) { p.setCompositionMode(o.mode); }
    void operator()(const SetOpacity& o) { p.setOpacity(o.opacity); }
    void operator()(const DrawRects& o) { p.drawRects(o.rects.data(), int(o.rects.size())); }
    void operator()(const DrawLines& o) { p.drawLines(o.lines.data(), int(o.lines.size())); }
    void operator()(const DrawEllipse& o) { p.drawEllipse(o.rect); }
    void operator()(const DrawPath& o) { p.drawPath(o.path); }
    void operator()(const DrawPoints& o) { p.drawPoints(o.points.data(), int(o.points.size())); }
    void operator()(const DrawPolygon& o) {
        switch (o.mode) {
        case QPaintEngine::PolylineMode:
            p.drawPolyline(o.polygon);
            break;
        case QPaintEngine::WindingMode:
            p.drawPolygon(o.polygon, Qt::WindingFill);
            break;
        case QPaintEngine::ConvexMode:
            p.drawConvexPolygon(o.polygon);
            break;
        case QPaintEngine::OddEvenMode:
            p.drawPolygon(o.polygon, Qt::OddEvenFill);
            break;
        }
    }
    void operator()(const DrawImage& o) { p.drawImage(o.target, o.image, o.source, o.flags); }
    void operator()(const DrawTiled& o) {
        p.drawTiledPixmap(o.target, QPixmap::fromImage(o.image), o.offset);
    }
    void operator()(const DrawText& o) {
        if (!(o.font == font)) {
            p.setFont(o.font);
            font = o.font;
            shaped = nullptr;
        }
        if (!texts) {
            p.drawText(o.baseline, o.text);
            return;
        }
        if (!shaped)
            shaped = textsOf(font);
        auto it = shaped->find(o.text);
        if (it == shaped->end()) {
            // Full at 2048 texts: the next new text empties the hash and is then shaped into it.
            // Only the contents go, so the pointer in shaped stays good.
            if (shaped->size() >= ShapedTexts::kPerFont)
                shaped->clear();
            // No line width is set, so the text is laid out as one line, and its ascent is read
            // once endLayout has run.
            QTextLayout layout(o.text, font);
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            it = shaped->insert(o.text,
                                ShapedTexts::Shaped{layout.glyphRuns(), line.isValid() ? line.ascent() : 0});
        }
        // Glyph runs are positioned from the top of the layout, while the recording has the
        // baseline. With a baseline at y = 100 and an ascent of 12 the layout is placed at 88,
        // which puts the glyphs' baseline back at 100.
        for (const QGlyphRun& run : it->runs)
            p.drawGlyphRun(o.baseline - QPointF(0, it->ascent), run);
    }

    // The shapes of a font, looked up by the font's key once a playback.
    ShapedTexts::Texts* textsOf(const QFont& f) {
        // Comparing with operator== saves building the key string again for a font already met in
        // this playback.
        for (const auto& [seen, known] : fonts)
            if (seen == f)
                return known;
        ShapedTexts::Texts* known = &texts->forFont(f);
        fonts.emplace_back(f, known);
        return known;
    }

    ShapedTexts* texts = nullptr;
    ShapedTexts::Texts* shaped = nullptr;
    std::vector<std::pair<QFont, ShapedTexts::Texts*>> fonts;
};

} // namespace

// The painter's own transform becomes the base here, so the caller places and scales the page
// before the call. The player is passed on as an lvalue, so its state lasts over the loop.
void PaintRecording::play(QPainter& painter, ShapedTexts* texts) const {
    Player player{painter, painter.font(), painter.worldTransform(), texts};
    for (const Operation& op : m_operations)
        std::visit(player, op.what);
}

} // namespace platform

namespace platform {

namespace {

// The kinds of operation in bytes, in the order of the variant's alternatives.
constexpr quint32 kBytesMagic = 0x43565231; // "CVR1"
// Marks a font definition, not an operation; it has to stay above the largest variant index, now
// 21.
constexpr quint8 kDefineFont = 0xff;

// Writes what follows an operation's kind byte. The overloads put the fields in the order in which
// readOperation takes them, and enums and flags go out as qint32.
struct Writer {
    QDataStream& out;
    std::vector<QFont> fonts;

    // Gives a font's number in the stream, writing a definition the first time it is met. The
    // fonts A, B, A give 0, 1, 0 with two definitions. The reader numbers definitions by arrival,
    // so none may be left out or moved.
    quint16 fontIndex(const QFont& font) {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == font && fonts[i].resolveMask() == font.resolveMask())
                return quint16(i);
        out << kDefineFont << font << quint32(font.resolveMask());
        fonts.push_back(font);
        return quint16(fonts.size() - 1);
    }
    template <typename T> void points(const std::vector<T>& items) {
        out << quint32(items.size());
        for (const T& item : items)
            out << item;
    }

    void operator()(const SetPen& o) { out << o.pen; }
    void operator()(const SetBrush& o) { out << o.brush; }
    void operator()(const SetBrushOrigin& o) { out << o.origin; }
    // Empty because toBytes writes fonts and texts itself, with the font's number; std::visit
    // still needs an overload for each type.
    void operator()(const SetFont&) {}
    void operator()(const SetBackground& o) { out << o.brush; }
    void operator()(const SetBackgroundMode& o) { out << qint32(o.mode); }
    void operator()(const SetTransform& o) { out << o.transform; }
    void operator()(const SetClipEnabled& o) { out << o.on; }
    void operator()(const SetClipRegion& o) { out << o.region << qint32(o.operation); }
    void operator()(const SetClipPath& o) { out << o.path << qint32(o.operation); }
    void operator()(const SetHints& o) { out << qint32(o.hints.toInt()); }
    void operator()(const SetComposition& o) { out << qint32(o.mode); }
    void operator()(const SetOpacity& o) { out << double(o.opacity); }
    void operator()(const DrawRects& o) { points(o.rects); }
    void operator()(const DrawLines& o) { points(o.lines); }
    void operator()(const DrawEllipse& o) { out << o.rect; }
    void operator()(const DrawPath& o) { out << o.path; }
    void operator()(const DrawPoints& o) { points(o.points); }
    void operator()(const DrawPolygon& o) { out << o.polygon << qint32(o.mode); }
    void operator()(const DrawImage& o) { out << o.target << o.image << o.source << qint32(o.flags.toInt()); }
    void operator()(const DrawTiled& o) { out << o.target << o.image << o.offset; }
    void operator()(const DrawText&) {}
};

// Reads what Writer::points wrote. On a count that cannot be right it marks the stream as corrupt
// and returns an empty list, and playBytes raises the error from that status.
template <typename T> std::vector<T> readItems(QDataStream& in) {
    quint32 n = 0;
    in >> n;
    std::vector<T> items;
    // Never more than the bytes could hold.
    if (in.status() != QDataStream::Ok || n > quint32(in.device()->bytesAvailable())) {
        in.setStatus(QDataStream::ReadCorruptData);
        return items;
    }
    items.resize(n);
    for (T& item : items)
        in >> item;
    return items;
}

// Reads the fields of one operation by its kind byte. An unknown kind or font number sets bad, and
// a read past the end shows in the stream's status; the result may be played only if neither
// happened.
PaintRecording::Operation readOperation(QDataStream& in, quint8 kind, const std::vector<QFont>& fonts,
                                        bool* bad) {
    using Op = PaintRecording::Operation;
    // A font can be named only after its definition was read: with two definitions so far, 0 and 1
    // are found and 2 sets bad.
    const auto font = [&](quint16 index) {
        if (index >= fonts.size()) {
            *bad = true;
            return QFont();
        }
        return fonts[index];
    };
    qint32 mode = 0;
    switch (kind) {
    case 0: {
        QPen pen;
        in >> pen;
        return Op{SetPen{pen}};
    }
    case 1: {
        QBrush brush;
        in >> brush;
        return Op{SetBrush{brush}};
    }
    case 2: {
        QPointF origin;
        in >> origin;
        return Op{SetBrushOrigin{origin}};
    }
    case 3: {
        quint16 index = 0;
        in >> index;
        return Op{SetFont{font(index)}};
    }
    case 4: {
        QBrush brush;
        in >> brush;
        return Op{SetBackground{brush}};
    }
    case 5:
        in >> mode;
        return Op{SetBackgroundMode{Qt::BGMode(mode)}};
    case 6: {
        QTransform t;
        in >> t;
        return Op{SetTransform{t}};
    }
    case 7: {
        bool on = false;
        in >> on;
        return Op{SetClipEnabled{on}};
    }
    case 8: {
        QRegion region;
        in >> region >> mode;
        return Op{SetClipRegion{region, Qt::ClipOperation(mode)}};
    }
    case 9: {
        QPainterPath path;
        in >> path >> mode;
        return Op{SetClipPath{path, Qt::ClipOperation(mode)}};
    }
    case 10:
        in >> mode;
        return Op{SetHints{QPainter::RenderHints::fromInt(mode)}};
    case 11:
        in >> mode;
        return Op{SetComposition{QPainter::CompositionMode(mode)}};
    case 12: {
        double opacity = 1;
        in >> opacity;
        return Op{SetOpacity{opacity}};
    }
    case 13:
        return Op{DrawRects{readItems<QRectF>(in)}};
    case 14:
        return Op{DrawLines{readItems<QLineF>(in)}};
    case 15: {
        QRectF r;
        in >> r;
        return Op{DrawEllipse{r}};
    }
    case 16: {
        QPainterPath path;
        in >> path;
        return Op{DrawPath{path}};
    }
    case 17:
        return Op{DrawPoints{readItems<QPointF>(in)}};
    case 18: {
        QPolygonF polygon;
        in >> polygon >> mode;
        return Op{DrawPolygon{polygon, QPaintEngine::PolygonDrawMode(mode)}};
    }
    case 19: {
        DrawImage d;
        in >> d.target >> d.image >> d.source >> mode;
        d.flags = Qt::ImageConversionFlags::fromInt(mode);
        return Op{d};
    }
    case 20: {
        DrawTiled d;
        in >> d.target >> d.image >> d.offset;
        return Op{d};
    }
    case 21: {
        DrawText d;
        quint16 index = 0;
        in >> d.baseline >> index >> d.text;
        d.font = font(index);
        return Op{d};
    }
    default:
        *bad = true;
        // A filler, since something has to be returned; bad keeps it from being played.
        return Op{SetClipEnabled{false}};
    }
}

} // namespace

QByteArray PaintRecording::toBytes() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixed, and the same in playBytes, so the layout does not follow the default of the Qt
    // library in use.
    out.setVersion(QDataStream::Qt_6_4);
    out << kBytesMagic;
    Writer writer{out, {}};
    for (const Operation& op : m_operations) {
        // A font is defined before the operation that names it.
        quint16 font = 0;
        if (const auto* f = std::get_if<SetFont>(&op.what))
            font = writer.fontIndex(f->font);
        else if (const auto* t = std::get_if<DrawText>(&op.what))
            font = writer.fontIndex(t->font);
        // Any new font definition has been written by now; had this byte gone out first, the
        // definition would sit in the middle of the record.
        out << quint8(op.what.index());
        if (std::holds_alternative<SetFont>(op.what))
            out << font;
        else if (const auto* t = std::get_if<DrawText>(&op.what))
            out << t->baseline << font << t->text;
        else
            std::visit(writer, op.what);
    }
    return bytes;
}

// Reads and plays one operation at a time, without building the whole list. An error halfway
// therefore comes after the earlier operations have been painted.
void PaintRecording::playBytes(QPainter& painter, const QByteArray& bytes, ShapedTexts* texts) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    in >> magic;
    // Empty bytes end up here as well, since magic is then 0.
    if (magic != kBytesMagic)
        throw ReportError(QStringLiteral("A kept page cannot be read: it is not a page recording"));
    Player player{painter, painter.font(), painter.worldTransform(), texts};
    std::vector<QFont> fonts;
    while (!in.atEnd()) {
        quint8 kind = 0;
        in >> kind;
        bool bad = false;
        if (kind == kDefineFont) {
            QFont font;
            quint32 mask = 0;
            in >> font >> mask;
            font.setResolveMask(mask);
            // The place in this list is the number that later operations name.
            fonts.push_back(font);
        } else {
            const Operation op = readOperation(in, kind, fonts, &bad);
            // Checked before the visit, so that a half-read operation does not reach the painter.
            if (!bad && in.status() == QDataStream::Ok)
                std::visit(player, op.what);
        }
        if (bad || in.status() != QDataStream::Ok)
            throw ReportError(QStringLiteral("A kept page cannot be read: its recording is damaged"));
    }
}

} // namespace platform

namespace platform {

// The first call for a font makes an empty entry. The reference stays good until clear, however
// many fonts are added, because std::map does not move its entries.
ShapedTexts::Texts& ShapedTexts::forFont(const QFont& font) {
    return m_byFont[font.key()];
}

// Ends every reference that forFont gave out, so it must not run during a playback, whose Player
// holds such pointers.
void ShapedTexts::clear() {
    m_byFont.clear();
}

} // namespace platform
