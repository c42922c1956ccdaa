// The report backgrounds the capture saves for its tool: Enhanced Metafiles that another reader
// (the EMF converter library behind platform::loadEmfPicture) shows as the report shows them.
#include "capture/CaptureData.h"

#include "platform/report/EmfPicture.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

// What a reader shows of an EMF file, on white, at 96 dpi.
QImage shown(const QString& file, QSize size) {
    // Playing needs a picture that is not const, hence the copy further down.
    const QPicture picture = platform::loadEmfPicture(file);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QPicture played = picture;
    played.play(&p);
    return image;
}

// Each channel may differ by up to 39, which leaves room for smoothed edges and rounding: against
// a green of 128 a pixel of 167 still matches, one of 168 does not.
bool near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// Counts pixels by grey value, not by hue, so pure red (87) and pure blue (39) count as dark too.
// The area must therefore keep clear of coloured shapes and lie wholly inside the image.
int darkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    // Both loops include the last row and column, because QRect's bottom() and right() are the
    // last coordinates inside the area.
    return n;
}

} // namespace

class TestCaptureBackground : public QObject {
    Q_OBJECT
private slots:
    void savedAsAnEmfOtherReadersShow_data();
    void savedAsAnEmfOtherReadersShow();
};

// Each row pairs points and colours by index, so the two lists must stay equally long. Size is
// both the size of the background and that of the image it is shown on.
void TestCaptureBackground::savedAsAnEmfOtherReadersShow_data() {
    QTest::addColumn<bool>("vector"); // a vector background, else an image one
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Draw>("draw");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colours"); // at the points, as shown
    QTest::addColumn<QRect>("textArea");        // where dark text must show; empty: none

    const Draw halves = [](QPainter& p) {
        p.fillRect(0, 0, 40, 40, Qt::red);
        p.fillRect(40, 0, 40, 40, Qt::blue);
    };
    QTest::newRow("image, red and blue halves")
        << false << QSize(80, 40) << halves << QList<QPoint>{{10, 20}, {70, 20}}
        << QList<QColor>{Qt::red, Qt::blue} << QRect();
    QTest::newRow("vector, red and blue halves")
        << true << QSize(80, 40) << halves << QList<QPoint>{{10, 20}, {70, 20}}
        << QList<QColor>{Qt::red, Qt::blue} << QRect();
    QTest::newRow("vector, a frame of thick lines")
        << true << QSize(300, 200) << Draw([](QPainter& p) {
               p.setPen(QPen(Qt::black, 6));
               p.drawRect(20, 20, 260, 160);
               p.fillRect(100, 80, 100, 40, QColor(0, 128, 0));
           })
        << QList<QPoint>{{20, 100}, {280, 100}, {150, 20}, {150, 100}, {60, 60}}
        << QList<QColor>{Qt::black, Qt::black, Qt::black, QColor(0, 128, 0), Qt::white} << QRect();
    QTest::newRow("vector, a text and a scaled circle") << true << QSize(400, 200) << Draw([](QPainter& p) {
        QFont f = p.font();
        f.setPixelSize(40);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(10, 10, 380, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("MOLD 123"));
        p.save();
        p.translate(300, 140);
        // The scale turns the radius of 20 into 40, so the circle spans 260 to 340 across and 100
        // to 180 down. The point (300, 110) is blue only if the scale survives the file; (250,
        // 140) and (300, 190) lie just outside.
        p.scale(2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::blue);
        p.drawEllipse(QPointF(0, 0), 20, 20);
        p.restore();
    }) << QList<QPoint>{{300, 140}, {300, 110}, {250, 140}, {300, 190}}
                                                        << QList<QColor>{Qt::blue, Qt::blue, Qt::white,
                                                                         Qt::white}
                                                        << QRect(10, 10, 300, 60);
}

// Draws the row's background into a report, saves it, then checks the file twice: its header for
// validity and size, and its picture by replaying it and sampling pixels.
void TestCaptureBackground::savedAsAnEmfOtherReadersShow() {
    QFETCH(bool, vector);
    QFETCH(QSize, size);
    QFETCH(Draw, draw);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colours);
    QFETCH(QRect, textArea);

    platform::Report report(nullptr);
    report.setName(QStringLiteral("QuickRep1"));
    if (vector) {
        QPicture picture;
        QPainter p(&picture);
        draw(p);
        p.end();
        // Set after the drawing has ended, because the rectangle QPicture works out itself covers
        // only what was painted, which can be smaller than the form.
        picture.setBoundingRect(QRect(QPoint(0, 0), size)); // the printed form's size
        report.setBackgroundPicture(picture);
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        draw(p);
        p.end();
        report.setBackgroundImage(image);
    }
    QTemporaryDir dir;
    // Nothing here creates the Resource folder, so the save has to make it as well.
    const QString file = dir.filePath(QStringLiteral("Resource/QuickRep1.emf"));
    capture::saveBackground(report, file);

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    platform::EmfHeader header;
    // An empty string from the check means that it found nothing wrong.
    QCOMPARE(platform::checkEmf(bytes, &header), QString());
    QCOMPARE(header.bytes, quint32(bytes.size()));
    // As large as the background, at 96 dpi: a pixel is 2540 / 96 hundredths of a millimetre.
    QVERIFY2(qAbs(header.frame.width() - size.width() * 2540.0 / 96) <= 2,
             qPrintable(QString::number(header.frame.width())));
    // For a background of 80 x 40 the frame comes to about 2116.7 by 1058.3; the tolerance of 2
    // takes up the rounding to whole units.
    QVERIFY(qAbs(header.frame.height() - size.height() * 2540.0 / 96) <= 2);

    const QImage image = shown(file, size);
    for (int i = 0; i < points.size(); ++i)
        QVERIFY2(near(image.pixelColor(points[i]), colours[i]),
                 qPrintable(QStringLiteral("at %1,%2: %3")
                                .arg(points[i].x())
                                .arg(points[i].y())
                                .arg(image.pixelColor(points[i]).name())));
    if (!textArea.isEmpty()) {
        // The second area lies left of the circle, which starts at x = 260, and below the text, so
        // a single dark pixel there means something was drawn out of place.
        QVERIFY(darkPixels(image, textArea) > 300);
        QCOMPARE(darkPixels(image, QRect(10, 120, 200, 60)), 0);
    }
}

QTEST_MAIN(TestCaptureBackground)
#include "tst_capturebackground.moc"
