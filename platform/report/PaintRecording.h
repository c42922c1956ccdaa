#pragma once

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QTransform>

#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace platform {

// Texts shaped into glyphs once per font, for the pages one thread plays: the same captions and
// values come back page after page. The glyphs hold the thread's fonts: clear it on that thread.
class ShapedTexts {
public:
    struct Shaped {
        QList<QGlyphRun> runs;
        qreal ascent; // from the top of the runs to the baseline
    };
    using Texts = QHash<QString, Shaped>;
    static constexpr qsizetype kPerFont = 2048; // then the texts of the font start again

    Texts& forFont(const QFont& font);
    void clear();

private:
    std::map<QString, Texts> m_byFont; // by QFont::key; a font's texts stay where they are
};

// What a painter drew, kept as it was asked for and played back once onto another painter, on
// any thread: pens, fonts, paths and pictures are shared, not copied, so a picture drawn on many
// pages stays one picture in a PDF. Texts are kept as laid out, line by line at their baselines.
// The recording has the resolution of the device it stands for, so that texts are laid out the
// same way as there. Transforms are kept relative to the painter's own when the playback begins.
// A recording also goes into bytes (for a page kept in a spool file) and plays from them.
class PaintRecording : public QPaintDevice {
public:
    explicit PaintRecording(const QPaintDevice& like);
    ~PaintRecording() override;
    PaintRecording(const PaintRecording&) = delete;
    PaintRecording& operator=(const PaintRecording&) = delete;

    QPaintEngine* paintEngine() const override;
    // Replays every operation; the painter's state is changed as the recording's was. Texts are
    // drawn from `texts` when given.
    void play(QPainter& painter, ShapedTexts* texts = nullptr) const;
    QByteArray toBytes() const;
    // Plays what toBytes made; raises ReportError for bytes it did not make.
    static void playBytes(QPainter& painter, const QByteArray& bytes, ShapedTexts* texts = nullptr);
    bool isEmpty() const;
    void clear();

    struct Operation;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    int m_width, m_height, m_widthMM, m_heightMM, m_colors, m_depth;
    int m_dpiX, m_dpiY, m_physicalDpiX, m_physicalDpiY;
    qreal m_pixelRatio;
    std::vector<Operation> m_operations;
    std::unique_ptr<Engine> m_engine;
};

} // namespace platform
