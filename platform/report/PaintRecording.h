#pragma once

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QTransform>

#include <memory>
#include <vector>

class QPainter;

namespace platform {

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
    // Replays every operation; the painter's state is changed as the recording's was.
    void play(QPainter& painter) const;
    QByteArray toBytes() const;
    // Plays what toBytes made; raises ReportError for bytes it did not make.
    static void playBytes(QPainter& painter, const QByteArray& bytes);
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
