/*
 * Checks the functions that align, size, snap and restack report controls, calling them directly
 * with no designer or window. Each test run starts from a fresh ThreeOnABand, passes some of its
 * labels to one of these functions and compares the resulting geometry or order. The returned flag
 * is checked as well: it has to tell whether anything really changed. Expected rectangles are
 * worked out by hand from the fixture's starting positions, so those numbers have to be kept in
 * step.
 */
#include "platform/designer/DesignedProperties.h"
#include "platform/designer/SelectionEdits.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportText.h"

#include <QtTest>

using namespace platform;

namespace {

// Three labels on a band 100 pixels high: a (10,10 50x20), b (100,40 30x10), c (300,20 80x40).
struct ThreeOnABand {
    // Members are initialised in the order they are declared. The owner, report and band must stay
    // above the labels, because label() already uses the owner and the band while a, b and c are
    // being set up.
    Component owner;
    Report* report = new Report(&owner);
    ReportBand* band = new ReportBand(&owner, BandType::Detail, report);
    ReportLabel* a = label("a", QRect(10, 10, 50, 20));
    ReportLabel* b = label("b", QRect(100, 40, 30, 10));
    ReportLabel* c = label("c", QRect(300, 20, 80, 40));

    // The height matters for centring down the band, which measures against these 100 pixels.
    ThreeOnABand() { band->setHeight(100); }
    ReportLabel* label(const char* name, const QRect& r) {
        auto* l = new ReportLabel(&owner);
        // The names are what controlOrder() reports in the stacking test.
        l->setName(QString::fromLatin1(name));
        l->setBand(band);
        l->setBounds(r.left(), r.top(), r.width(), r.height());
        return l;
    }
    // The order counts: alignment follows the first control in the list, and rects() gives its
    // results in this same order.
    QList<ReportControl*> all() const { return {a, b, c}; }
    QList<QRect> rects() const {
        QList<QRect> out;
        for (const ReportControl* x : all())
            out << QRect(x->left(), x->top(), x->width(), x->height());
        return out;
    }
};

using Rects = QList<QRect>;

} // namespace

// Makes the two choice types usable as test data columns. This has to be at global scope and
// before the data functions that use them.
Q_DECLARE_METATYPE(platform::AlignChoice)
Q_DECLARE_METATYPE(platform::SizeChoice)

class tst_SelectionEdits : public QObject {
    Q_OBJECT
private slots:
    void alignment_data();
    void alignment();
    void sizing_data();
    void sizing();
    void gridSnapsToTheNearestLine_data();
    void gridSnapsToTheNearestLine();
    void stackingOrder();
};

void tst_SelectionEdits::alignment_data() {
    QTest::addColumn<AlignChoice>("choice");
    QTest::addColumn<Rects>("expected");
    using H = HorizontalAlign;
    using V = VerticalAlign;
    // Repeats the fixture's starting rectangles, so a change there has to be made here and in
    // alignment() as well.
    const QRect a(10, 10, 50, 20), b(100, 40, 30, 10), c(300, 20, 80, 40);
    // The first object (a) is the one the others follow.
    QTest::newRow("no change") << AlignChoice{} << Rects{a, b, c};
    // Both take the left of a, which is 10: b moves by 10 - 100 = -90 and c by 10 - 300 = -290.
    QTest::newRow("left sides") << AlignChoice{H::LeftSides, V::NoChange}
                                << Rects{a, b.translated(-90, 0), c.translated(-290, 0)};
    // The centre of a is 10 + 25 = 35, so b starts at 35 - 15 = 20 and c at 35 - 40 = -5.
    // Positions left of the band are kept, not cut off at 0.
    QTest::newRow("horizontal centres")
        << AlignChoice{H::Centers, V::NoChange} << Rects{a, QRect(20, 40, 30, 10), QRect(-5, 20, 80, 40)};
    // The right edge of a is 60, giving 60 - 30 = 30 for b and 60 - 80 = -20 for c.
    QTest::newRow("right sides") << AlignChoice{H::RightSides, V::NoChange}
                                 << Rects{a, QRect(30, 40, 30, 10), QRect(-20, 20, 80, 40)};
    // Lefts evenly between the leftmost (10) and the rightmost (300).
    QTest::newRow("space equally across")
        << AlignChoice{H::SpaceEqually, V::NoChange} << Rects{a, QRect(155, 40, 30, 10), c};
    // The three span 10..380; centred in a 740 band they span 185..555.
    QTest::newRow("centre in band across")
        << AlignChoice{H::CenterInBand, V::NoChange}
        << Rects{a.translated(175, 0), b.translated(175, 0), c.translated(175, 0)};
    QTest::newRow("tops") << AlignChoice{H::NoChange, V::Tops}
                          << Rects{a, QRect(100, 10, 30, 10), QRect(300, 10, 80, 40)};
    // The middle of a is at 10 + 10 = 20, so b goes to 20 - 5 = 15 and c to 20 - 20 = 0.
    QTest::newRow("vertical centres")
        << AlignChoice{H::NoChange, V::Centers} << Rects{a, QRect(100, 15, 30, 10), QRect(300, 0, 80, 40)};
    // The bottom of a is at 30; c is 40 high and therefore ends up above the band, at -10.
    QTest::newRow("bottoms") << AlignChoice{H::NoChange, V::Bottoms}
                             << Rects{a, QRect(100, 20, 30, 10), QRect(300, -10, 80, 40)};
    // Tops in order a (10), c (20), b (40): c moves to 25.
    QTest::newRow("space equally down")
        << AlignChoice{H::NoChange, V::SpaceEqually} << Rects{a, b, QRect(300, 25, 80, 40)};
    // They span 10..60; centred in the 100 band they span 25..75.
    QTest::newRow("centre in band down")
        << AlignChoice{H::NoChange, V::CenterInBand}
        << Rects{a.translated(0, 15), b.translated(0, 15), c.translated(0, 15)};
    QTest::newRow("both directions") << AlignChoice{H::LeftSides, V::Tops}
                                     << Rects{a, QRect(10, 10, 30, 10), QRect(10, 10, 80, 40)};
}

void tst_SelectionEdits::alignment() {
    QFETCH(AlignChoice, choice);
    QFETCH(Rects, expected);
    ThreeOnABand t;
    // 740 is the width that centring across works with. The height is not passed in, as it comes
    // from the band.
    const bool changed = alignControls(t.all(), choice, 740);
    QCOMPARE(t.rects(), expected);
    // The flag must be true exactly when some rectangle differs from its starting place, so the
    // "no change" row expects false.
    QCOMPARE(changed,
             expected != (Rects{QRect(10, 10, 50, 20), QRect(100, 40, 30, 10), QRect(300, 20, 80, 40)}));
}

void tst_SelectionEdits::sizing_data() {
    QTest::addColumn<SizeChoice>("choice");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("heights");
    using R = SizeRule;
    QTest::newRow("no change") << SizeChoice{} << QList<int>{50, 30, 80} << QList<int>{20, 10, 40};
    // The fields are width rule, width, height rule, height. The 0 beside a rule other than Value
    // is ignored: the widths become 30, the smallest of 50, 30 and 80.
    QTest::newRow("shrink width") << SizeChoice{R::ShrinkToSmallest, 0, R::NoChange, 0}
                                  << QList<int>{30, 30, 30} << QList<int>{20, 10, 40};
    QTest::newRow("grow height") << SizeChoice{R::NoChange, 0, R::GrowToLargest, 0} << QList<int>{50, 30, 80}
                                 << QList<int>{40, 40, 40};
    QTest::newRow("width value, height shrink") << SizeChoice{R::Value, 64, R::ShrinkToSmallest, 0}
                                                << QList<int>{64, 64, 64} << QList<int>{10, 10, 10};
}

void tst_SelectionEdits::sizing() {
    QFETCH(SizeChoice, choice);
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, heights);
    ThreeOnABand t;
    const bool changed = sizeControls(t.all(), choice);
    QList<int> w, h;
    QList<QPoint> places;
    for (const ReportControl* x : t.all()) {
        w << x->width();
        h << x->height();
        places << QPoint(x->left(), x->top());
    }
    // Sizing must leave the top left corners where they were, whatever the rule.
    QCOMPARE(places, (QList<QPoint>{{10, 10}, {100, 40}, {300, 20}}));
    QCOMPARE(w, widths);
    QCOMPARE(h, heights);
    // This holds because each row that sets a rule alters at least one label.
    QCOMPARE(changed, !choice.isNoChange());
}

void tst_SelectionEdits::gridSnapsToTheNearestLine_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("snapped");
    // Lines lie at 8 and 16. 11 is 3 away from 8 and goes down, while 12 is 4 away from both and
    // goes up to 16.
    QTest::newRow("below half") << 11 << 8 << 8;
    QTest::newRow("half way rounds away") << 12 << 8 << 16;
    QTest::newRow("on a line") << 24 << 8 << 24;
    // -5 is 3 away from -8 but 5 away from 0, so it moves further from zero.
    QTest::newRow("negative") << -5 << 8 << -8;
    QTest::newRow("grid of one") << 13 << 1 << 13;
}

void tst_SelectionEdits::gridSnapsToTheNearestLine() {
    QFETCH(int, value);
    QFETCH(int, grid);
    QFETCH(int, snapped);
    QCOMPARE(snapToGrid(value, grid), snapped);
    ThreeOnABand t;
    t.a->setLeft(value);
    const bool changed = alignControlsToGrid({t.a}, grid);
    // The top counts too. It starts at 10 and snaps to 8 on a grid of 8, so the "on a line" row
    // still reports a change though its left stays at 24. On a grid of 1 nothing moves and the
    // result is false.
    QCOMPARE(changed, snapped != value || snapToGrid(10, grid) != 10);
    QCOMPARE(t.a->left(), snapped);
    QCOMPARE(t.a->top(), snapToGrid(10, grid));
}

void tst_SelectionEdits::stackingOrder() {
    ThreeOnABand t;
    // The steps build on one another, starting from the order of creation: a, b, c. The last name
    // is the front one.
    QVERIFY(bringControlsToFront({t.a}));
    QCOMPARE(controlOrder(t.band), (QStringList{"b", "c", "a"}));
    // a is in front already, so the repeated call changes nothing and says so.
    QVERIFY(!bringControlsToFront({t.a}));
    QVERIFY(sendControlsToBack({t.c, t.a}));
    QCOMPARE(controlOrder(t.band), (QStringList{"c", "a", "b"})); // their own order is kept
    // The list names a before c, yet c stays behind a: the order on the band decides, not the
    // order of the argument.
    QVERIFY(bringControlsToFront({t.a, t.c}));
    QCOMPARE(controlOrder(t.band), (QStringList{"b", "c", "a"}));
    // The engine prints in the same order, so the front one is drawn last.
    QCOMPARE(t.band->controls(), (QList<ReportControl*>{t.b, t.c, t.a}));
}

// Supplies main() and runs the private slots. The moc file is included below because the Q_OBJECT
// class is defined in a source file, not a header.
QTEST_MAIN(tst_SelectionEdits)
#include "tst_selectionedits.moc"
