/*
 * Drives mark entities on the editor's page with mouse, keyboard, menu and style-bar input, and
 * checks position, state, stacking, style and drawn pixels. Each test builds its own Editor,
 * usually places entities through its shape helper, and reads results from three places: the
 * entity, the page with its entity list and canvas state, and the form's bar and status text.
 * MarkUnchanged after the set-up makes a later "Modified" the work of the step under test. Modal
 * dialogs need their answer armed before the click that opens them, because that click returns
 * only after the dialog closes.
 */
#include "MarkTestSupport.h"

#include "marks/KtEpsX_01.h"
#include "marks/KtEpsY_01.h"
#include "marks/MyLabel.h"

#include "platform/components/CheckBox.h"
#include "platform/components/ComboBox.h"
#include "platform/components/CommonDialogs.h"
#include "platform/components/Edit.h"
#include "platform/components/MarkShape.h"
#include "platform/components/MenuItem.h"
#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/StatusBar.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLineEdit>

using namespace marks;
using namespace marktest;
using platform::MouseButton;

namespace {

// The second status panel reads "Modified" after a change and is empty in a new editor and after
// MarkUnchanged, so an empty result means the last step changed nothing.
QString modifiedText(const Editor& e) {
    return e.form->StatusBar1->panels()->at(1)->text();
}

// Clicks an entity where it stands, as a user selects it.
void click(TMyEntity* e, QPoint at = {5, 5}, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(e->widget(), b, {}, at);
    QApplication::processEvents();
}

// Answers the text dialog with a text, or cancels it when text is empty.
void answerText(const QString& text) {
    // The text is captured by value because the lambda runs from a timer after this function has
    // returned. An empty text stands for Cancel, so this helper cannot be used to confirm an empty
    // caption.
    onNextDialog([text](platform::Form* f) {
        auto* d = qobject_cast<TfrmKTEpsX_01*>(f);
        QVERIFY(d);
        if (text.isEmpty()) {
            d->btnCancel->click();
            return;
        }
        d->cboInputCaption->setText(text);
        d->btnOk->click();
    });
}

} // namespace

// Slots ending in _data fill the rows of the slot they are named after; tests without such a slot
// run once.
class tst_MarkEntities : public QObject {
    Q_OBJECT
private slots:
    void createdInTheMiddleWithHandles_data();
    void createdInTheMiddleWithHandles();
    void movedByTheMouse();
    void clickWithoutDragActivatesInPlace();
    void resizedThroughItsHandles_data();
    void resizedThroughItsHandles();
    void oneEntityActiveAtATime();
    void doubleClickEditsTheCaptionAndWaits();
    void otherButtonsSelectForTheMenu();
    void stackingOrder();
    void deleting_data();
    void deleting();
    void drawingOnAnArmedPage_data();
    void drawingOnAnArmedPage();
    void armedPageWithTheSelectToolOrEscape();
    void textLabelTakesTheSizeOfItsText();
    void styledFromTheStyleBarAndReadBack();
    void shapeItemsAndTheChooser();
    void everyShapeItemHasItsNumber_data();
    void everyShapeItemHasItsNumber();
};

void tst_MarkEntities::createdInTheMiddleWithHandles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("position"); // relative to the entity: L, T, W, H = 153, 153, 70, 70
    QTest::addColumn<int>("cursor");
    // Handles are 6 x 6 and start 3 pixels before the edge they mark: left 153 - 3 = 150, right
    // 153 - 3 + 70 - 1 = 219, top 150, bottom 153 - 3 + 70 = 220. The right side counts the last
    // pixel and the bottom does not. Row names are also property names, looked up in the test.
    QTest::newRow("ltFocus") << int(fkLeftTop) << QPoint(150, 150) << int(Qt::SizeFDiagCursor);
    QTest::newRow("lbFocus") << int(fkLeftBottom) << QPoint(150, 220) << int(Qt::SizeBDiagCursor);
    QTest::newRow("rtFocus") << int(fkRightTop) << QPoint(219, 150) << int(Qt::SizeBDiagCursor);
    QTest::newRow("rbFocus") << int(fkRightBottom) << QPoint(219, 220) << int(Qt::SizeFDiagCursor);
    QTest::newRow("ctFocus") << int(fkCenterTop) << QPoint(185, 150) << int(Qt::SizeVerCursor);
    QTest::newRow("cbFocus") << int(fkCenterBottom) << QPoint(185, 220) << int(Qt::SizeVerCursor);
    QTest::newRow("clFocus") << int(fkCenterLeft) << QPoint(150, 185) << int(Qt::SizeHorCursor);
    QTest::newRow("crFocus") << int(fkCenterRight) << QPoint(219, 185) << int(Qt::SizeHorCursor);
}

void tst_MarkEntities::createdInTheMiddleWithHandles() {
    QFETCH(int, kind);
    QFETCH(QPoint, position);
    QFETCH(int, cursor);
    Editor ed;
    QVERIFY(ed.ready());
    QCOMPARE(modifiedText(ed), QString());
    ed.form->sbShape->click();
    QCOMPARE(ed.page()->Entities().size(), qsizetype(1));
    TMyEntity* e = ed.page()->Entities().first();
    QCOMPARE(e->boundsRect(), QRect(153, 153, 70, 70));
    QCOMPARE(e->ObjStyle(), osShape);
    QVERIFY(e->IsActive());
    QCOMPARE(ed.page()->CurrentEntity(), e);
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csEntityActive));
    QCOMPARE(QPoint(e->ObjCenterPoint_X(), e->ObjCenterPoint_Y()), QPoint(188, 188));
    QVERIFY(ed.form->sbSelectObj->down());
    QCOMPARE(modifiedText(ed), QStringLiteral("Modified"));

    TMyFocus* h = e->focus(TFocusKind(kind));
    QVERIFY(h);
    QCOMPARE(h->parentControl(), ed.page()); // on the page, not on the entity
    // Handle coordinates are page coordinates because the page is the parent, which also lets the
    // pixel check below use the same position.
    QCOMPARE(h->boundsRect(), QRect(position, QSize(6, 6)));
    QCOMPARE(int(h->cursor()), cursor);
    QCOMPARE(e->propertyValue(QString::fromLatin1(QTest::currentDataTag())).value<QObject*>(), h);
    // The handle is drawn: a black square over the white page.
    QVERIFY(near(ed.picture().pixel(position + QPoint(3, 3)), Qt::black));
}

void tst_MarkEntities::movedByTheMouse() {
    Editor ed;
    QVERIFY(ed.ready());
    TMyEntity* e = ed.shape(QRect(20, 30, 60, 40));
    ed.page()->PageEvent(0); // a click on the page leaves it idle
    QVERIFY(!e->IsActive());
    QVERIFY(!e->focus(fkLeftTop));
    // Creating the shape already counted as a change; cleared here so that the final check sees
    // the move alone.
    ed.form->MarkUnchanged();

    // The start is kept in screen coordinates, since moveBy maps each step back into the widget
    // and those coordinates shift if the widget moves.
    const QPoint start = e->widget()->mapToGlobal(QPoint(10, 10));
    press(e->widget(), QPoint(10, 10));
    QCOMPARE(e->EntityState(), esMove);
    moveBy(e->widget(), start, QPoint(50, 25));
    // The shadow follows the mouse; the entity waits for the release.
    QVERIFY(e->Shadle()->visible());
    QCOMPARE(e->Shadle()->boundsRect(), QRect(70, 55, 60, 40));
    QCOMPARE(e->boundsRect(), QRect(20, 30, 60, 40));
    // The centre point already follows the shadow, 70 + 60 / 2 = 100 and 55 + 40 / 2 = 75, while
    // the bounds still hold the old place.
    QCOMPARE(QPoint(e->ObjCenterPoint_X(), e->ObjCenterPoint_Y()), QPoint(100, 75));
    release(e->widget(), start + QPoint(50, 25));

    QCOMPARE(e->boundsRect(), QRect(70, 55, 60, 40));
    QVERIFY(!e->Shadle()->visible());
    QVERIFY(e->IsActive());
    QCOMPARE(e->focus(fkRightBottom)->boundsRect().topLeft(), QPoint(70 - 3 + 60 - 1, 55 - 3 + 40));
    QCOMPARE(QPoint(e->ObjCenterPoint_X(), e->ObjCenterPoint_Y()), QPoint(100, 75));
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csEntityActive));
    QCOMPARE(modifiedText(ed), QStringLiteral("Modified"));
}

void tst_MarkEntities::clickWithoutDragActivatesInPlace() {
    Editor ed;
    QVERIFY(ed.ready());
    ed.form->SetLineWidth(4);
    ed.form->SetFillColor(platform::clYellow);
    TMyEntity* e = ed.shape(QRect(40, 40, 50, 50));
    ed.page()->PageEvent(0);
    // The bar is moved away from the entity's values; otherwise 4 and yellow could still be there
    // from before and would prove nothing about reading them back.
    ed.form->SetLineWidth(1);
    ed.form->SetFillColor(platform::clWhite);
    ed.form->MarkUnchanged();

    click(e);
    QVERIFY(e->IsActive());
    QCOMPARE(e->boundsRect(), QRect(40, 40, 50, 50));
    QCOMPARE(modifiedText(ed), QString()); // selecting changes nothing
    // Activation shows the entity's own style in the style bar.
    QCOMPARE(ed.form->LineWidth(), 4);
    QCOMPARE(ed.form->cboLineWidth->text(), QStringLiteral("4"));
    QCOMPARE(ed.form->pnlFillColor->color(), platform::clYellow);
}

void tst_MarkEntities::resizedThroughItsHandles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("bounds"); // from 100, 100, 80, 60
    QTest::newRow("rbFocus grows") << int(fkRightBottom) << QPoint(20, 10) << QRect(100, 100, 100, 70);
    // A left or top handle moves the origin and the size together, so the opposite corner stays
    // put: left 100 - 10 = 90 with width 90, top 100 - 20 = 80 with height 80.
    QTest::newRow("ltFocus grows") << int(fkLeftTop) << QPoint(-10, -20) << QRect(90, 80, 90, 80);
    QTest::newRow("rtFocus") << int(fkRightTop) << QPoint(15, -5) << QRect(100, 95, 95, 65);
    QTest::newRow("lbFocus") << int(fkLeftBottom) << QPoint(-5, 15) << QRect(95, 100, 85, 75);
    // The middle handles drop one axis of the drag: the 30 sideways is ignored and only -20
    // counts, so top 80 and height 80.
    QTest::newRow("ctFocus only vertically") << int(fkCenterTop) << QPoint(30, -20) << QRect(100, 80, 80, 80);
    QTest::newRow("cbFocus only vertically")
        << int(fkCenterBottom) << QPoint(30, 10) << QRect(100, 100, 80, 70);
    QTest::newRow("clFocus only horizontally")
        << int(fkCenterLeft) << QPoint(-20, 30) << QRect(80, 100, 100, 60);
    QTest::newRow("crFocus only horizontally")
        << int(fkCenterRight) << QPoint(20, 30) << QRect(100, 100, 100, 60);
    QTest::newRow("rbFocus shrinks") << int(fkRightBottom) << QPoint(-50, -40) << QRect(100, 100, 30, 20);
    // Past the opposite corner the rectangle turns over: its top left is the dragged handle.
    QTest::newRow("rbFocus above and left of ltFocus")
        << int(fkRightBottom) << QPoint(-120, -100) << QRect(59, 60, 42, 40);
    // The horizontal edge is the last pixel, 100 + 80 - 1 = 179; the vertical one is 100 + 60 =
    // 160. Dragged to x = 200, the rectangle spans 179 to 200 inclusive, width 22; dragged to y =
    // 180 it spans 160 to 180, height 20. The row above works the same way: 179 - 120 = 59 gives
    // width 42, 160 - 100 = 60 gives height 40.
    QTest::newRow("ltFocus past rbFocus") << int(fkLeftTop) << QPoint(100, 80) << QRect(179, 160, 22, 20);
}

void tst_MarkEntities::resizedThroughItsHandles() {
    QFETCH(int, kind);
    QFETCH(QPoint, delta);
    QFETCH(QRect, bounds);
    Editor ed;
    QVERIFY(ed.ready());
    TMyEntity* e = ed.shape(QRect(100, 100, 80, 60));
    ed.form->MarkUnchanged();
    TMyFocus* h = e->focus(TFocusKind(kind));
    QVERIFY(h);
    QWidget* handle = h->widget();
    const QPoint start = handle->mapToGlobal(QPoint(3, 3));
    press(handle, QPoint(3, 3));
    QCOMPARE(e->EntityState(), esResizing);
    moveBy(handle, start, delta);
    QVERIFY(e->Shadle()->visible());
    QCOMPARE(e->Shadle()->boundsRect(), bounds);
    QCOMPARE(e->boundsRect(), QRect(100, 100, 80, 60)); // the entity waits for the release
    release(handle, start + delta);

    QCOMPARE(e->boundsRect(), bounds);
    QVERIFY(!e->Shadle()->visible());
    QVERIFY(e->IsActive());
    // Checked against the expected bounds, so after a turn-over the left top handle must sit at
    // the new top left and not follow the corner that was dragged.
    QCOMPARE(e->focus(fkLeftTop)->boundsRect().topLeft(), bounds.topLeft() - QPoint(3, 3));
    QCOMPARE(QPoint(e->ObjCenterPoint_X(), e->ObjCenterPoint_Y()),
             QPoint(bounds.left() + bounds.width() / 2, bounds.top() + bounds.height() / 2));
    QCOMPARE(modifiedText(ed), QStringLiteral("Modified"));
}

void tst_MarkEntities::oneEntityActiveAtATime() {
    Editor ed;
    QVERIFY(ed.ready());
    TMyEntity* a = ed.shape(QRect(10, 10, 50, 50));
    TMyEntity* b = ed.shape(QRect(100, 10, 50, 50));
    QVERIFY(!a->IsActive()); // creating b let a go
    QVERIFY(b->IsActive());
    click(a);
    QVERIFY(a->IsActive());
    QVERIFY(!b->IsActive());
    QVERIFY(!b->focus(fkLeftTop));
    QCOMPARE(ed.page()->CurrentEntity(), a);
    click(b);
    QVERIFY(b->IsActive() && !a->IsActive());
    // Event 0 stands for a click on the empty page: it lets the active entity go and leaves the
    // page without a current one.
    ed.page()->PageEvent(0);
    QVERIFY(!b->IsActive());
    QCOMPARE(ed.page()->CurrentEntity(), nullptr);
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csIdle));
}

void tst_MarkEntities::doubleClickEditsTheCaptionAndWaits() {
    Editor ed;
    QVERIFY(ed.ready());
    TMyEntity* e = ed.shape(QRect(50, 50, 120, 60));
    ed.form->MarkUnchanged();
    answerText(QStringLiteral("FRAGILE"));
    QTest::mouseDClick(e->widget(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(e->caption(), QStringLiteral("FRAGILE"));
    QCOMPARE(ed.form->edShapeCaption->text(), QStringLiteral("FRAGILE"));
    QCOMPARE(e->EntityState(), esWaiting);
    // Waiting is not active: the handles are gone even though the entity was active before the
    // double click.
    QVERIFY(!e->focus(fkLeftTop));
    QCOMPARE(modifiedText(ed), QStringLiteral("Modified"));
    // The next click re-activates it where it is, even when the mouse moves on.
    const QPoint start = e->widget()->mapToGlobal(QPoint(10, 10));
    // This press finds the entity waiting, so it activates it and does not begin a move; the 30,
    // 30 that follows leaves the bounds alone.
    press(e->widget(), QPoint(10, 10));
    QVERIFY(e->IsActive());
    moveBy(e->widget(), start, QPoint(30, 30));
    release(e->widget(), start + QPoint(30, 30));
    QCOMPARE(e->boundsRect(), QRect(50, 50, 120, 60));
    QVERIFY(e->IsActive());

    // Cancel keeps the caption and changes nothing.
    ed.form->MarkUnchanged();
    answerText(QString());
    QTest::mouseDClick(e->widget(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(e->caption(), QStringLiteral("FRAGILE"));
    QCOMPARE(e->EntityState(), esWaiting);
    QCOMPARE(modifiedText(ed), QString());
}

void tst_MarkEntities::otherButtonsSelectForTheMenu() {
    Editor ed;
    QVERIFY(ed.ready());
    TMyEntity* a = ed.shape(QRect(10, 10, 50, 50));
    TMyEntity* b = ed.shape(QRect(30, 30, 50, 50));
    // Nothing is active now, so the right press itself has to do the selecting.
    ed.page()->PageEvent(0);
    QTest::mousePress(a->widget(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(a->IsActive());
    QCOMPARE(ed.page()->CurrentEntity(), a);
    QCOMPARE(a->popupMenu(), ed.form->PopupMenu1);
    QTest::mouseRelease(a->widget(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(a->IsActive());
    // The right click's menu request opens the entities' menu over the entity.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), a->widget()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(a->widget(), &request);
    QVERIFY(ed.form->PopupMenu1->isPoppedUp());
    QCOMPARE(ed.form->PopupMenu1->popupComponent(), a);
    ed.form->PopupMenu1->closeUp();
    // The menu acts on the entity the right click selected.
    ed.form->miBringForward->click();
    // The list runs from bottom to top: a moves from below b to above it.
    QCOMPARE(ed.page()->Entities(), (QList<TMyEntity*>{b, a}));
}

void tst_MarkEntities::stackingOrder() {
    Editor ed;
    QVERIFY(ed.ready());
    ed.form->SetFilled(true);
    QList<TMyEntity*> shapes;
    const platform::TColor colours[3] = {platform::clRed, platform::clGreen, platform::clBlue};
    for (int i = 0; i < 3; ++i) {
        ed.form->SetFillColor(colours[i]);
        // The squares start at 20, 40 and 60 and are 80 wide, so they share 60 to 99 on both axes.
        // Each is made with the bar's colour of that moment and keeps it when the bar moves on.
        shapes << ed.shape(QRect(20 + i * 20, 20 + i * 20, 80, 80));
    }
    const QPoint overlap(70, 70); // inside all three
    QVERIFY(near(ed.picture().pixel(overlap), Qt::blue));
    ed.page()->PageEvent(0);
    ed.form->MarkUnchanged();

    // One call moves the entity up by one place, past its direct neighbour: 0, 1, 2 becomes 1, 0,
    // 2 and blue still covers the point. A second call puts it on top. The entity is passed in;
    // none is current here.
    ed.page()->BringForward(shapes[0]);
    QCOMPARE(ed.page()->Entities(), (QList<TMyEntity*>{shapes[1], shapes[0], shapes[2]}));
    QVERIFY(near(ed.picture().pixel(overlap), Qt::blue));
    ed.page()->BringForward(shapes[0]);
    QCOMPARE(ed.page()->Entities(), (QList<TMyEntity*>{shapes[1], shapes[2], shapes[0]}));
    QVERIFY(near(ed.picture().pixel(overlap), Qt::red));
    QCOMPARE(modifiedText(ed), QStringLiteral("Modified"));
    ed.form->MarkUnchanged();
    ed.page()->BringForward(shapes[0]); // already on top
    // A call that cannot move anything must not mark the drawing as changed.
    QCOMPARE(modifiedText(ed), QString());
    // The order was 1, 2, 0. The first call gives 2, 1, 0; the second finds the entity at the
    // bottom and leaves the order as it is.
    ed.page()->SendBackward(shapes[2]);
    ed.page()->SendBackward(shapes[2]);
    QCOMPARE(ed.page()->Entities(), (QList<TMyEntity*>{shapes[2], shapes[1], shapes[0]}));
    ed.page()->SendBackward(shapes[2]); // already at the bottom
    QCOMPARE(ed.page()->Entities().first(), shapes[2]);
    ed.page()->SendBackward(shapes[0]);
    // Shape 0 drops below shape 1, which shows now: 2, 0, 1. clGreen is the dark green 0, 128, 0,
    // not Qt::green with 255.
    QVERIFY(near(ed.picture().pixel(overlap), QColor(0, 128, 0)));
}

void tst_MarkEntities::deleting_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("tool button") << "sbDelete";
    QTest::newRow("Delete key") << "key";
    QTest::newRow("menu") << "menu";
}

void tst_MarkEntities::deleting() {
    QFETCH(QString, how);
    Editor ed;
    QVERIFY(ed.ready());
    ed.form->SetFilled(true);
    ed.form->SetFillColor(platform::clRed);
    TMyEntity* keep = ed.shape(QRect(200, 200, 40, 40));
    TMyEntity* gone = ed.shape(QRect(20, 20, 60, 60));
    QVERIFY(near(ed.picture().pixel(50, 50), Qt::red));
    click(gone);
    ed.form->MarkUnchanged();
    // QPointer turns null when the object is destroyed, so it tells leaving the page's list apart
    // from being freed.
    QPointer<TMyEntity> watch(gone);
    if (how == QLatin1String("sbDelete"))
        ed.form->sbDelete->click();
    else if (how == QLatin1String("key"))
        QTest::keyClick(ed.form->widget(), Qt::Key_Delete);
    else
        ed.form->miDelete->click();
    QCOMPARE(ed.page()->Entities(), (QList<TMyEntity*>{keep}));
    QCOMPARE(ed.page()->CurrentEntity(), nullptr);
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csIdle));
    QCOMPARE(modifiedText(ed), QStringLiteral("Modified"));
    // The list is right at once, but the object may be destroyed later from the event loop, so
    // this waits for it.
    QTRY_VERIFY(!watch);
    QVERIFY(near(ed.picture().pixel(50, 50), Qt::white));
    // With nothing active the key deletes nothing.
    QTest::keyClick(ed.form->widget(), Qt::Key_Delete);
    QCOMPARE(ed.page()->Entities().size(), qsizetype(1));
}

void tst_MarkEntities::drawingOnAnArmedPage_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("down and right") << QPoint(30, 40) << QPoint(100, 60) << QRect(30, 40, 100, 60);
    QTest::newRow("up and left, normalised")
        << QPoint(130, 100) << QPoint(-100, -60) << QRect(30, 40, 100, 60);
    QTest::newRow("a click: 70 x 70 at the point") << QPoint(50, 60) << QPoint(0, 0) << QRect(50, 60, 70, 70);
    // One short side is enough to drop the drawn size: 80 wide but 2 high becomes 70 x 70, placed
    // at the point of the press.
    QTest::newRow("too flat: 70 x 70") << QPoint(50, 60) << QPoint(80, 2) << QRect(50, 60, 70, 70);
}

void tst_MarkEntities::drawingOnAnArmedPage() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, delta);
    QFETCH(QRect, bounds);
    Editor ed;
    QVERIFY(ed.ready());
    ed.form->CreateEntity(osShape, false); // event 3: from idle to active
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csEntityActive));
    ed.form->CreateEntity(osShape, false); // event 3 again: armed
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csArmed));
    // With the select tool down a click on an armed page only disarms it, so the shape tool has to
    // be down here.
    ed.form->sbShape->setDown(true);
    // Gives the caption box something to lose; an already empty box would pass the check below
    // without being cleared.
    ed.form->edShapeCaption->setText(QStringLiteral("old"));

    QWidget* page = ed.pageWidget();
    const QPoint start = page->mapToGlobal(from);
    press(page, from);
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csDrawing));
    QCOMPARE(ed.form->edShapeCaption->text(), QString()); // a new entity starts without a caption
    moveBy(page, start, delta);
    // Only the first row gets in here, with 100 and 60; the others have negative deltas, do not
    // move, or are just 2 high.
    if (delta.x() >= 3 && delta.y() >= 3) {
        QVERIFY(ed.page()->RubberBand()->visible());
        QCOMPARE(ed.page()->RubberBand()->boundsRect(), bounds);
    }
    release(page, start + delta);
    QVERIFY(!ed.page()->RubberBand()->visible());
    // The two CreateEntity calls above added nothing; the one entity comes from the drag.
    QCOMPARE(ed.page()->Entities().size(), qsizetype(1));
    TMyEntity* e = ed.page()->Entities().first();
    QCOMPARE(e->boundsRect(), bounds);
    QVERIFY(e->IsActive());
    QVERIFY(ed.form->sbSelectObj->down());
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csEntityActive));
}

void tst_MarkEntities::armedPageWithTheSelectToolOrEscape() {
    Editor ed;
    QVERIFY(ed.ready());
    // Arms the page directly, which leaves the select tool down; going through the shape button
    // would make a shape at once.
    ed.page()->SetCanvasState(TCanvasPanel::csArmed);
    QVERIFY(ed.form->sbSelectObj->down());
    QTest::mouseClick(ed.pageWidget(), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csIdle));
    QVERIFY(ed.page()->Entities().isEmpty());
    ed.page()->SetCanvasState(TCanvasPanel::csArmed);
    QTest::keyClick(ed.form->widget(), Qt::Key_Escape);
    QCOMPARE(ed.page()->CanvasState(), int(TCanvasPanel::csIdle));
    // Escape never deletes: an active entity stays.
    TMyEntity* e = ed.shape(QRect(10, 10, 40, 40));
    QTest::keyClick(ed.form->widget(), Qt::Key_Escape);
    QCOMPARE(ed.page()->Entities(), (QList<TMyEntity*>{e}));
    QVERIFY(e->IsActive());
}

void tst_MarkEntities::textLabelTakesTheSizeOfItsText() {
    Editor ed;
    QVERIFY(ed.ready());
    answerText(QStringLiteral("Made in Taiwan"));
    ed.form->sbText->click();
    QCOMPARE(ed.page()->Entities().size(), qsizetype(1));
    auto* label = qobject_cast<TMyLabel*>(ed.page()->Entities().first());
    QVERIFY(label);
    QCOMPARE(label->ObjStyle(), osLabel);
    QCOMPARE(label->caption(), QStringLiteral("Made in Taiwan"));
    QVERIFY(!label->centerCaption());
    QCOMPARE(label->pen().style(), platform::psClear);
    // Measured with the label's own font rather than fixed numbers, since widths depend on the
    // fonts of the machine. The same metrics serve for "X" later, as the font does not change in
    // between.
    const QFontMetrics fm(label->font().toQFont());
    const QSize text(fm.horizontalAdvance(label->caption()), fm.height());
    QCOMPARE(label->boundsRect().size(), text);
    QCOMPARE(label->font().size(), 24);

    // A resize moves it but leaves it as large as its text.
    QWidget* handle = label->focus(fkRightBottom)->widget();
    drag(handle, QPoint(3, 3), QPoint(60, 40));
    QCOMPARE(label->boundsRect().size(), text);
    QWidget* lt = label->focus(fkLeftTop)->widget();
    const QPoint before = label->boundsRect().topLeft();
    drag(lt, QPoint(3, 3), QPoint(-20, -10));
    // The left top handle carries the label along by -20, -10; the dragged size is ignored and the
    // text's size kept.
    QCOMPARE(label->boundsRect(), QRect(before - QPoint(20, 10), text));

    // A caption change takes the new text's size.
    answerText(QStringLiteral("X"));
    QTest::mouseDClick(label->widget(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(label->caption(), QStringLiteral("X"));
    QCOMPARE(label->boundsRect().size(), QSize(fm.horizontalAdvance(QStringLiteral("X")), fm.height()));

    // Cancelled when placed: the label says "text".
    answerText(QString());
    ed.form->sbText->click();
    QCOMPARE(ed.page()->Entities().last()->caption(), QStringLiteral("text"));
}

void tst_MarkEntities::styledFromTheStyleBarAndReadBack() {
    Editor ed;
    QVERIFY(ed.ready());
    TMyEntity* e = ed.shape(QRect(40, 40, 120, 100));
    ed.form->MarkUnchanged();

    // What a user does in the style bar: pick from lists, click boxes and buttons, choose colours.
    ed.form->cboPenStyle->comboBox()->setCurrentIndex(1);
    QCOMPARE(e->pen().style(), platform::psDash);
    QCOMPARE(modifiedText(ed), QStringLiteral("Modified"));
    ed.form->cboLineWidth->comboBox()->setCurrentIndex(2);
    QCOMPARE(e->pen().width(), 3);
    // Answers the colour dialog without a window. The answer is exchanged between the two clicks,
    // so that fill and font colour cannot be mixed up unnoticed, and taken away afterwards.
    platform::setColorDialogResponder(
        [](const platform::ColorDialog&) { return std::optional<int>(platform::clRed); });
    QTest::mouseClick(ed.form->pnlFillColor->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    platform::setColorDialogResponder(
        [](const platform::ColorDialog&) { return std::optional<int>(platform::clBlue); });
    QTest::mouseClick(ed.form->pnlFontColor->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    platform::setColorDialogResponder(nullptr);
    QCOMPARE(e->gradientColor(), platform::clRed);
    QCOMPARE(e->font().color(), platform::clBlue);
    QVERIFY(!e->filled());
    QTest::mouseClick(ed.form->chkFilled->widget(), Qt::LeftButton);
    QVERIFY(e->filled());
    QTest::mouseClick(ed.form->sb_fsBold->widget(), Qt::LeftButton);
    QCOMPARE(e->font().style(), int(platform::fsBold));
    // selectAll makes the typed digits replace the old size. The size takes effect while typing,
    // with no Enter or change of focus.
    QLineEdit* size = ed.form->cboFontSize->comboBox()->lineEdit();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("36"));
    QCOMPARE(e->font().size(), 36);
    // The page shows it: a red fill inside a thick dashed outline.
    QVERIFY(near(ed.picture().pixel(100, 90), Qt::red));

    // Another entity with other settings takes the style bar ...
    ed.form->SetFilled(false);
    TMyEntity* other = ed.shape(QRect(200, 200, 40, 40));
    QVERIFY(other->IsActive());
    QCOMPARE(ed.form->cboPenStyle->itemIndex(), 1); // made with the bar's settings
    ed.form->cboPenStyle->comboBox()->setCurrentIndex(4);
    QCOMPARE(other->pen().style(), platform::psDot);
    QCOMPARE(e->pen().style(), platform::psDash); // only the active entity follows the bar
    // ... and selecting the first one again reads its settings back into the bar.
    click(e);
    QCOMPARE(ed.form->cboPenStyle->itemIndex(), 1);
    QCOMPARE(ed.form->cboLineWidth->itemIndex(), 2);
    QCOMPARE(ed.form->pnlFillColor->color(), platform::clRed);
    QCOMPARE(ed.form->pnlFontColor->color(), platform::clBlue);
    // SetFilled(false) ran while this entity was still active, yet it must read back as filled:
    // the setter moves the bar and leaves the entity alone, unlike a click on the box.
    QVERIFY(ed.form->chkFilled->checked());
    QVERIFY(!ed.form->chkGradient->checked());
    QVERIFY(ed.form->sb_fsBold->down());
    QVERIFY(!ed.form->sb_fsItalic->down());
    QCOMPARE(ed.form->FontSize(), 36);
    QCOMPARE(ed.form->FontStyle(), int(platform::fsBold));

    // A font the machine lacks stays the entity's when its size changes.
    platform::Font f = e->font();
    f.setName(QStringLiteral("No Such Font 7"));
    e->setFont(f);
    click(other);
    click(e);
    QCOMPARE(ed.form->FontName(), QStringLiteral("No Such Font 7"));
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("12"));
    QCOMPARE(e->font().size(), 12);
    // Only the size was typed, so only the size may change; writing back a name from the bar's
    // list would lose this one.
    QCOMPARE(e->font().name(), QStringLiteral("No Such Font 7"));
}

void tst_MarkEntities::shapeItemsAndTheChooser() {
    Editor ed;
    QVERIFY(ed.ready());
    TMyEntity* e = ed.shape(QRect(40, 40, 80, 60));
    // From the entity's menu.
    platform::MenuItem* circle = ed.form->miShape->item(2);
    QCOMPARE(circle->caption(), QStringLiteral("圓形"));
    circle->click();
    QCOMPARE(ed.form->SampleShape->shapeType(), 5);
    QCOMPARE(e->shapeType(), 5);

    // From the chooser, which stands below its button and closes after a choice.
    ed.form->sbChoiceShape->click();
    TfrmKTEpsY_01* chooser = ed.form->ShapeChooser;
    QVERIFY(chooser->isVisible());
    const QPoint below =
        ed.form->sbChoiceShape->widget()->mapToGlobal(QPoint(0, ed.form->sbChoiceShape->height()));
    QCOMPARE(chooser->widget()->pos(), below);
    platform::SpeedButton* diamond = chooser->ShapeButton(4);
    QCOMPARE(diamond->hint(), QStringLiteral("菱形"));
    QCOMPARE(chooser->ShapeButton(14)->hint(), QStringLiteral("直線--斜線"));
    QTest::mouseClick(diamond->widget(), Qt::LeftButton);
    QCOMPARE(e->shapeType(), 19);
    QCOMPARE(ed.form->ShapeType(), 19);
    QVERIFY(diamond->down());
    QVERIFY(!chooser->isVisible());

    // Writing a shape number presses its button; other numbers press the rectangle.
    ed.form->SetShapeType(79);
    QVERIFY(chooser->ShapeButton(15)->down());
    // 33 has no button, so the rectangle's is pressed in its place, but the number itself is kept
    // and not turned into 0.
    ed.form->SetShapeType(33);
    QVERIFY(chooser->ShapeButton(0)->down());
    QCOMPARE(ed.form->ShapeType(), 33);

    // Another form becoming active closes the chooser.
    ed.form->ShowShapeChooser();
    QVERIFY(chooser->isVisible());
    platform::Form other;
    other.show();
    other.bringToFront();
    QVERIFY(QTest::qWaitForWindowActive(other.widget()));
    // Closing follows from the change of active window, which arrives as an event, so the check is
    // repeated for a while.
    QTRY_VERIFY(!chooser->isVisible());
}

void tst_MarkEntities::everyShapeItemHasItsNumber_data() {
    // The tag is the place in the menu and in the chooser; number is the shape number stored in
    // the entity. Menu caption and button hint are separate columns because they differ for
    // triangles and lines.
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("kind"); // of the current entity: the shape items change texts too
    QTest::newRow("0") << 0 << "長方形" << 0 << "長方形" << int(osShape);
    QTest::newRow("1") << 1 << "正方形" << 1 << "正方形" << int(osShape);
    QTest::newRow("2") << 2 << "圓形" << 5 << "圓形" << int(osShape);
    QTest::newRow("3") << 3 << "橢圓形" << 4 << "橢圓形" << int(osShape);
    QTest::newRow("4") << 4 << "菱形" << 19 << "菱形" << int(osShape);
    QTest::newRow("5") << 5 << "六角形" << 21 << "六角形" << int(osShape);
    QTest::newRow("6") << 6 << "八角形" << 20 << "八角形" << int(osShape);
    QTest::newRow("7") << 7 << "長方體" << 50 << "長方體" << int(osShape);
    QTest::newRow("8") << 8 << "三角形--向上" << 10 << "三角形--上" << int(osShape);
    QTest::newRow("9") << 9 << "三角形--向下" << 12 << "三角形--下" << int(osShape);
    QTest::newRow("10") << 10 << "三角形--向左" << 11 << "三角形--左" << int(osShape);
    QTest::newRow("11") << 11 << "三角形--向右" << 9 << "三角形--右" << int(osShape);
    QTest::newRow("12") << 12 << "水平線" << 76 << "直線--水平線" << int(osShape);
    QTest::newRow("13") << 13 << "垂直線" << 77 << "直線--垂直線" << int(osShape);
    QTest::newRow("14") << 14 << "斜線" << 78 << "直線--斜線" << int(osShape);
    QTest::newRow("15") << 15 << "反斜線" << 79 << "直線--反斜線" << int(osShape);
    QTest::newRow("2 on a text label") << 2 << "圓形" << 5 << "圓形" << int(osLabel);
    QTest::newRow("4 on a text label") << 4 << "菱形" << 19 << "菱形" << int(osLabel);
    QTest::newRow("0 on a text label") << 0 << "長方形" << 0 << "長方形" << int(osLabel);
    QTest::newRow("3 on a data label") << 3 << "橢圓形" << 4 << "橢圓形" << int(osDbLabel);
    QTest::newRow("7 on a data label") << 7 << "長方體" << 50 << "長方體" << int(osDbLabel);
}

void tst_MarkEntities::everyShapeItemHasItsNumber() {
    QFETCH(int, tag);
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, hint);
    QFETCH(int, kind);
    Editor ed;
    QVERIFY(ed.ready());
    ed.page()->SetEntityKind(TObjStyle(kind));
    // Labels open a dialog from inside CreateEntity, so the answer is armed first. A plain shape
    // opens none, and an answer armed for it would be left waiting for some later dialog.
    if (kind == osLabel)
        answerText(QStringLiteral("NO. 1"));
    else if (kind == osDbLabel) // no field is offered: the data-source dialog is cancelled
        onNextDialog([](platform::Form* f) { f->setModalResult(platform::mrCancel); });
    TMyEntity* e = ed.page()->CreateEntity(40, 40, false, 80, 60);
    QCOMPARE(int(e->ObjStyle()), kind);
    QVERIFY(e->IsActive());
    // Starting from the target number would let a dead item pass: for number 0 the start is 5, for
    // the others it is 0.
    const int before = number == 0 ? 5 : 0; // the entity starts with another shape
    e->setShapeType(before);
    platform::MenuItem* item = ed.form->miShape->item(tag);
    QCOMPARE(item->caption(), name);
    QCOMPARE(item->tag(), tag);
    item->click();
    QCOMPARE(e->shapeType(), number);
    QCOMPARE(ed.form->SampleShape->shapeType(), number);
    platform::SpeedButton* button = ed.form->ShapeChooser->ShapeButton(tag);
    QCOMPARE(button->hint(), hint);
    QCOMPARE(button->tag(), tag);
    QCOMPARE(button->groupIndex(), 1);
    e->setShapeType(before);
    button->click();
    QCOMPARE(e->shapeType(), number);
    // A later change of the fill keeps the chosen shape, on texts as on shapes.
    const bool filled = e->filled();
    QTest::mouseClick(ed.form->chkFilled->widget(), Qt::LeftButton);
    QCOMPARE(e->filled(), !filled);
    QCOMPARE(e->shapeType(), number);
}

QTEST_MAIN(tst_MarkEntities)
#include "tst_markentities.moc"
