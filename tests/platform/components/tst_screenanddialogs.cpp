/*
 * Runs the platform's screen object, file and colour dialogs, scroll box and drawn shapes through
 * Qt widgets and checks what their callers see. The dialogs are answered by responder callbacks
 * that stand in for the user, so execute() returns without waiting for input. These callbacks and
 * the screen's form-change handler live outside the test functions but capture their locals by
 * reference, so they must be cleared before those locals go. Results that depend on window
 * activation or layout are polled with the QTRY macros, since they arrive through the event loop.
 */
#include "platform/components/CommonDialogs.h"
#include "platform/components/Form.h"
#include "platform/components/Panel.h"
#include "platform/components/Screen.h"
#include "platform/components/ScrollBox.h"
#include "platform/components/Shape.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace platform;

class tst_ScreenAndDialogs : public QObject {
    Q_OBJECT
private slots:
    void activeFormChangesAreReported();
    void screenFontsAndResolution();
    void fileDialogsAnswerThroughTheResponder_data();
    void fileDialogsAnswerThroughTheResponder();
    void fileDialogFilterInQtForm();
    void colorDialogKeepsTheChosenColour();
    void scrollBoxGrowsWithItsChildren();
    void graphicControlsKeepTheirMouseEvents();
};

void tst_ScreenAndDialogs::activeFormChangesAreReported() {
    Form a, b;
    a.setCaption(QStringLiteral("a"));
    b.setCaption(QStringLiteral("b"));
    QList<Component*> seen;
    // Screen is reached through instance() and outlives this function, while the handler refers to
    // the local list.
    Screen::instance().OnActiveFormChange = NotifyEvent([&seen](Component* f) { seen.append(f); });
    a.show();
    a.bringToFront();
    QVERIFY(QTest::qWaitForWindowActive(a.widget()));
    QTRY_COMPARE(Screen::instance().activeForm(), &a);
    b.show();
    b.bringToFront();
    QVERIFY(QTest::qWaitForWindowActive(b.widget()));
    QTRY_COMPARE(Screen::instance().activeForm(), &b);
    // The number of notices is left open, as a window system may activate a form more than once.
    // It is enough that a was reported and that b came last.
    QVERIFY(seen.contains(&a));
    QCOMPARE(seen.last(), &b);
    Screen::instance().OnActiveFormChange = NotifyEvent();
}

void tst_ScreenAndDialogs::screenFontsAndResolution() {
    const QStringList fonts = Screen::instance().fonts();
    QVERIFY(!fonts.isEmpty());
    // Sorting a copy without regard to case must change nothing, which shows that the list was
    // already delivered in that order.
    QStringList sorted = fonts;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(fonts, sorted);
    QCOMPARE(Screen::instance().pixelsPerInch(), 96); // the offscreen screen
}

void tst_ScreenAndDialogs::fileDialogsAnswerThroughTheResponder_data() {
    QTest::addColumn<QString>("answer"); // empty: Cancel
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("fileName");
    // The rows follow a save dialog whose default extension is cfg and whose name starts as
    // old.mrk. "/tmp/box" gains ".cfg", while "/tmp/box.mrk" keeps the extension it has.
    QTest::newRow("name without extension") << "/tmp/box" << true << "/tmp/box.cfg";
    QTest::newRow("name with extension") << "/tmp/box.mrk" << true << "/tmp/box.mrk";
    QTest::newRow("cancel keeps the old name") << "" << false << "old.mrk";
}

void tst_ScreenAndDialogs::fileDialogsAnswerThroughTheResponder() {
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, fileName);
    FileDialog d(nullptr, FileDialogKind::Save);
    d.setDefaultExt(QStringLiteral("cfg"));
    d.setTitle(QStringLiteral("儲存"));
    d.setFileName(QStringLiteral("old.mrk"));
    QString askedTitle;
    // The responder is handed the dialog itself, so it can check the title the user would have
    // seen. Returning nullopt makes execute() answer false and leaves the file name as it was.
    setFileDialogResponder([&](const FileDialog& dialog) -> std::optional<QString> {
        askedTitle = dialog.title();
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    });
    QCOMPARE(d.execute(), accepted);
    setFileDialogResponder(nullptr);
    QCOMPARE(askedTitle, QStringLiteral("儲存"));
    QCOMPARE(d.fileName(), fileName);
}

void tst_ScreenAndDialogs::fileDialogFilterInQtForm() {
    FileDialog d(nullptr, FileDialogKind::Open);
    d.setFilter(QStringLiteral("嘜頭圖檔(*.mrk)|*.mrk|所有檔案(*.*)|*.*"));
    // The filter alternates description and pattern between bars. Qt wants "description
    // (patterns)" joined by ";;", so a description that already shows "(*.mrk)" ends up with the
    // pattern twice.
    QCOMPARE(d.qtFilter(), QStringLiteral("嘜頭圖檔(*.mrk) (*.mrk);;所有檔案(*.*) (*.*)"));
    d.setFilter(QStringLiteral("Pictures|*.png;*.jpg"));
    // Several patterns for one description change their separator from a semicolon to a blank.
    QCOMPARE(d.qtFilter(), QStringLiteral("Pictures (*.png *.jpg)"));
}

void tst_ScreenAndDialogs::colorDialogKeepsTheChosenColour() {
    ColorDialog d(nullptr);
    d.setColor(clRed);
    // The start value has to be overwritten by the responder, so the comparison with clRed shows
    // that the dialog offered the colour set before.
    TColor offered = -1;
    setColorDialogResponder([&offered](const ColorDialog& dialog) -> std::optional<TColor> {
        offered = dialog.color();
        return clNavy;
    });
    QVERIFY(d.execute());
    QCOMPARE(offered, clRed);
    QCOMPARE(d.color(), clNavy);
    // The second run is cancelled. The colour must still be clNavy from the first run, not clRed.
    setColorDialogResponder([](const ColorDialog&) -> std::optional<TColor> { return std::nullopt; });
    QVERIFY(!d.execute());
    QCOMPARE(d.color(), clNavy);
    setColorDialogResponder(nullptr);
}

void tst_ScreenAndDialogs::scrollBoxGrowsWithItsChildren() {
    Form form;
    form.setBounds(0, 0, 300, 300);
    auto* box = new ScrollBox(&form);
    box->setParentControl(&form);
    box->setBounds(0, 0, 200, 150);
    auto* page = new Panel(&form);
    page->setParentControl(box);
    page->setBounds(20, 20, 100, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));
    // Children hang on the inner client widget and not on the scroll area, otherwise they would
    // not scroll.
    QCOMPARE(page->widget()->parentWidget(), box->clientWidget());
    QVERIFY(box->clientWidget()->width() >= 200);
    page->setBounds(20, 20, 600, 400);
    // The content must reach the panel's far edges: 20 + 600 = 620 across and 20 + 400 = 420 down.
    // That exceeds the 200 by 150 box, so the horizontal bar gets a range.
    QTRY_VERIFY(box->clientWidget()->width() >= 620 && box->clientWidget()->height() >= 420);
    auto* area = static_cast<QScrollArea*>(box->widget());
    QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
}

void tst_ScreenAndDialogs::graphicControlsKeepTheirMouseEvents() {
    Form form;
    form.setBounds(0, 0, 200, 200);
    auto* panel = new Panel(&form);
    panel->setParentControl(&form);
    panel->setBounds(0, 0, 200, 200);
    auto* shape = new Shape(&form);
    shape->setParentControl(panel);
    shape->setBounds(50, 50, 40, 40);
    QStringList log;
    panel->OnMouseDown = MouseEvent([&log](Component*, MouseButton, ShiftState, int x, int y) {
        log << QStringLiteral("panel %1,%2").arg(x).arg(y);
    });
    shape->OnMouseDown = MouseEvent([&log](Component*, MouseButton, ShiftState, int x, int y) {
        log << QStringLiteral("shape %1,%2").arg(x).arg(y);
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(form.widget()));
    // Positions are relative to the control that was hit. The shape stands at 50,50 on the panel,
    // yet it reports 5,6 and not 55,56.
    QTest::mouseClick(shape->widget(), Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseClick(panel->widget(), Qt::LeftButton, {}, QPoint(10, 12));
    // Exactly two entries also prove that the click on the shape was not passed on to the panel
    // below it.
    QCOMPARE(log, (QStringList{"shape 5,6", "panel 10,12"}));
}

QTEST_MAIN(tst_ScreenAndDialogs)
#include "tst_screenanddialogs.moc"
