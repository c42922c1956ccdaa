/*
 * Drives the runtime designer by mouse, keyboard and method calls and checks the layout, the
 * stored style and the printed page that result. A Session joins a sample window to handlers that
 * load and store its style and count the requests. start() lets the posted load request arrive,
 * shows the window and switches design on, after which the inherited input helpers act on the
 * design surface. Positions within a band come from bounds(), positions on the surface from
 * designRect(). Each test makes its own windows, but the clipboard and the message responder are
 * shared by the whole process.
 */
#include "DesignerInput.h"
#include "SampleLayout.h"
#include "tests/platform/report/PageRecorder.h"

#include "platform/components/MessageDialog.h"
#include "platform/components/VirtualKeys.h"
#include "platform/designer/DesignPainter.h"
#include "platform/designer/StyleBaseline.h"
#include "platform/designer/StyleStorage.h"
#include "platform/report/ReportPrinter.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace platform;

namespace {

// A layout window whose owner code loads and stores its style the way a layout form does.
struct Session : DesignerInput {
    // The handlers keep the address of this Session, so it has to stay where it was made for as
    // long as the window lives.
    explicit Session(const QString& stylePath) : path(stylePath), w(new SampleLayout) {
        designer = w->designer;
        w->designer->OnLoadChanges = DesignerChangesEvent([this](RuntimeDesigner*, bool& handled) {
            ++loads;
            // On a first start there is no file yet. The request still counts as handled, so the
            // designer does not turn to its own storage.
            if (QFile::exists(path))
                LoadMyFormFromFile(w, path);
            handled = true;
        });
        w->designer->OnSaveChanges = DesignerSaveEvent([this](RuntimeDesigner*, bool& handled, bool& failed) {
            ++saves;
            // An empty path means that nothing is written and the save counts as a success. Tests
            // that do not care about files use this.
            failed = !path.isEmpty() && !SaveMyFormToFile(w, path);
            handled = true;
        });
    }
    // Deleting the window here, before the members go, means its handlers still find path and the
    // counters in place.
    ~Session() { delete w; }

    // Lets the posted load request through, then starts designing on a shown window.
    bool start() {
        // Without this, setActive() would find the load request still waiting and ask for the load
        // itself.
        QCoreApplication::processEvents();
        w->show();
        if (!QTest::qWaitForWindowExposed(w->widget()))
            return false;
        w->designer->setActive(true);
        return w->designer->active() && canvas();
    }

    QString path;
    SampleLayout* w;
    int loads = 0;
    int saves = 0;
};

// In the coordinates of the control's band, whereas designRect() gives a place on the surface.
QRect bounds(const ReportControl* c) {
    return QRect(c->left(), c->top(), c->width(), c->height());
}

// Counts the dark pixels, edges included: QRect's right() and bottom() name the last column and
// row inside it. The rectangle must lie within the image.
int darkPixels(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 140; // ink and hatching, not the grey grid and frames
    }
    return n;
}

// Generates the report afresh, so it shows the window's present state. The result is an empty
// record if generating fails, and otherwise page 1.
SheetRecord firstSheet(SampleLayout& w) {
    if (!w.report->generate())
        return {};
    return recordSheet(*w.report->printer(), 1);
}

} // namespace

class tst_DesignerSession : public QObject {
    Q_OBJECT
private slots:
    void sessionSavedAndReloadedIntoANewWindow();
    void selectionByClickShiftAndRubberBand();
    void bandsAreSelectedAndSizedByTheirBottomHandle();
    void arrowKeysMoveAndShiftArrowsResize();
    void keyDownReachesTheOwnerFirst_data();
    void keyDownReachesTheOwnerFirst();
    void loadIsAskedOnceThroughAPostedMessage();
    void saveIsAskedWhenDesignStopsWithChanges();
    void unhandledRequestsUseTheDesignersOwnFile();
    void aFailedSaveKeepsDesigning_data();
    void aFailedSaveKeepsDesigning();
    void hotKeyStartsAndStops();
    void closingTheWindowEndsDesign();
    void surfaceDrawsObjectsWithoutPrintEvents();
    void popupMenuIsTheOwnersMenu();
    void stackingAndGridThroughTheDesigner();
    void hintsNameTheObjectUnderTheMouse();
    void disallowedActionsDoNothing();
};

void tst_DesignerSession::sessionSavedAndReloadedIntoANewWindow() {
    QTemporaryDir dir;
    Session s(dir.filePath(QStringLiteral("TfrmSample.dat")));
    QVERIFY(s.start());
    RuntimeDesigner* d = s.w->designer;

    // Select and move: 45 and 21 pixels, snapped to the 8-pixel grid.
    s.click(s.w->lblTitle);
    QCOMPARE(d->selection(), QList<Component*>{s.w->lblTitle});
    s.drag(s.centre(s.w->lblTitle), s.centre(s.w->lblTitle) + QPoint(45, 21));
    // 16 + 45 = 61 goes to 64, the nearest multiple of 8, and 8 + 21 = 29 goes to 32.
    QCOMPARE(s.w->lblTitle->left(), 64);
    QCOMPARE(s.w->lblTitle->top(), 32);

    // Resize through the bottom right handle: the moved edges snap as well.
    const QPoint handle = selectionHandles(d->designRect(s.w->lblTitle))[4].center();
    s.drag(handle, handle + QPoint(30, 10));
    // The edges snap, not the size. The right edge 64 + 200 + 30 = 294 becomes 296, hence width
    // 232, and the bottom 32 + 24 + 10 = 66 becomes 64, hence height 32.
    QCOMPARE(bounds(s.w->lblTitle), QRect(64, 32, 232, 32));

    // Hide with Delete: not printed, still selectable.
    s.click(s.w->lblDate);
    s.key(Qt::Key_Delete);
    QVERIFY(!s.w->lblDate->enabled());
    // Selecting the note first takes the selection off the date, so the next click really tests
    // that a hidden label can be hit.
    s.click(s.w->lblNote);
    s.click(s.w->lblDate);
    QCOMPARE(d->selection(), QList<Component*>{s.w->lblDate});

    // Recaption in place.
    s.doubleClick(s.w->lblNote);
    auto* editor = s.canvas()->findChild<QLineEdit*>(QStringLiteral("CaptionEditor"));
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("NOTE"));
    // Typing replaces NOTE instead of adding to it, so the editor must open with its text
    // selected. Return then takes the new caption over.
    QTest::keyClicks(editor, QStringLiteral("Remarks"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(s.w->lblNote->caption(), QStringLiteral("Remarks"));
    QVERIFY(d->modified());

    // Ctrl+F12 ends design; the owner is asked to store the changes.
    s.key(Qt::Key_F12, Qt::ControlModifier);
    QVERIFY(!d->active());
    QCOMPARE(s.saves, 1);
    QVERIFY(QFile::exists(s.path));

    // A new window starts from the class's own design, and processing events delivers its load
    // request. It need not be shown or designed for that.
    Session again(s.path);
    QCoreApplication::processEvents();
    QCOMPARE(again.loads, 1);
    QCOMPARE(designState(again.w), designState(s.w));
    QCOMPARE(bounds(again.w->lblTitle), QRect(64, 32, 232, 32));
    QVERIFY(!again.w->lblDate->enabled());

    // Printed, the new window's page is the designed window's page: the title at its new place,
    // the date left out, the note with its new caption.
    const SheetRecord designed = firstSheet(*s.w);
    const SheetRecord reloaded = firstSheet(*again.w);
    QCOMPARE(reloaded.textList(), designed.textList());
    QVERIFY(!reloaded.find(QStringLiteral("DATE")));
    QVERIFY(reloaded.find(QStringLiteral("Remarks")));
    const TextHit* title = reloaded.find(QStringLiteral("TITLE"));
    QVERIFY(title);
    const QRectF printable = again.w->report->page().printablePixels();
    QVERIFY2(qAbs(title->pos.x() - (printable.left() + 64)) < 1.5,
             qPrintable(QString::number(title->pos.x())));
    // The text's vertical position depends on the font, so it only has to fall inside the label,
    // which spans 32 to 64 below the printable top.
    QVERIFY(title->pos.y() > printable.top() + 32 && title->pos.y() < printable.top() + 64);
    QCOMPARE(reloaded.find(QStringLiteral("TITLE"))->pos, designed.find(QStringLiteral("TITLE"))->pos);
}

void tst_DesignerSession::selectionByClickShiftAndRubberBand() {
    Session s({});
    QVERIFY(s.start());
    RuntimeDesigner* d = s.w->designer;
    s.click(s.w->lblTitle);
    s.click(s.w->lblDate, Qt::ShiftModifier);
    // The selection keeps the order of the clicks, and the comparison depends on it.
    QCOMPARE(d->selection(), (QList<Component*>{s.w->lblTitle, s.w->lblDate}));
    s.click(s.w->lblTitle, Qt::ShiftModifier);
    // Shift and click on an object already selected takes it out again.
    QCOMPARE(d->selection(), QList<Component*>{s.w->lblDate});

    // A rubber band from empty space over the title and the note, not the date.
    const QRect title = d->designRect(s.w->lblTitle);
    const QRect note = d->designRect(s.w->lblNote);
    // The title stands at 16,8 in its band, so this point is 8,4: still on the header, but on no
    // label. Starting on a label would move it instead.
    const QPoint from = title.topLeft() - QPoint(8, 4);
    // The rectangle ends 20 across and 5 down inside the note. Touching an object is enough to
    // select it; it need not be enclosed.
    s.drag(from, QPoint(note.left() + 20, note.top() + 5));
    QCOMPARE(d->selection(), (QList<Component*>{s.w->lblTitle, s.w->lblNote}));
    // Shift adds what a second band touches.
    QTest::mousePress(s.canvas(), Qt::LeftButton, Qt::ShiftModifier,
                      d->designRect(s.w->lblDate).topRight() + QPoint(10, -4));
    QTest::mouseMove(s.canvas(), d->designRect(s.w->lblDate).center());
    QTest::mouseRelease(s.canvas(), Qt::LeftButton, Qt::ShiftModifier, d->designRect(s.w->lblDate).center());
    // The date is added at the end, and the two objects selected before keep their places.
    QCOMPARE(d->selection(), (QList<Component*>{s.w->lblTitle, s.w->lblNote, s.w->lblDate}));
    // Dragging one of them moves them all.
    const QPoint before = bounds(s.w->lblNote).topLeft();
    // Pressing on an object that is already selected keeps the whole selection, so the drag
    // carries the others along. 16 and 8 are multiples of the grid, so no snapping blurs the
    // result, and the date goes from 400 to 416.
    s.drag(s.centre(s.w->lblTitle), s.centre(s.w->lblTitle) + QPoint(16, 8));
    QCOMPARE(bounds(s.w->lblNote).topLeft(), before + QPoint(16, 8));
    QCOMPARE(s.w->lblDate->left(), 416);
}

void tst_DesignerSession::bandsAreSelectedAndSizedByTheirBottomHandle() {
    Session s({});
    QVERIFY(s.start());
    RuntimeDesigner* d = s.w->designer;
    const QRect detail = d->designRect(s.w->detail);
    const int footerTop = d->designRect(s.w->footer).top();
    // Near the right end of the band, well clear of the text field, which ends at 116.
    QTest::mouseClick(s.canvas(), Qt::LeftButton, {}, QPoint(detail.right() - 20, detail.center().y()));
    QCOMPARE(d->selection(), QList<Component*>{s.w->detail});
    const QPoint handle = selectionHandles(detail)[kBandHandle].center();
    s.drag(handle, handle + QPoint(0, 21));
    QCOMPARE(s.w->detail->height(), 64); // 40 + 21, snapped
    // Bands are stacked, so the footer moves by what the detail band grew: 64 - 40 = 24, not the
    // 21 pixels dragged.
    QCOMPARE(d->designRect(s.w->footer).top(), footerTop + 24);
    // A click outside every band selects nothing.
    QTest::mouseClick(s.canvas(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(d->selection().isEmpty());
}

void tst_DesignerSession::arrowKeysMoveAndShiftArrowsResize() {
    Session s({});
    QVERIFY(s.start());
    s.click(s.w->lblTitle);
    for (int i = 0; i < 3; ++i)
        s.key(Qt::Key_Right);
    s.key(Qt::Key_Down);
    // Arrow keys move by one pixel and ignore the grid: 16 + 3 = 19 and 8 + 1 = 9.
    QCOMPARE(bounds(s.w->lblTitle), QRect(19, 9, 200, 24));
    s.key(Qt::Key_Right, Qt::ShiftModifier);
    s.key(Qt::Key_Right, Qt::ShiftModifier);
    s.key(Qt::Key_Up, Qt::ShiftModifier);
    // With Shift the position stays and the size changes: 200 + 2 = 202 wide and 24 - 1 = 23 high.
    QCOMPARE(bounds(s.w->lblTitle), QRect(19, 9, 202, 23));
    // A band only grows and shrinks.
    const QRect header = s.w->designer->designRect(s.w->header);
    // The lowest label ends at 68 of the header's 80 pixels, so this point hits the band itself.
    QTest::mouseClick(s.canvas(), Qt::LeftButton, {}, QPoint(header.right() - 10, header.bottom() - 4));
    QCOMPARE(s.w->designer->selection(), QList<Component*>{s.w->header});
    s.key(Qt::Key_Down);
    QCOMPARE(s.w->header->height(), 80);
    s.key(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(s.w->header->height(), 81);
}

void tst_DesignerSession::keyDownReachesTheOwnerFirst_data() {
    QTest::addColumn<bool>("ownerSwallows");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("clipboard"); // what the clipboard holds afterwards; "*" a description
    QTest::addColumn<int>("titleLeft");
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+C copies the selection") << false << int(Qt::Key_C) << ctrl << "*" << 16;
    QTest::newRow("owner swallows Ctrl+C") << true << int(Qt::Key_C) << ctrl << "before" << 16;
    // The owner's rule asks for Ctrl alone, so this combination gets past it, and the designer
    // copies the object's name instead of its description.
    QTest::newRow("Ctrl+Shift+C passes") << true << int(Qt::Key_C) << ctrlShift << "lblTitle" << 16;
    // The clipboard is filled with a style text that moves the title to 300. Pasting leaves the
    // clipboard as it is.
    QTest::newRow("Ctrl+V applies a description") << false << int(Qt::Key_V) << ctrl << "paste" << 300;
    QTest::newRow("owner swallows Ctrl+V") << true << int(Qt::Key_V) << ctrl << "paste" << 16;
}

void tst_DesignerSession::keyDownReachesTheOwnerFirst() {
    QFETCH(bool, ownerSwallows);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, clipboard);
    QFETCH(int, titleLeft);
    Session s({});
    QVERIFY(s.start());
    QList<int> seen;
    // The layout form's rule: Ctrl+C and Ctrl+V with exactly Ctrl become key 7.
    s.w->designer->OnKeyDown = DesignerKeyEvent([&](RuntimeDesigner*, int& k, ShiftState shift) {
        // Recorded before k may be changed, so the list shows the key as it came in. Because k is
        // a reference, setting it replaces the key the designer goes on with.
        seen << k;
        if (ownerSwallows && shift == int(ShiftFlag::Ctrl) && (k == 67 || k == 99 || k == 86 || k == 118))
            k = 7;
    });
    const QString paste = QStringLiteral("[Layout Style]\nFormat=1\n[lblTitle]\nLeft=300\n");
    QGuiApplication::clipboard()->setText(clipboard == QLatin1String("paste") ? paste
                                                                              : QStringLiteral("before"));
    s.click(s.w->lblTitle);
    s.key(Qt::Key(key), modifiers);

    // The modifier keys come first, as they are pressed.
    seen.removeAll(VK_CONTROL);
    seen.removeAll(VK_SHIFT);
    // Exactly one key remains, so the owner was asked once for the stroke, with a virtual key code
    // and not Qt's.
    QCOMPARE(seen, QList<int>{virtualKeyFromQt(key)});
    const QString now = QGuiApplication::clipboard()->text();
    if (clipboard == QLatin1String("*")) {
        // Left=16 is the label's original position and is written nevertheless, so a copied
        // description holds more than the changes.
        QVERIFY2(now.contains(QStringLiteral("\n[lblTitle]\nTag=0\nLeft=16\nTop=8\n")), qPrintable(now));
        SampleLayout other;
        // 99 is a value the description must overwrite. Coming back to 16 shows that the copied
        // text can be applied to another window.
        other.lblTitle->setLeft(99);
        QVERIFY(applyStyleText(&other, now.toUtf8()));
        QCOMPARE(other.lblTitle->left(), 16);
    } else {
        QCOMPARE(now, clipboard == QLatin1String("paste") ? paste : clipboard);
    }
    QCOMPARE(s.w->lblTitle->left(), titleLeft);
    // 16 is the starting position, so the designer may count as modified only in the row where the
    // paste moved the title.
    QCOMPARE(s.w->designer->modified(), titleLeft != 16);
}

void tst_DesignerSession::loadIsAskedOnceThroughAPostedMessage() {
    Session s({});
    QCOMPARE(s.loads, 0); // not while the window is being made
    QCoreApplication::processEvents();
    QCOMPARE(s.loads, 1);
    QCoreApplication::processEvents();
    QCOMPARE(s.loads, 1);

    // Started before the posted request arrives, the designer asks first, then shows the window
    // (a layout's load hides it).
    Session early({});
    early.w->designer->OnLoadChanges = DesignerChangesEvent([&](RuntimeDesigner*, bool& handled) {
        ++early.loads;
        // Hides the window as a layout's load does, so that the later visibility check shows
        // setActive() brings it back.
        early.w->hide();
        handled = true;
    });
    QStringList order;
    early.w->designer->OnActiveChanged = DesignerNotifyEvent([&](RuntimeDesigner* d) {
        // The text records both the state and the number of loads at the moment of the notice,
        // which proves the order of the two.
        order << QStringLiteral("active %1 after %2 loads").arg(d->active()).arg(early.loads);
    });
    early.w->designer->setActive(true);
    QCOMPARE(order, QStringList{"active 1 after 1 loads"});
    QVERIFY(early.w->isVisible());
    // The request posted earlier is still delivered here, but it must not cause a second load.
    QCoreApplication::processEvents();
    QCOMPARE(early.loads, 1);
}

void tst_DesignerSession::saveIsAskedWhenDesignStopsWithChanges() {
    StoredStyle stored(200);
    QVERIFY(stored.saved);
    const QString& path = stored.path;
    Session s(path);
    QVERIFY(s.start());
    QCOMPARE(s.w->lblNote->left(), 200);
    s.w->designer->setActive(false);
    // The loaded design differs from the class (200 instead of 16), yet loading alone does not
    // count as a change by the user.
    QCOMPARE(s.saves, 0); // nothing changed

    s.w->designer->setActive(true);
    s.click(s.w->lblTitle);
    s.key(Qt::Key_Right);
    s.w->designer->setActive(false);
    QCOMPARE(s.saves, 1);
    // A successful save clears the mark, so the same changes are not stored again.
    QVERIFY(!s.w->designer->modified());

    // The stored design is measured against the class, so the loaded change stays in it.
    SampleLayout fresh;
    QVERIFY(LoadMyFormFromFile(&fresh, path));
    QCOMPARE(fresh.lblNote->left(), 200);
    // The new move is stored beside the loaded one: 16 + 1 = 17 for the title, and 200 still for
    // the note.
    QCOMPARE(fresh.lblTitle->left(), 17);
}

void tst_DesignerSession::unhandledRequestsUseTheDesignersOwnFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.dat"));
    {
        SampleLayout w;
        // This window has no load or save handler, so both requests stay unhandled and go to this
        // file. It is set before events are processed because the load request is already waiting.
        w.designer->setStorageFile(path);
        QCoreApplication::processEvents();
        w.show();
        w.designer->setActive(true);
        QVERIFY(w.designer->surface());
        QTest::mouseClick(w.designer->surface(), Qt::LeftButton, {},
                          w.designer->designRect(w.lblFooter).center());
        QTest::keyClick(w.designer->surface(), Qt::Key_Delete);
        w.designer->setActive(false);
        QVERIFY(QFile::exists(path));
    }
    SampleLayout w;
    w.designer->setStorageFile(path);
    // Naming the file does not read it. The label is hidden once the posted request has been
    // delivered.
    QVERIFY(w.lblFooter->enabled());
    QCoreApplication::processEvents();
    QVERIFY(!w.lblFooter->enabled());

    // Without storesChanges the file is left alone.
    SampleLayout off;
    off.designer->setStorageFile(path);
    off.designer->setStoresChanges(false);
    QCoreApplication::processEvents();
    QVERIFY(off.lblFooter->enabled());
}

void tst_DesignerSession::aFailedSaveKeepsDesigning_data() {
    QTest::addColumn<bool>("ownFile"); // the designer's own storage, not the owner's handler
    QTest::addColumn<QString>("how");
    QTest::newRow("owner, hot key") << false << "hot key";
    QTest::newRow("owner, switched off") << false << "switched off";
    QTest::newRow("owner, window closed") << false << "close";
    QTest::newRow("own file, hot key") << true << "hot key";
    QTest::newRow("own file, window closed") << true << "close";
}

void tst_DesignerSession::aFailedSaveKeepsDesigning() {
    QFETCH(bool, ownFile);
    QFETCH(QString, how);
    // A file where the style's folder should be: even root cannot write the style there.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("styles"));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder + QStringLiteral("/TfrmSample.dat");

    QList<MessageDialogRequest> dialogs;
    // Answers the error message in place of a user, as a modal box would stop the test. The
    // requests are kept to check their number and text.
    setMessageDialogResponder([&dialogs](const MessageDialogRequest& r) {
        dialogs << r;
        return int(mrOk);
    });
    // The check macros return from the function when they fail, so the responder, which refers to
    // a local list, is removed by a guard.
    const auto restore = qScopeGuard([] { setMessageDialogResponder({}); });
    Session s(ownFile ? QString() : path);
    RuntimeDesigner* d = s.w->designer;
    if (ownFile) {
        // With the handler gone, the save request stays unhandled and the designer writes to its
        // own file. Loading is still answered by the Session and finds nothing to read.
        d->OnSaveChanges = {};
        d->setStorageFile(path);
    }
    int switches = 0;
    // Set before start(), so switching design on counts as the first change.
    d->OnActiveChanged = DesignerNotifyEvent([&switches](RuntimeDesigner*) { ++switches; });
    QVERIFY(s.start());
    s.click(s.w->lblTitle);
    s.key(Qt::Key_Right);
    // Kept as a function because the same way of stopping is used twice, first with the folder
    // blocked and then with it in place.
    const auto stop = [&] {
        if (how == QLatin1String("hot key"))
            s.key(Qt::Key_F12, Qt::ControlModifier);
        else if (how == QLatin1String("switched off"))
            d->setActive(false);
        else
            s.w->widget()->close();
    };

    stop();
    QVERIFY(d->active());
    QVERIFY(d->modified());
    // Still 1 from the start: a refused stop is not announced, not even as off and on again.
    QCOMPARE(switches, 1);
    QVERIFY(s.w->isVisible());
    QVERIFY(s.canvas() && s.canvas()->isVisible());
    QCOMPARE(s.w->lblTitle->left(), 17);
    QVERIFY(!QFile::exists(path));
    if (ownFile) {
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first().type, mtError);
        QVERIFY2(dialogs.first().text.startsWith(QStringLiteral("The layout style could not be saved to ") +
                                                 path + QStringLiteral(": ")),
                 qPrintable(dialogs.first().text));
    } else {
        // When the owner reports the failure, the designer shows no message of its own. It does so
        // only for its own file, in the branch above.
        QCOMPARE(s.saves, 1);
        QVERIFY(dialogs.isEmpty());
    }

    // Still designing: the keys work on the surface, and once the folder is there the next
    // attempt stores the design and ends it.
    s.key(Qt::Key_Right);
    QCOMPARE(s.w->lblTitle->left(), 18);
    // The blocking file has to go before a folder of the same name can be made.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    stop();
    QVERIFY(!d->active());
    QVERIFY(!d->modified());
    QCOMPARE(switches, 2);
    // Closing hides the window once the save succeeds. The other two ways end design and leave the
    // window open.
    QCOMPARE(s.w->isVisible(), how != QLatin1String("close"));
    SampleLayout fresh;
    QVERIFY(LoadMyFormFromFile(&fresh, path));
    // 16 + 2 = 18: the key pressed before the failed save and the one after it are both stored.
    QCOMPARE(fresh.lblTitle->left(), 18);
}

void tst_DesignerSession::hotKeyStartsAndStops() {
    Session s({});
    QCoreApplication::processEvents();
    s.w->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.w->widget()));
    RuntimeDesigner* d = s.w->designer;
    int changes = 0;
    d->OnActiveChanged = DesignerNotifyEvent([&](RuntimeDesigner*) { ++changes; });

    // F12 without Ctrl must do nothing. While design is off the keys go to the window, and
    // afterwards to the surface.
    QTest::keyClick(s.w->widget(), Qt::Key_F12);
    QVERIFY(!d->active());
    QTest::keyClick(s.w->widget(), Qt::Key_F12, Qt::ControlModifier);
    QVERIFY(d->active());
    // The number for Ctrl+F12, the combination that has just started design.
    QCOMPARE(d->startHotKey(), 16507);
    // The modifiers must match exactly, so an added Shift does not stop design.
    QTest::keyClick(s.canvas(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(d->active());
    QTest::keyClick(s.canvas(), Qt::Key_F12, Qt::ControlModifier);
    QVERIFY(!d->active());
    QCOMPARE(changes, 2);
    // Design is already off, so this call changes nothing and sends no notice.
    d->setActive(false);
    QCOMPARE(changes, 2);

    d->setStartHotKey(scCtrl | scShift | 'D');
    // Setting a new hot key replaces the old one, which no longer works.
    QTest::keyClick(s.w->widget(), Qt::Key_F12, Qt::ControlModifier);
    QVERIFY(!d->active());
    QTest::keyClick(s.w->widget(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(d->active());
    QCOMPARE(changes, 3);
}

void tst_DesignerSession::closingTheWindowEndsDesign() {
    Session s({});
    QVERIFY(s.start());
    bool activeWhenSaving = false;
    s.w->designer->OnSaveChanges = DesignerSaveEvent([&](RuntimeDesigner* d, bool& handled, bool&) {
        ++s.saves;
        activeWhenSaving = d->active();
        handled = true;
    });
    s.click(s.w->lblTitle);
    s.key(Qt::Key_Down);
    s.w->widget()->close();
    QVERIFY(!s.w->designer->active());
    QCOMPARE(s.saves, 1);
    // The owner is asked while design is still on. This order lets a failed save keep the designer
    // running.
    QVERIFY(activeWhenSaving);
    QVERIFY(!s.w->isVisible());
}

void tst_DesignerSession::surfaceDrawsObjectsWithoutPrintEvents() {
    Session s({});
    int printEvents = 0;
    // Counts the calls and changes the text, so a drawing that used the print event would show up
    // in the counter.
    s.w->lblTitle->OnPrint = TextPrintEvent([&](ReportControl*, QString& t) {
        ++printEvents;
        t = QStringLiteral("PRINTED");
    });
    QVERIFY(s.start());
    RuntimeDesigner* d = s.w->designer;
    const QRect title = d->designRect(s.w->lblTitle);
    const QRect date = d->designRect(s.w->lblDate);
    const QRectF printable = s.w->report->page().printablePixels();
    QCOMPARE(title, QRect(int(printable.left()) + 16, int(printable.top()) + 8, 200, 24));
    // The detail band comes under the page header, the footer band under the detail band.
    QCOMPARE(d->designRect(s.w->detail).top(), int(printable.top()) + 80);
    // 80 for the header plus the field's own 8 in the detail band. The footer then starts at 80 +
    // 40 = 120.
    QCOMPARE(d->designRect(s.w->txtTA001).top(), int(printable.top()) + 88);
    QCOMPARE(d->designRect(s.w->footer).top(), int(printable.top()) + 120);

    QImage shot = s.canvas()->grab().toImage();
    // The rectangle is drawn in by 2 pixels so that the frame is not counted as text.
    QVERIFY(darkPixels(shot, title.adjusted(2, 2, -2, -2)) > 20); // "TITLE"
    // A strip between the title and the date must have no dark pixels. This shows that grid dots
    // do not count as ink.
    QCOMPARE(darkPixels(shot, QRect(title.right() + 20, title.top() + 2, 60, 18)), 0);
    const int dateInk = darkPixels(shot, date.adjusted(2, 2, -2, -2));
    QVERIFY(dateInk > 10);
    QCOMPARE(printEvents, 0);

    // Selected: eight black handles. Hidden: hatched over the text that is still drawn.
    s.click(s.w->lblDate);
    s.key(Qt::Key_Delete);
    shot = s.canvas()->grab().toImage();
    // The number of dark pixels must equal the handle's area, so the handles are filled and not
    // just outlined.
    for (const QRect& h : selectionHandles(date))
        QCOMPARE(darkPixels(shot, h), h.width() * h.height());
    // The threshold asks for clearly more ink than the text alone gave, which the hatching must
    // supply.
    QVERIFY2(darkPixels(shot, date.adjusted(2, 2, -2, -2)) > dateInk + 40, "the hidden object is hatched");
    QCOMPARE(printEvents, 0);

    // The label's own print event is back in place for printing.
    const SheetRecord sheet = firstSheet(*s.w);
    // Generating the report does run the event, and its PRINTED replaces the title. The date is
    // missing because it was hidden above.
    QVERIFY(printEvents > 0);
    QVERIFY(sheet.find(QStringLiteral("PRINTED")));
    QVERIFY(!sheet.find(QStringLiteral("DATE")));
}

void tst_DesignerSession::popupMenuIsTheOwnersMenu() {
    Session s({});
    QVERIFY(s.start());
    RuntimeDesigner* d = s.w->designer;
    int shown = 0;
    auto* item = s.w->menu->item(0);
    item->OnClick = NotifyEvent([&](Component*) {
        ++shown;
        d->showInspector();
    });
    const QPoint at = s.centre(s.w->lblNote);
    QTest::mousePress(s.canvas(), Qt::RightButton, {}, at);
    QTest::mouseRelease(s.canvas(), Qt::RightButton, {}, at);
    // A right click made by QTest brings no context menu event with it, so the event is built and
    // sent by hand at the same point.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, s.canvas()->mapToGlobal(at));
    QApplication::sendEvent(s.canvas(), &menuEvent);
    // The right button also selects, so the menu's commands act on the object under the mouse.
    QCOMPARE(d->selection(), QList<Component*>{s.w->lblNote});
    QTRY_VERIFY(s.w->menu->isPoppedUp());
    // The menu names the designer as the component it was opened for.
    QCOMPARE(s.w->menu->popupComponent(), d);
    QMenu* menu = s.w->menu->menu();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item->action()).center());
    QCOMPARE(shown, 1);
    QVERIFY(d->inspector() && d->inspector()->isVisible());
}

void tst_DesignerSession::stackingAndGridThroughTheDesigner() {
    Session s({});
    QVERIFY(s.start());
    RuntimeDesigner* d = s.w->designer;
    // The two objects lie on different bands. Stacking is a matter within a band, so the header's
    // order lists its own labels only.
    d->select({s.w->lblTitle, s.w->txtTA001});
    d->bringToFront();
    // The order runs from back to front: the title goes to the end when brought forward and to the
    // start when sent back.
    QCOMPARE(controlOrder(s.w->header), (QStringList{"lblDate", "lblNote", "lblTitle"}));
    QVERIFY(d->modified());
    d->sendToBack();
    QCOMPARE(controlOrder(s.w->header), (QStringList{"lblTitle", "lblDate", "lblNote"}));
    d->setGridSize(5);
    d->alignToGrid();
    // With a grid of 5, 16 goes to 15 and 8 to 10. The height stays 24, though that is no multiple
    // of 5, so aligning moves an object without resizing it.
    QCOMPARE(bounds(s.w->lblTitle), QRect(15, 10, 200, 24));
    QCOMPARE(bounds(s.w->txtTA001), QRect(15, 10, 100, 20));
    QCOMPARE(bounds(s.w->lblNote), QRect(16, 48, 120, 20)); // not selected
}

void tst_DesignerSession::hintsNameTheObjectUnderTheMouse() {
    Session s({});
    QVERIFY(s.start());
    const QPoint at = s.centre(s.w->lblTitle);
    // Sending the event directly saves the test from hovering and waiting for the tip.
    QHelpEvent help(QEvent::ToolTip, at, s.canvas()->mapToGlobal(at));
    QApplication::sendEvent(s.canvas(), &help);
    // The hint gives the name and class, then left, top, width and height within the band.
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("lblTitle: TReportLabel\n16, 8  200 x 24"));
    s.w->designer->setShowHints(false);
    QApplication::sendEvent(s.canvas(), &help);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void tst_DesignerSession::disallowedActionsDoNothing() {
    Session s({});
    QVERIFY(s.start());
    RuntimeDesigner* d = s.w->designer;
    // With selecting as the only permitted action, the drag, arrow key, Delete and double click
    // that follow must leave the label and the modified mark alone.
    d->setAllowedActions(daSelect);
    s.click(s.w->lblTitle);
    QCOMPARE(d->selection(), QList<Component*>{s.w->lblTitle});
    s.drag(s.centre(s.w->lblTitle), s.centre(s.w->lblTitle) + QPoint(40, 40));
    s.key(Qt::Key_Right);
    s.key(Qt::Key_Delete);
    s.doubleClick(s.w->lblTitle);
    QVERIFY(!s.canvas()->findChild<QLineEdit*>(QStringLiteral("CaptionEditor")));
    QCOMPARE(bounds(s.w->lblTitle), QRect(16, 8, 200, 24));
    QVERIFY(s.w->lblTitle->enabled());
    QVERIFY(!d->modified());
    d->setAllowedActions(0);
    s.click(s.w->lblNote);
    // Without permission to select, the click is ignored and the earlier selection stays as it was
    // instead of being cleared.
    QCOMPARE(d->selection(), QList<Component*>{s.w->lblTitle});
}

QTEST_MAIN(tst_DesignerSession)
#include "tst_designersession.moc"
