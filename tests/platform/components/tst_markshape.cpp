/*
 * Draws shape controls into images and checks chosen pixels against the expected colour. The
 * table-driven test puts sixteen shapes on one panel and grabs the panel, while most other tests
 * call picture() on a single control. The tables give sample points as fractions, which at() turns
 * into pixels of a cell; near() compares colours with a tolerance, and describe() writes the
 * colour found into the failure message. Setting properties by name and placing the ticks of a
 * ruler are checked at the end.
 */
#include "platform/components/Form.h"
#include "platform/components/MarkShape.h"
#include "platform/components/Panel.h"
#include "platform/components/Ruler.h"
#include "platform/components/Shape.h"

#include <QtTest>

using namespace platform;

namespace {

using Points = QList<QPointF>; // fractions of the shape's width and height

// Tests that name pixels directly, such as (60, 40) for the centre, rely on this size as well as
// at() does.
constexpr int CellW = 120, CellH = 80;

QPoint at(const QPointF& f, const QPoint& origin = {}) {
    return origin + QPoint(int(f.x() * CellW), int(f.y() * CellH));
}

// The tolerance holds for each channel on its own, and alpha is ignored.
bool near(QRgb a, QColor b, int tolerance = 8) {
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
           qAbs(qBlue(a) - b.blue()) <= tolerance;
}

QString describe(QRgb c) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// The look every shape of the picture gets: a 3-pixel black outline around a red fill.
void styleShape(MarkShape* s, int number) {
    s->setShapeType(number);
    // The colour of the pen keeps its default, which the outline checks expect to be black.
    Pen pen;
    pen.setWidth(3);
    s->setPen(pen);
    s->setFilled(true);
    // As long as the gradient is off, this is the plain fill colour; the gradient test turns it on
    // and starts from the same property.
    s->setGradientColor(clRed);
}

} // namespace

class tst_MarkShape : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the
    // slot of the same name.
    void everyShapeNumberDrawn_data();
    void everyShapeNumberDrawn();
    void unknownNumbersDrawAsRectangles();
    void gradientFadesFromTheFillColourToWhite();
    void shapesWithoutFillTakeTheBrush();
    void maskPenKeepsWhatLiesBelow();
    void captionCentredOrAtTheTopLeft_data();
    void captionCentredOrAtTheTopLeft();
    void plainShapeControl();
    void propertiesByName();
    void rulerTicksFollowTheUnit();
};

// An empty list skips its check. The points keep clear of slanted edges, where a small change of
// the geometry would flip the colour.
void tst_MarkShape::everyShapeNumberDrawn_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<Points>("filled");  // red
    QTest::addColumn<Points>("outside"); // white
    QTest::addColumn<Points>("outline"); // black
    // {0.05, 0.06} is pixel (6, 4), just inside the 3-pixel outline, and {0.5, 0.99} is (60, 79),
    // the last row, so the outline has to reach the border of the cell.
    QTest::newRow("0 rectangle") << 0 << Points{{0.5, 0.5}, {0.05, 0.06}, {0.95, 0.94}} << Points{}
                                 << Points{{0.0, 0.5}, {0.5, 0.99}};
    // The square takes the shorter side of 80 pixels and is centred, so it starts at x = (120 -
    // 80) / 2 = 20. 0.08 gives x = 9 and 0.92 gives x = 110, both outside, while 0.17 gives x = 20
    // on its left edge.
    QTest::newRow("1 square") << 1 << Points{{0.5, 0.5}, {0.22, 0.1}} << Points{{0.08, 0.5}, {0.92, 0.5}}
                              << Points{{0.17, 0.5}};
    QTest::newRow("5 circle") << 5 << Points{{0.5, 0.5}} << Points{{0.2, 0.1}, {0.08, 0.5}, {0.8, 0.9}}
                              << Points{{0.5, 0.01}};
    // {0.08, 0.5} tells the ellipse from the circle: it is red here because the ellipse uses the
    // full width, but white in the row above.
    QTest::newRow("4 ellipse") << 4 << Points{{0.5, 0.5}, {0.08, 0.5}} << Points{{0.04, 0.05}, {0.96, 0.95}}
                               << Points{{0.5, 0.01}};
    QTest::newRow("19 diamond") << 19 << Points{{0.5, 0.5}, {0.5, 0.15}}
                                << Points{{0.1, 0.1}, {0.9, 0.9}, {0.1, 0.9}} << Points{};
    QTest::newRow("21 hexagon") << 21 << Points{{0.5, 0.5}, {0.5, 0.1}, {0.05, 0.5}}
                                << Points{{0.1, 0.1}, {0.9, 0.9}} << Points{};
    QTest::newRow("20 octagon") << 20 << Points{{0.5, 0.5}, {0.5, 0.06}, {0.04, 0.5}}
                                << Points{{0.05, 0.05}, {0.95, 0.95}} << Points{};
    // The black point is pixel (48, 20), well away from the border of the cell, so it checks an
    // edge drawn within the cuboid.
    QTest::newRow("50 cuboid") << 50 << Points{{0.4, 0.6}} << Points{{0.03, 0.03}, {0.98, 0.97}}
                               << Points{{0.4, 0.25}};
    // The direction is where the tip points: both upper corners are white here, so the wide side
    // is at the bottom.
    QTest::newRow("10 triangle up") << 10 << Points{{0.5, 0.7}} << Points{{0.1, 0.1}, {0.9, 0.1}} << Points{};
    QTest::newRow("12 triangle down")
        << 12 << Points{{0.5, 0.3}} << Points{{0.1, 0.9}, {0.9, 0.9}} << Points{};
    QTest::newRow("11 triangle left")
        << 11 << Points{{0.7, 0.5}} << Points{{0.1, 0.1}, {0.1, 0.9}} << Points{};
    QTest::newRow("9 triangle right")
        << 9 << Points{{0.3, 0.5}} << Points{{0.9, 0.1}, {0.9, 0.9}} << Points{};
    // Lines are never filled.
    QTest::newRow("76 horizontal line")
        << 76 << Points{} << Points{{0.5, 0.25}, {0.5, 0.75}} << Points{{0.5, 0.5}, {0.05, 0.5}, {0.95, 0.5}};
    QTest::newRow("77 vertical line")
        << 77 << Points{} << Points{{0.25, 0.5}, {0.75, 0.5}} << Points{{0.5, 0.5}, {0.5, 0.05}, {0.5, 0.95}};
    // y grows downwards, so the slash runs through (30, 60) and (90, 20).
    QTest::newRow("78 slash") << 78 << Points{} << Points{{0.25, 0.25}, {0.75, 0.75}}
                              << Points{{0.25, 0.75}, {0.75, 0.25}};
    QTest::newRow("79 backslash") << 79 << Points{} << Points{{0.25, 0.75}, {0.75, 0.25}}
                                  << Points{{0.25, 0.25}, {0.75, 0.75}};
}

// Each row draws all sixteen shapes again but samples only the cell of its own number.
void tst_MarkShape::everyShapeNumberDrawn() {
    QFETCH(int, number);
    QFETCH(Points, filled);
    QFETCH(Points, outside);
    QFETCH(Points, outline);

    // The sixteen shapes side by side on one white panel, as a window shows them.
    const QList<int> numbers{0, 1, 5, 4, 19, 21, 20, 50, 10, 12, 11, 9, 76, 77, 78, 79};
    Form form;
    auto* panel = new Panel(&form);
    panel->setParentControl(&form);
    // Without a bevel the panel adds nothing but white to the picture.
    panel->setBevelOuter(bvNone);
    panel->setColor(clWhite);
    panel->setBounds(0, 0, 4 * (CellW + 10), 4 * (CellH + 10));
    form.setBounds(0, 0, panel->width(), panel->height());
    QPoint origin;
    for (int i = 0; i < numbers.size(); ++i) {
        auto* s = new MarkShape(&form);
        s->setParentControl(panel);
        // Four cells to a row with a gap of 10 pixels: number 19 is at index 4, so its cell starts
        // at (0, 90).
        s->setBounds((i % 4) * (CellW + 10), (i / 4) * (CellH + 10), CellW, CellH);
        styleShape(s, numbers[i]);
        // A number missing from the list would leave origin at (0, 0), and the row would be
        // checked against the first cell. A new table row therefore needs its number in the list
        // too.
        if (numbers[i] == number)
            origin = s->boundsRect().topLeft();
    }
    // grab() renders the child widgets along with the panel, so the form need not be shown.
    const QImage picture = panel->widget()->grab().toImage();

    for (const QPointF& p : filled) {
        const QRgb c = picture.pixel(at(p, origin));
        // A face of the cuboid may be a shade of red, so for number 50 strong red with little
        // green is enough.
        QVERIFY2(near(c, Qt::red) || (number == 50 && qRed(c) > 150 && qGreen(c) < 100),
                 qPrintable(QStringLiteral("fill at %1,%2 is %3").arg(p.x()).arg(p.y()).arg(describe(c))));
    }
    for (const QPointF& p : outside) {
        const QRgb c = picture.pixel(at(p, origin));
        QVERIFY2(near(c, Qt::white),
                 qPrintable(QStringLiteral("outside %1,%2 is %3").arg(p.x()).arg(p.y()).arg(describe(c))));
    }
    for (const QPointF& p : outline) {
        const QRgb c = picture.pixel(at(p, origin));
        QVERIFY2(near(c, Qt::black),
                 qPrintable(QStringLiteral("outline %1,%2 is %3").arg(p.x()).arg(p.y()).arg(describe(c))));
    }
}

// 33 serves as a number without a shape of its own: shapeType() gives it back unchanged, yet the
// picture must equal that of number 0 pixel for pixel.
void tst_MarkShape::unknownNumbersDrawAsRectangles() {
    Form form;
    MarkShape rectangle(&form), other(&form);
    for (MarkShape* s : {&rectangle, &other})
        s->setBounds(0, 0, CellW, CellH);
    styleShape(&rectangle, 0);
    styleShape(&other, 33);
    QCOMPARE(other.shapeType(), 33);
    QCOMPARE(other.picture(), rectangle.picture());
    styleShape(&other, 9); // a real shape differs, so the comparison can fail
    QVERIFY(other.picture() != rectangle.picture());
}

void tst_MarkShape::gradientFadesFromTheFillColourToWhite() {
    Form form;
    MarkShape s(&form);
    s.setBounds(0, 0, CellW, CellH);
    styleShape(&s, 0);
    s.setGradientColor(clBlue);
    s.setGradient(true);
    // On a black background, a bottom left unpainted could not pass for the white end of the
    // gradient.
    const QImage img = s.picture(Qt::black);
    // Rows 3 and 76 lie just within the 3-pixel outline of the 80-pixel cell.
    const QRgb top = img.pixel(60, 3), middle = img.pixel(60, 40), bottom = img.pixel(60, 76);
    QVERIFY2(near(top, Qt::blue, 16), qPrintable(describe(top)));
    QVERIFY2(qRed(bottom) > 220 && qGreen(bottom) > 220, qPrintable(describe(bottom)));
    // Halfway from blue (0, 0, 255) to white, red is about 128, hence the range of 80 to 180,
    // while blue stays at 255 all the way.
    QVERIFY2(qRed(middle) > 80 && qRed(middle) < 180 && qBlue(middle) > 240, qPrintable(describe(middle)));
}

void tst_MarkShape::shapesWithoutFillTakeTheBrush() {
    Form form;
    MarkShape s(&form);
    s.setBounds(0, 0, CellW, CellH);
    styleShape(&s, 0);
    // From here on the red set by styleShape() no longer counts and the brush decides.
    s.setFilled(false);
    Brush b;
    b.setColor(clGreen);
    s.setBrush(b);
    QVERIFY(near(s.picture().pixel(60, 40), QColor(0, 128, 0)));
    b.setStyle(bsClear);
    s.setBrush(b);
    // A clear brush paints nothing, so the background handed to picture() shows through.
    QVERIFY(near(s.picture(Qt::yellow).pixel(60, 40), Qt::yellow));
}

void tst_MarkShape::maskPenKeepsWhatLiesBelow() {
    // A gray mask outline over a coloured panel keeps only the bits both have.
    Form form;
    auto* panel = new Panel(&form);
    panel->setParentControl(&form);
    panel->setBevelOuter(bvNone);
    panel->setColor(0xFFC040); // red 0x40, green 0xC0, blue 0xFF
    panel->setBounds(0, 0, 100, 100);
    auto* shadow = new Shape(&form);
    shadow->setParentControl(panel);
    shadow->setBounds(10, 10, 50, 50);
    Pen pen;
    pen.setColor(clGray);
    pen.setWidth(2);
    pen.setMode(pmMask);
    shadow->setPen(pen);
    // The clear brush leaves the inside unpainted, so the panel colour can be read there.
    Brush none;
    none.setStyle(bsClear);
    shadow->setBrush(none);
    const QImage img = panel->widget()->grab().toImage();
    // The pen is 0x80 in each channel and is ANDed with the panel: 0x40 & 0x80 = 0x00, 0xC0 & 0x80
    // = 0x80 and 0xFF & 0x80 = 0x80. Pixel (10, 30) lies on the left edge of the shape. Comparing
    // the descriptions allows no tolerance and prints both colours on failure.
    QCOMPARE(describe(img.pixel(10, 30)), describe(qRgb(0x00, 0x80, 0x80)));
    QCOMPARE(describe(img.pixel(35, 35)), describe(qRgb(0x40, 0xC0, 0xFF))); // inside: untouched
}

void tst_MarkShape::captionCentredOrAtTheTopLeft_data() {
    QTest::addColumn<bool>("centred");
    QTest::newRow("centred") << true;
    QTest::newRow("top left") << false;
}

void tst_MarkShape::captionCentredOrAtTheTopLeft() {
    QFETCH(bool, centred);
    Form form;
    MarkShape s(&form);
    s.setBounds(0, 0, 240, 100);
    s.setPen(Pen());
    s.setCaption(QStringLiteral("MARK"));
    s.setCenterCaption(centred);
    Font f(QStringLiteral("DejaVu Sans"), 14);
    f.setColor(clBlue);
    s.setFont(f);
    const QImage img = s.picture();
    // Grows into the bounding box of the blue text pixels. White fails the red limit and black the
    // blue limit, and the margin of 2 pixels keeps the outline out.
    QRect ink;
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            if (qBlue(img.pixel(x, y)) > 128 && qRed(img.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    // An empty rectangle has left and top at 0 and would pass the top-left case, so missing text
    // has to fail here.
    QVERIFY(!ink.isEmpty());
    if (centred) {
        QVERIFY2(qAbs(ink.center().x() - 120) <= 4 && qAbs(ink.center().y() - 50) <= 4,
                 qPrintable(QStringLiteral("text centre %1,%2").arg(ink.center().x()).arg(ink.center().y())));
    } else {
        QVERIFY2(ink.left() <= 6 && ink.top() <= 8,
                 qPrintable(QStringLiteral("text starts at %1,%2").arg(ink.left()).arg(ink.top())));
    }
}

void tst_MarkShape::plainShapeControl() {
    Form form;
    Shape s(&form);
    s.setBounds(0, 0, CellW, CellH);
    s.setShape(stCircle);
    Brush b;
    b.setColor(clBlack);
    s.setBrush(b);
    const QImage img = s.picture();
    QVERIFY(near(img.pixel(60, 40), Qt::black));
    QVERIFY(near(img.pixel(10, 40), Qt::white)); // outside the circle of the 80-pixel square
    // The same pixel turns black once the shape uses the full width, which proves that the circle
    // left it white.
    s.setShape(stRectangle);
    QVERIFY(near(s.picture().pixel(10, 40), Qt::black));
}

void tst_MarkShape::propertiesByName() {
    Form form;
    MarkShape s(&form);
    s.setPropertyValue(QStringLiteral("ShapeType"), 19);
    // The name is in lower case on purpose: property names are found whatever their case.
    s.setPropertyValue(QStringLiteral("gradientcolor"), int(clNavy));
    Pen pen;
    pen.setStyle(psDashDot);
    pen.setWidth(4);
    s.setPropertyValue(QStringLiteral("Pen"), QVariant::fromValue(pen));
    QCOMPARE(s.shapeType(), 19);
    QCOMPARE(s.gradientColor(), clNavy);
    QCOMPARE(s.pen().style(), psDashDot);
    QCOMPARE(s.propertyValue(QStringLiteral("Pen")).value<Pen>().width(), 4);
    QCOMPARE(s.propertyType(QStringLiteral("Brush")), QStringLiteral("TBrush"));
    Shape plain(&form);
    // An enum property takes the name of a value as text; the number 9 below is refused with
    // PropertyError.
    plain.setPropertyValue(QStringLiteral("Shape"), QStringLiteral("stEllipse"));
    QCOMPARE(plain.shape(), stEllipse);
    QVERIFY_THROWS_EXCEPTION(PropertyError, plain.setPropertyValue(QStringLiteral("Shape"), 9));
}

void tst_MarkShape::rulerTicksFollowTheUnit() {
    Form form;
    Ruler r(&form);
    r.setBounds(0, 0, 200, 20);
    r.setUnitSize(37.7953);
    // With ten divisions, tick n lies at n * 37.7953 / 10, rounded: tick 10 at 38, and tick 5 at
    // 18.9, so 19.
    QCOMPARE(r.tickPosition(10), 38);
    QCOMPARE(r.tickPosition(5), 19);
    const QImage img = r.picture();
    // A big tick at one centimetre reaches 45 % up the ruler; the yellow shows between ticks.
    QVERIFY(near(img.pixel(38, 19), Qt::black));
    // 45 % of 20 pixels is 9, so a big tick covers rows 11 to 19 and includes row 12. The small
    // tick at x = 42 (11 * 3.77953 = 41.6) must not reach that high.
    QVERIFY(near(img.pixel(38, 12), Qt::black));
    QVERIFY(near(img.pixel(42, 12), Qt::yellow));
    QVERIFY(near(img.pixel(42, 19), Qt::black)); // a small tick at 1.1 cm
    r.setUnitSize(96);
    // Eight divisions change the step to 96 / 8 = 12 pixels, so tick 4 lies at 48.
    r.setDivisions(8);
    QCOMPARE(r.tickPosition(8), 96);
    QCOMPARE(r.tickPosition(4), 48);
}

QTEST_MAIN(tst_MarkShape)
#include "tst_markshape.moc"
