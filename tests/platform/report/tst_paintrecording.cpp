// Painting recorded and played back on another thread draws what painting directly draws, and a
// device that fails stops the run with its own error.
#include "platform/report/PaintRecording.h"
#include "platform/report/PipelinedSheets.h"
#include "platform/report/ReportError.h"

#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <functional>
#include <thread>

using namespace platform;

namespace {

using Drawing = std::function<void(QPainter&)>;

// One size and format for all images, so that a comparison comes down to the pixels. It also
// serves as the model device for recordings.
QImage paper() {
    QImage image(420, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Gives the reference picture. The antialiasing hint has to match the one in recordedAndPlayed, or
// edges would differ for a reason that has nothing to do with recording.
QImage drawnDirectly(const Drawing& draw) {
    QImage image = paper();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

enum class Playback { Plain, ShapedOnce, FromBytes };

// Recorded here and played on a thread of its own, as a print's sheets are (its texts shaped once
// and drawn from the shapes the second time); or played from the recording's bytes, as a kept
// page is.
QImage recordedAndPlayed(const Drawing& draw, Playback how) {
    QImage image = paper();
    // The recording is made for a device like this image; nothing is drawn on the image itself
    // until playback.
    PaintRecording recording(image);
    {
        // The braces end the recorder, so the recording is complete before it is turned into bytes
        // or played.
        QPainter recorder(&recording);
        recorder.setRenderHint(QPainter::Antialiasing);
        draw(recorder);
    }
    const QByteArray bytes = how == Playback::FromBytes ? recording.toBytes() : QByteArray();
    // Joined at once, so the references to local variables stay valid, and the image is read only
    // after the thread has ended.
    std::thread([&] {
        ShapedTexts shaped;
        const auto play = [&] {
            // Starts from blank paper each time. On the second run with shaped texts, the result
            // therefore holds just what was drawn from the kept shapes.
            image = paper();
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            if (how == Playback::FromBytes)
                PaintRecording::playBytes(p, bytes);
            else
                recording.play(p, how == Playback::ShapedOnce ? &shaped : nullptr);
        };
        play();
        if (how == Playback::ShapedOnce)
            play();
        // Cleared on the thread that filled it, before that thread ends.
        shaped.clear();
    }).join();
    return image;
}

QImage signature() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    // The painter is a temporary and is gone at the end of the statement, before the image is
    // returned. The yellow square lies off centre, so a wrong source rectangle or a flipped
    // picture shows.
    QPainter(&image).fillRect(5, 5, 10, 10, Qt::yellow);
    return image;
}

// A sink whose sheets are counted and whose device gives out at one of them.
class FailingSheets : public SheetSink {
public:
    explicit FailingSheets(int failAt) : m_failAt(failAt), m_image(paper()) {}
    QPainter& beginSheet() override {
        // Sheets count from 1. The failing one throws before the painter is begun, so no open
        // painter is left on the image.
        if (++m_begun == m_failAt)
            throw ReportError(QStringLiteral("the disk is full"));
        m_painter.begin(&m_image);
        return m_painter;
    }
    void beginPage(int) override {}
    void endSheet() override {
        m_painter.end();
        // Counts finished sheets only; the one that fails never gets here.
        ++m_ended;
    }
    int ended() const { return m_ended; }

private:
    int m_failAt;
    int m_begun = 0;
    int m_ended = 0;
    QImage m_image;
    QPainter m_painter;
};

} // namespace

// The drawings and damaged recordings are prepared in the _data slots; the last test checks the
// order of sheets over a longer run.
class TestPaintRecording : public QObject {
    Q_OBJECT
private slots:
    void playedBackItDrawsTheSamePixels_data() {
        QTest::addColumn<Drawing>("draw");
        QTest::newRow("texts: aligned, wrapped, clipped, Chinese") << Drawing([](QPainter& p) {
            QFont f = p.font();
            f.setPointSize(11);
            p.setFont(f);
            p.drawText(QRectF(10, 10, 200, 20), Qt::AlignRight | Qt::AlignTop, QStringLiteral("12,345.67"));
            // The narrow rectangle forces line breaks, so the playback has to break lines where
            // direct painting does.
            p.drawText(QRectF(10, 40, 90, 60), Qt::TextWordWrap, QStringLiteral("a text wrapped over lines"));
            p.drawText(QRectF(10, 110, 40, 14), Qt::AlignLeft, QStringLiteral("cut at the right edge"));
            p.setPen(Qt::darkRed);
            p.drawText(QRectF(220, 10, 190, 30), Qt::AlignHCenter, QStringLiteral("模具訂單 第 1 頁"));
            f.setUnderline(true);
            p.setFont(f);
            p.drawText(QPointF(220, 80), QStringLiteral("underlined"));
        });
        QTest::newRow("fills, frames and shapes") << Drawing([](QPainter& p) {
            QPainterPath fills;
            fills.addRect(10, 10, 100, 20);
            fills.addRect(10, 40, 100, 20);
            p.fillPath(fills, QColor(230, 230, 250));
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(QRectF(5.5, 5.5, 300, 200));
            p.drawLine(QLineF(5.5, 100.5, 305.5, 100.5));
            p.setBrush(Qt::green);
            p.drawEllipse(QRectF(150, 20, 60, 40));
            p.drawPolygon(QPolygonF({QPointF(250, 120), QPointF(300, 180), QPointF(200, 180)}));
            p.setPen(QPen(Qt::blue, 2, Qt::DashLine));
            p.drawPolyline(QPolygonF({QPointF(20, 150), QPointF(60, 190), QPointF(100, 150)}));
        });
        QTest::newRow("pictures, stretched and cut") << Drawing([](QPainter& p) {
            const QImage picture = signature();
            // The first call doubles the whole 40 x 20 picture; the second draws its left half at
            // its own size.
            p.drawImage(QRectF(10, 10, 80, 40), picture, QRectF(0, 0, 40, 20));
            p.drawImage(QRectF(100, 10, 20, 20), picture, QRectF(0, 0, 20, 20));
            p.drawPixmap(QPointF(150, 10), QPixmap::fromImage(picture));
        });
        QTest::newRow("transforms, clips and saved states") << Drawing([](QPainter& p) {
            p.scale(1.25, 1.25);
            p.save();
            p.translate(30, 30);
            // Set inside save() and restore(), this clip must be gone for the grey block that
            // follows.
            p.setClipRect(QRectF(0, 0, 60, 30));
            p.fillRect(QRectF(-10, -10, 200, 200), Qt::red);
            p.restore();
            p.fillRect(QRectF(120, 30, 40, 40), Qt::gray);
            p.setClipRect(QRectF(100, 100, 50, 50));
            // The two clips leave (120, 120) to (150, 150), under the scale of 1.25 the device
            // square from 150 to 187.5. The green fill is far larger, so a lost intersection shows
            // at once.
            p.setClipRect(QRectF(120, 120, 100, 100), Qt::IntersectClip);
            p.fillRect(QRectF(0, 0, 400, 300), Qt::darkGreen);
            p.setClipping(false);
            p.setOpacity(0.5);
            p.fillRect(QRectF(200, 150, 60, 40), Qt::black);
        });
    }
    void playedBackItDrawsTheSamePixels() {
        QFETCH(Drawing, draw);
        const QImage direct = drawnDirectly(draw);
        // A drawing that leaves the paper blank would make the three comparisons below pass
        // without testing anything.
        QVERIFY(direct != paper());
        QCOMPARE(recordedAndPlayed(draw, Playback::Plain), direct);
        QCOMPARE(recordedAndPlayed(draw, Playback::ShapedOnce), direct);
        QCOMPARE(recordedAndPlayed(draw, Playback::FromBytes), direct);
    }

    void aRecordingPlaysUnderThePaintersTransform() {
        const Drawing draw = [](QPainter& p) {
            p.fillRect(QRectF(10, 10, 40, 20), Qt::red);
            p.drawText(QPointF(10, 60), QStringLiteral("9,876"));
        };
        QImage direct = paper();
        {
            QPainter p(&direct);
            // The transform belongs to the painter and is not part of the recording. The red block
            // at (10, 10) has to land at 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70, in a size of 80
            // x 40.
            p.translate(100, 50);
            p.scale(2, 2);
            draw(p);
        }
        QImage played = paper();
        PaintRecording recording(played);
        {
            QPainter recorder(&recording);
            draw(recorder);
        }
        QPainter p(&played);
        p.translate(100, 50);
        p.scale(2, 2);
        PaintRecording::playBytes(p, recording.toBytes());
        // Ends painting before the image is compared.
        p.end();
        QCOMPARE(played, direct);
    }

    void damagedBytesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QImage image = paper();
        PaintRecording recording(image);
        {
            QPainter recorder(&recording);
            recorder.setPen(Qt::blue);
            recorder.drawText(QPointF(10, 20), QStringLiteral("text"));
            recorder.drawLine(QLineF(0, 0, 50, 50));
        }
        const QByteArray whole = recording.toBytes();
        QTest::newRow("not a recording") << QByteArray("%PDF-1.4\n");
        // Removes the last three bytes, which leaves the final operation incomplete.
        QTest::newRow("cut short") << whole.left(whole.size() - 3);
        QByteArray unknown = whole;
        // What comes before this byte is a whole recording, so the refusal has to come from the
        // last byte.
        unknown.append(char(200));
        QTest::newRow("an unknown operation") << unknown;
        // Keeps the first four bytes of a real recording, then claims 2147483647 entries with no
        // data behind them. The count has to be checked against the bytes left before it is used.
        QByteArray lines = whole.left(4);
        lines.append(char(14)).append(QByteArray::fromHex("7fffffff"));
        QTest::newRow("more lines than bytes") << lines;
    }
    void damagedBytesAreRefused() {
        QFETCH(QByteArray, bytes);
        QImage image = paper();
        QPainter p(&image);
        QVERIFY_THROWS_EXCEPTION(ReportError, PaintRecording::playBytes(p, bytes));
    }

    void aFailingDeviceStopsTheRunWithItsError_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("sheets");
        QTest::newRow("the first sheet") << 1 << 20;
        // With 20 sheets, failures at 1, 5 and 20 cover an error before anything is finished, one
        // during recording, and one that may not surface until finish().
        QTest::newRow("a sheet in the middle") << 5 << 20;
        QTest::newRow("the last sheet") << 20 << 20;
    }
    void aFailingDeviceStopsTheRunWithItsError() {
        QFETCH(int, failAt);
        QFETCH(int, sheets);
        FailingSheets device(failAt);
        const QImage like = paper();
        bool closedAsFailed = false;
        QString raised;
        // Declared outside the inner block, like the other results, so that it can be checked
        // after the pipeline is gone.
        int recorded = 0;
        {
            PipelinedSheets pipeline(device, like, nullptr, 2);
            try {
                // Recording runs ahead of the device, so the error can surface several sheets
                // after the one that failed. The count may therefore exceed failAt, but cannot be
                // below failAt - 1.
                for (; recorded < sheets; ++recorded) {
                    QPainter& p = pipeline.beginSheet();
                    p.drawText(QPointF(10, 20), QString::number(recorded + 1));
                    pipeline.endSheet();
                }
                // Inside the try because an error from the last sheets may be raised here. The
                // catch then calls abandon(), whose callback has to report the run as failed.
                pipeline.finish([&](bool failed) { closedAsFailed = failed; });
            } catch (const ReportError& e) {
                raised = e.text();
                pipeline.abandon([&](bool failed) { closedAsFailed = failed; });
            }
        }
        QCOMPARE(raised, QStringLiteral("the disk is full"));
        QVERIFY(closedAsFailed);
        // Nothing after the failing sheet reached the device.
        QCOMPARE(device.ended(), failAt - 1);
        QVERIFY(recorded >= failAt - 1);
    }

    void everySheetReachesTheDeviceInOrder() {
        QList<int> order;
        struct Recorder : SheetSink {
            QList<int>& order;
            QImage image = paper();
            QPainter painter;
            int sheets = 0;
            explicit Recorder(QList<int>& o) : order(o) {}
            QPainter& beginSheet() override {
                // The image is reused, so without this the bar of a taller sheet would remain
                // under a shorter one.
                image.fill(Qt::white);
                painter.begin(&image);
                return painter;
            }
            void beginPage(int) override {}
            void endSheet() override {
                // The painter has to be finished before the pixels are read.
                painter.end();
                // The sheet's number is the height of the bar drawn on it.
                int height = 0;
                // A bar of 7 covers rows 0 to 6, so the count stops at row 7. Column 5 lies inside
                // the 10 pixel wide bar, and the height check ends the loop on a fully dark image.
                while (height < image.height() && image.pixel(5, height) != qRgb(255, 255, 255))
                    ++height;
                order << height;
            }
        } device(order);
        const QImage like = paper();
        bool closed = false;
        PipelinedSheets pipeline(device, like, nullptr, 3);
        QList<int> expected;
        // The bars grow up to 50, well under the paper's 300 rows, so each sheet has a height of
        // its own and a lost, repeated or swapped sheet changes the list.
        for (int s = 1; s <= 50; ++s) {
            pipeline.beginSheet().fillRect(QRect(0, 0, 10, s), Qt::black);
            pipeline.endSheet();
            expected << s;
        }
        // Has to come before the comparison: the list is filled as sheets reach the device, and
        // finish() sees the remaining ones through.
        pipeline.finish([&](bool failed) { closed = !failed; });
        QVERIFY(closed);
        QCOMPARE(order, expected);
    }
};

QTEST_MAIN(TestPaintRecording)
#include "tst_paintrecording.moc"
