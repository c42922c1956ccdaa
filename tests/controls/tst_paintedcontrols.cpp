/*
 * Checks controls that paint themselves, mostly by comparing two views of the same thing: the
 * paint option a control reports (rectangles, colours, image) and the pixels it really draws.
 * Layout rules that are plain functions, such as the caption indent and the radio arrangement, are
 * tested directly from tables. Tests that need clicks or typing put the control on a form and wait
 * for its window first, while painting tests use controls without an owner. Several tests also pin
 * down which changes raise an event and which stay silent.
 */
#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/KTCheckBox.h"
#include "controls/KtRadioGroup.h"
#include "controls/KtSpin.h"
#include "controls/pictures/BitmapResources.h"

#include "platform/components/Form.h"
#include "platform/components/TabSheet.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace controls;
using namespace platform;

namespace {
// The image starts transparent and has the widget's own size, so pixel positions match the
// coordinates in the paint options. The control need not be on screen.
QImage render(Control* c) {
    QImage img(c->widget()->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    c->widget()->render(&img);
    return img;
}

// The form is sized but not yet visible: callers add their controls, then call show() and wait for
// the window. The caller owns it, and the controls take it as owner through get().
std::unique_ptr<Form> shownForm() {
    auto form = std::make_unique<Form>();
    form->setBounds(0, 0, 400, 300);
    return form;
}

bool sameImage(const QImage& a, const QImage& b) {
    // Both sides are brought to one format first, so a difference in storage format alone doesn't
    // count as a difference in picture.
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}
} // namespace

class tst_PaintedControls : public QObject {
    Q_OBJECT
private slots:
    void bitCheckBoxCycle_data();
    void bitCheckBoxCycle();
    void bitCheckBoxPicture_data();
    void bitCheckBoxPicture();
    void bitCheckBoxTextPlace();
    void indentTable_data();
    void indentTable();
    void radioCaptionPainted();
    void checkBoxCaptionPainted();
    void radioArrangement_data();
    void radioArrangement();
    void radioGroupFiveInTwoColumns();
    void spinSignFilter_data();
    void spinSignFilter();
    void spinTypingAndEmpty();
    void pageControlSkipsHiddenPage();
};

void tst_PaintedControls::bitCheckBoxCycle_data() {
    QTest::addColumn<bool>("allowGrayed");
    QTest::addColumn<QList<int>>("states");
    // Each list holds the state after the first, second and third click. With grey allowed, the
    // cycle closes at unchecked after three clicks; without it, the third click is back at
    // checked.
    QTest::newRow("three states") << true << QList<int>{cbGrayed, cbChecked, cbUnchecked};
    QTest::newRow("two states") << false << QList<int>{cbChecked, cbUnchecked, cbChecked};
}

void tst_PaintedControls::bitCheckBoxCycle() {
    QFETCH(bool, allowGrayed);
    QFETCH(QList<int>, states);
    auto form = shownForm();
    auto* box = new TBitCheckBox(form.get());
    box->setParentControl(form.get());
    box->setCaption(QStringLiteral("Print notes"));
    box->setAllowGrayed(allowGrayed);
    int clicks = 0;
    box->OnClick = NotifyEvent([&](Component*) { ++clicks; });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form->widget()));
    QList<int> seen;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(box->widget(), Qt::LeftButton);
        seen.append(box->state());
    }
    QCOMPARE(seen, states);
    QCOMPARE(clicks, 3);
    QVERIFY(box->focused());
    // The space key must count as a click as well, taking the counter from 3 to 4.
    QTest::keyClick(box->widget(), Qt::Key_Space);
    QCOMPARE(clicks, 4);
    box->setPropertyValue(QStringLiteral("State"), QStringLiteral("cbChecked"));
    box->setChecked(false);
    QCOMPARE(clicks, 4); // setting by program runs no OnClick
}

void tst_PaintedControls::bitCheckBoxPicture_data() {
    QTest::addColumn<int>("strip"); // images in the picture set for the checked state
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("shown"); // which image is drawn
    QTest::newRow("one image, enabled") << 1 << true << 0;
    QTest::newRow("one image, disabled: the same") << 1 << false << 0;
    QTest::newRow("two images, enabled") << 2 << true << 0;
    QTest::newRow("two images, disabled: the second") << 2 << false << 1;
}

void tst_PaintedControls::bitCheckBoxPicture() {
    QFETCH(int, strip);
    QFETCH(bool, enabled);
    QFETCH(int, shown);
    TBitCheckBox box(nullptr);
    box.widget()->resize(97, 17);
    // Each image in the strip is 12 x 12 on white, with one coloured marker at column 5, row 5. In
    // a strip of two the markers are at columns 5 and 17, so the colour found after drawing tells
    // which image was used.
    QImage picture(12 * strip, 12, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QColor colours[2] = {QColor(200, 0, 0), QColor(0, 0, 200)};
    for (int k = 0; k < strip; ++k)
        picture.setPixelColor(k * 12 + 5, 5, colours[k]);
    box.setGlyph(cbChecked, picture);
    QCOMPARE(box.numGlyphs(cbChecked), strip);
    box.setChecked(true);
    box.setEnabled(enabled);
    const BitCheckPaintOption o = box.paintOption();
    // The option must hold a single image cut from the strip, not the whole strip of 24 columns.
    QCOMPARE(o.image.width(), 12);
    // Centred in a height of 17 with whole-number division: (17 - 12) / 2 = 2.
    QCOMPARE(o.imagePos, QPoint(0, (17 - 12) / 2));
    const QImage img = render(&box);
    QCOMPARE(img.pixelColor(o.imagePos + QPoint(5, 5)), colours[shown]);
    // The picture's bottom-left colour is transparent: the background shows there.
    QCOMPARE(img.pixelColor(o.imagePos + QPoint(0, 11)), o.background);

    // Nothing set: the default resources, 19 x 14.
    box.setGlyph(cbChecked, QImage());
    QVERIFY(sameImage(box.glyph(cbChecked), loadBitmapResource(QStringLiteral("CHECKED"))));
    QCOMPARE(box.glyph(cbGrayed).size(), QSize(19, 14));
    // Guards against both states falling back to the same default picture.
    QVERIFY(!sameImage(box.glyph(cbGrayed), box.glyph(cbUnchecked)));
}

void tst_PaintedControls::bitCheckBoxTextPlace() {
    TBitCheckBox box(nullptr);
    box.setCaption(QStringLiteral("&Total"));
    const QFontMetrics fm(box.widget()->font());
    BitCheckPaintOption o = box.paintOption();
    // The text starts after the 19 wide default image and a gap of 4, at 23.
    QCOMPARE(o.textRect.left(), 19 + 4);
    // The & only marks the shortcut letter, so the width is that of "Total" without it.
    QCOMPARE(o.textRect.width(), fm.horizontalAdvance(QStringLiteral("Total")));
    // Centred, then raised by 2, but never above the top edge. A font height of 11 gives (17 - 11)
    // / 2 - 2 = 1; a height of 15 would give -1 and is held at 0.
    QCOMPARE(o.textRect.top(), qMax(0, (17 - fm.height()) / 2 - 2));
    box.setAlignment(taLeftJustify);
    o = box.paintOption();
    QCOMPARE(o.textRect.left(), 1);
    // With the text on the left, the image moves to the right edge of the 97 wide box: 97 - 19 =
    // 78.
    QCOMPARE(o.imagePos.x(), 97 - 19);
}

void tst_PaintedControls::indentTable_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("indent");
    // Pairs of point size and indent. Many rows sit on either side of a step, such as 8 and 9 or
    // 80 and 81, so a limit shifted by one is caught. Size 0 gets the same 44 as the largest
    // sizes.
    const int rows[][2] = {{1, 17},  {8, 17},  {9, 19},  {15, 19}, {16, 20}, {17, 20}, {18, 21},
                           {23, 21}, {24, 23}, {30, 25}, {36, 27}, {42, 29}, {43, 29}, {44, 31},
                           {60, 31}, {61, 39}, {80, 39}, {81, 44}, {0, 44}};
    for (const auto& r : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(r[0]))) << r[0] << r[1];
}

void tst_PaintedControls::indentTable() {
    QFETCH(int, points);
    QFETCH(int, indent);
    QCOMPARE(captionIndent(points), indent);
}

void tst_PaintedControls::radioCaptionPainted() {
    TKtRadioButton radio(nullptr);
    Font f = radio.font();
    f.setSize(10);
    f.setColor(clBlack);
    radio.setFont(f);
    radio.setColor(clWhite);
    radio.setCaption(QStringLiteral("HHHH"));
    const CaptionPaintOption o = radio.captionOption();
    // At 10 points the indent is 19, as the table gives for both 9 and 15. The fill begins 4
    // columns earlier, at 15, so it also covers the strip just before the text.
    QCOMPARE(o.textRect.left(), 19);
    QCOMPARE(o.fillRect.left(), 15);
    const QImage img = render(&radio);
    int firstInk = -1;
    // Looks column by column for the first dark pixel. The break leaves only the inner loop; the
    // outer one ends because firstInk is no longer negative.
    for (int x = 15; x < img.width() && firstInk < 0; ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                firstInk = x;
                break;
            }
    // This also fails if nothing was painted, since firstInk is then still -1.
    QVERIFY(firstInk >= 19);
    // A glyph may begin a little right of its origin, so up to 3 columns are allowed.
    QVERIFY(firstInk <= 22);
    // Column 16 lies inside the fill but before the text, so it must be pure background over the
    // full height.
    for (int y = 0; y < img.height(); ++y)
        QCOMPARE(img.pixelColor(16, y), QColor(Qt::white));
}

void tst_PaintedControls::checkBoxCaptionPainted() {
    TKTCheckBox box(nullptr);
    box.setColor(clWhite);
    box.setCaption(QStringLiteral("HH"));
    const CaptionPaintOption o = box.captionOption();
    QCOMPARE(box.font().size(), 9);
    // The default size of 9 already falls in the step with indent 19, so no font is set here.
    QCOMPARE(o.textRect.topLeft(), QPoint(19, 2));
    const QImage img = render(&box);
    bool ink = false;
    // Any dark pixel in columns 19 to 39 is enough; the exact shape of the letters depends on the
    // font.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 19; x < 40; ++x)
            ink = ink || qGray(img.pixel(x, y)) < 128;
    QVERIFY(ink);
}

void tst_PaintedControls::radioArrangement_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<QRect>>("bounds");
    // 200 x 105 group, text height 12: free height 88.
    QTest::newRow("five in two columns")
        << 5 << 2
        << QList<QRect>{
               {8, 13, 95, 29}, {8, 42, 95, 29}, {8, 71, 95, 29}, {103, 13, 95, 29}, {103, 42, 95, 29}};
    // Two rows share 88, so each is 44 high and the second starts at 13 + 44 = 57.
    QTest::newRow("two in one column") << 2 << 1 << QList<QRect>{{8, 13, 190, 44}, {8, 57, 190, 44}};
    QTest::newRow("three rows of one, leftover split") // 88 = 3 * 29 + 1: margin 0 + 13
        << 3 << 1 << QList<QRect>{{8, 13, 190, 29}, {8, 42, 190, 29}, {8, 71, 190, 29}};
    // One row takes the full 88. The width 190 / 4 is cut to 47, which puts the columns at 8, 55,
    // 102 and 149.
    QTest::newRow("four in four columns")
        << 4 << 4 << QList<QRect>{{8, 13, 47, 88}, {55, 13, 47, 88}, {102, 13, 47, 88}, {149, 13, 47, 88}};
}

void tst_PaintedControls::radioArrangement() {
    QFETCH(int, count);
    QFETCH(int, columns);
    QFETCH(QList<QRect>, bounds);
    QCOMPARE(arrangeRadioGroup(count, columns, 200, 105, 12).bounds, bounds);
}

void tst_PaintedControls::radioGroupFiveInTwoColumns() {
    auto form = shownForm();
    auto* rg = new TKtRadioGroup(form.get());
    rg->setParentControl(form.get());
    rg->setBounds(10, 10, 200, 105);
    rg->setPropertyValue(QStringLiteral("Items"), QStringList{"A", "B", "C", "D", "E"});
    rg->setColumns(2);
    QCOMPARE(rg->buttonCount(), 5);
    // Filling the list must not select anything: -1 means no item is chosen.
    QCOMPARE(rg->itemIndex(), -1);
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(rg->button(k)->caption(), QString(QChar('A' + k)));
        // Buttons 0 to 2 form the left column, 3 and 4 the right one. The row is k % 3, so button
        // 4 must be level with button 1.
        QCOMPARE(rg->button(k)->left(), k < 3 ? 8 : 8 + 95);
        QCOMPARE(rg->button(k)->top(), rg->button(k % 3)->top());
    }
    QVERIFY(rg->button(0)->top() < rg->button(1)->top());
    QVERIFY(rg->button(1)->top() < rg->button(2)->top());
    int clicks = 0;
    rg->OnClick = NotifyEvent([&](Component*) { ++clicks; });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form->widget()));
    // The click lands near the left end of the button, at half its height.
    QTest::mouseClick(rg->button(4)->widget(), Qt::LeftButton, {}, QPoint(6, rg->button(4)->height() / 2));
    QCOMPARE(rg->itemIndex(), 4);
    QCOMPARE(clicks, 1);
    rg->setItemIndex(1);
    QVERIFY(rg->button(1)->checked());
    QVERIFY(!rg->button(4)->checked());
    // Choosing an item by program moves the check mark but raises no OnClick, so the count stays
    // at 1.
    QCOMPARE(clicks, 1);
    rg->setItems({"A", "B"});
    // A shorter list must also remove buttons, not just relabel the first ones.
    QCOMPARE(rg->buttonCount(), 2);
    rg->setEnabled(false);
    // Disabling the group has to reach the buttons inside it.
    QVERIFY(!rg->button(0)->enabled());
}

void tst_PaintedControls::spinSignFilter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("minus after 12") << "12-"
                                    << "12";
    QTest::newRow("plus after 3") << "3+"
                                  << "3";
    QTest::newRow("sign inside: cut back until clean") << "1-2"
                                                       << "1";
    QTest::newRow("leading minus stays") << "-5"
                                         << "-5";
    QTest::newRow("leading plus stays") << "+7"
                                        << "+7";
}

void tst_PaintedControls::spinSignFilter() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    TKtSpinEdit spin(nullptr);
    // The line edit belongs to Qt's spin box and is found as its child; the tests need it to put
    // in text as a user would.
    auto* line = spin.spinBox()->findChild<QLineEdit*>();
    QVERIFY(line);
    line->setText(text);
    // Read straight after setText, so the filter must have acted before that call returned.
    QCOMPARE(line->text(), kept);
}

void tst_PaintedControls::spinTypingAndEmpty() {
    auto form = shownForm();
    auto* spin = new TKtSpinEdit(form.get());
    spin->setParentControl(form.get());
    QStringList changes;
    // Stores the text as it stands when the event runs, which shows whether handlers see the
    // filtered value.
    spin->OnChange = NotifyEvent([&](Component*) { changes << spin->text(); });
    form->show();
    form->widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form->widget()));
    auto* line = spin->spinBox()->findChild<QLineEdit*>();
    spin->setFocus();
    line->clear();
    // Drops anything recorded while the field was being prepared, so only the typing counts.
    changes.clear();
    QTest::keyClicks(line, QStringLiteral("12-"));
    QCOMPARE(spin->text(), QStringLiteral("12"));
    // Only the last entry is compared: whatever is reported for the rejected sign, the handler
    // must end up with "12".
    QCOMPARE(changes.last(), QStringLiteral("12"));
    changes.clear();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(spin->text(), QString());
    QCOMPARE(changes, QStringList{"1"}); // emptying the field reports nothing
}

void tst_PaintedControls::pageControlSkipsHiddenPage() {
    auto form = shownForm();
    auto* pc = new TExtPageControl(form.get());
    pc->setParentControl(form.get());
    pc->setBounds(0, 0, 300, 200);
    const QStringList names{"One", "Two", "Three"};
    for (const QString& n : names) {
        auto* ts = new TabSheet(form.get());
        ts->setCaption(n);
        ts->setPageControl(pc);
    }
    // Hiding the middle page makes page numbers and tab positions differ: "Three" is page 2 but
    // tab 1.
    pc->page(1)->setTabVisible(false);
    pc->setActivePageIndex(0);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form->widget()));

    const QList<TabPaintOption> tabs = pc->tabPaintOptions();
    QCOMPARE(tabs.size(), 2);
    QCOMPARE(tabs[1].caption, QStringLiteral("Three"));
    QVERIFY(tabs[0].active && tabs[0].bold);
    QVERIFY(!tabs[1].active && !tabs[1].bold);
    // The painted area is the tab's own rectangle drawn in by 2 on each side, and the text starts
    // another 2 below its top.
    QCOMPARE(tabs[0].rect, pc->tabBar()->tabRect(0).adjusted(2, 2, -2, -2));
    QCOMPARE(tabs[1].textRect.top(), tabs[1].rect.top() + 2);

    // The default drawing fills the active tab in its colour.
    QImage bar(pc->tabBar()->size(), QImage::Format_ARGB32);
    pc->tabBar()->render(&bar);
    // One pixel inside the corner is read, so the sample shows the fill of the tab.
    QCOMPARE(bar.pixelColor(tabs[0].rect.topLeft() + QPoint(1, 1)), tabs[0].background);
    QCOMPARE(bar.pixelColor(tabs[1].rect.topLeft() + QPoint(1, 1)), tabs[1].background);

    // A handler draws instead, told the visible tab positions.
    QList<std::pair<int, bool>> drawn;
    pc->OnDrawTab = DrawTabEvent([&](Component*, int tab, const QRect&, bool active) {
        drawn.append({tab, active});
    });
    pc->tabBar()->render(&bar);
    // Exactly one call per visible tab, in order. "Three" is reported as 1, its place in the bar,
    // not as page 2.
    QCOMPARE(drawn, (QList<std::pair<int, bool>>{{0, true}, {1, false}}));
}

QTEST_MAIN(tst_PaintedControls)
#include "tst_paintedcontrols.moc"
