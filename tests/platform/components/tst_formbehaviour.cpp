/*
 * Drives platform forms and their controls through real Qt windows with simulated clicks and keys,
 * and checks the order in which handlers run and components are freed. Most tests collect handler
 * calls in a string log or a counter and compare the whole result at the end. Because showModal
 * blocks its caller, the modal tests queue their input with a timer before they enter it, so the
 * input runs inside the modal loop. Focus changes, posted messages and delayed frees arrive
 * through the event loop, so they are awaited with the QTRY macros instead of being checked at
 * once. QPointer guards tell whether a form still exists without touching freed memory.
 */
#include "platform/components/Button.h"
#include "platform/components/CommonDialogs.h"
#include "platform/components/Edit.h"
#include "platform/components/Form.h"
#include "platform/components/Label.h"
#include "platform/components/Memo.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/VirtualKeys.h"

#include <QtTest>

using namespace platform;

namespace {
// A form shown and active, so focus and keys reach its controls.
struct ShownForm {
    Form form;
    // Activation is only requested here and is completed by the event loop, so a test waits on
    // ready() before it relies on focus or keys.
    ShownForm() {
        form.setBounds(0, 0, 400, 300);
        form.show();
        QApplication::setActiveWindow(form.widget());
    }
    bool ready() { return QTest::qWaitForWindowActive(form.widget()); }
    // The form is both owner and parent: as owner it frees the edit, as parent it is where the
    // edit is drawn. Callers therefore never delete the result.
    Edit* edit(const QString& name, int top) {
        auto* e = new Edit(&form);
        e->setName(name);
        e->setParentControl(&form);
        e->setBounds(10, top, 120, 22);
        return e;
    }
};
// A form with two edits that logs their enters and exits; shown only when asked.
struct LoggedForm {
    Form form;
    Edit* e1;
    Edit* e2;
    QStringList log;
    // Leaves the form hidden, so a test can still choose the active control. e1 is created before
    // e2, and the tests count on e1 being first in tab order.
    explicit LoggedForm(const QString& name) {
        form.setName(name);
        form.setBounds(0, 0, 300, 200);
        e1 = edit(QStringLiteral("e1"), 10);
        e2 = edit(QStringLiteral("e2"), 40);
    }
    // Waits for exposure before asking for activation, and returns false if either wait runs out.
    // The enter of the first focused edit may already be in the log when this returns.
    bool showActive() {
        form.show();
        if (!QTest::qWaitForWindowExposed(form.widget()))
            return false;
        form.widget()->activateWindow();
        return QTest::qWaitForWindowActive(form.widget());
    }
    Edit* edit(const QString& name, int top) {
        auto* e = new Edit(&form);
        e->setName(name);
        e->setParentControl(&form);
        e->setBounds(10, top, 120, 22);
        // The handlers capture this struct by address, so it has to stay where it was built. The
        // sender's name is read when the event fires.
        e->OnEnter = NotifyEvent([this](Component* s) { log << "enter " + s->name(); });
        e->OnExit = NotifyEvent([this](Component* s) { log << "exit " + s->name(); });
        return e;
    }
};
} // namespace

// QtTest runs the private slots in the order declared here. A slot ending in _data fills the table
// for the slot of the same name without that ending, which then runs once per row.
class tst_FormBehaviour : public QObject {
    Q_OBJECT
private slots:
    void ownerFreesOwnedInOrder();
    void handlersKeptReplacedAndCompared();
    void enterAndExitOnFocusChanges();
    void theFirstFocusOfAShownWindowIsAnEnter_data();
    void theFirstFocusOfAShownWindowIsAnEnter();
    void comingBackToAWindowEntersOnlyAMovedFocus_data();
    void comingBackToAWindowEntersOnlyAMovedFocus();
    void keyPreviewRunsFormFirst_data();
    void keyPreviewRunsFormFirst();
    void modalEndsByButtonResult();
    void modalClickHandlerCanKeepFormOpen();
    void modalEndsByCloseWithCancel();
    void returnAndEscapeReachDialogButtons_data();
    void returnAndEscapeReachDialogButtons();
    void postedMessageArrivesThroughEventLoop();
    void releaseFreesLaterAndFiresDestroyOnce();
    void othersAnswerAfterAModalWindowCloses_data();
    void othersAnswerAfterAModalWindowCloses();
    void aFormIsFreedOnlyAfterItsNestedLoopReturns_data();
    void aFormIsFreedOnlyAfterItsNestedLoopReturns();
};

// Builds a small ownership tree and records the names of its components as they go, first for one
// branch and then for the rest.
void tst_FormBehaviour::ownerFreesOwnedInOrder() {
    QStringList destroyed;
    auto* form = new Form;
    auto* a = new Label(form);
    a->setName(QStringLiteral("lblA"));
    auto* b = new Edit(form);
    b->setName(QStringLiteral("edtB"));
    auto* panelChild = new Label(b); // owned by b, drawn nowhere
    panelChild->setName(QStringLiteral("lblInner"));
    auto* c = new Button(form);
    c->setName(QStringLiteral("btnC"));
    // Parent differs from owner: c is drawn on the form but b owns nothing of it.
    c->setParentControl(form);
    QCOMPARE(form->components(), (QList<Component*>{a, b, c}));
    // The walk goes depth first: lblInner comes right after its owner edtB and before btnC, while
    // components() above lists direct children only.
    QCOMPARE(allComponents(form), (QList<Component*>{a, b, panelChild, c}));
    // Lookup by name ignores case: "EDTB" finds edtB.
    QCOMPARE(form->findComponent(QStringLiteral("EDTB")), b);
    // Names are unique within one owner. The refused call leaves the old name in place, as btnC
    // still appears under it in the final list.
    QVERIFY_THROWS_EXCEPTION(PropertyError, c->setName(QStringLiteral("lblA")));

    // The name is copied now because QObject emits destroyed from its own destructor, when the
    // component part that holds the name is already gone.
    for (Component* x : allComponents(form))
        connect(x, &QObject::destroyed, this, [&destroyed, n = x->name()] { destroyed.append(n); });
    delete b; // frees what it owns, leaves the owner's list
    QCOMPARE(form->components(), (QList<Component*>{a, c}));
    QCOMPARE(destroyed, (QStringList{"lblInner", "edtB"}));
    delete form;
    // What the form still owns goes in reverse order of creation: btnC before lblA.
    QCOMPARE(destroyed, (QStringList{"lblInner", "edtB", "btnC", "lblA"}));
}

// Checks that an event handler can be read as a property, wrapped by another one, put back and
// cleared, with equality telling which one is in place.
void tst_FormBehaviour::handlersKeptReplacedAndCompared() {
    Form form;
    auto* edit = new Edit(&form);
    int own = 0, check = 0;
    edit->OnChange = NotifyEvent([&own](Component*) { ++own; }, edit, QStringLiteral("edtChange"));

    // The form keeps the control's own handler by name and puts its check in front of it.
    const QVariant kept = edit->propertyValue(QStringLiteral("OnChange"));
    // This copy is what the wrapper below calls. Calling edit->OnChange from there instead would
    // reach the wrapper itself and never end.
    const NotifyEvent ownHandler = kept.value<NotifyEvent>();
    QVERIFY(ownHandler == edit->OnChange);
    edit->setPropertyValue(QStringLiteral("OnChange"),
                           QVariant::fromValue(NotifyEvent(
                               [&check, ownHandler](Component* s) {
                                   ++check;
                                   // Skipping the kept handler on the second change shows that the
                                   // wrapper decides whether the control's own handler runs at
                                   // all.
                                   if (check != 2)
                                       ownHandler(s); // the check passes except the second time
                               },
                               &form, QStringLiteral("CheckChange"))));
    QVERIFY(!(edit->OnChange == ownHandler));
    QCOMPARE(edit->OnChange.method(), QStringLiteral("CheckChange"));

    // Four assignments make three changes, since the repeated "12" is none. The check counts 3;
    // the own handler misses the second change, to "12", and counts 2.
    edit->setText(QStringLiteral("1"));
    edit->setText(QStringLiteral("12"));
    edit->setText(QStringLiteral("12")); // no change, no event
    edit->setText(QStringLiteral("123"));
    QCOMPARE(check, 3);
    QCOMPARE(own, 2);

    // Putting the kept handler back restores it; an empty value clears it.
    edit->setPropertyValue(QStringLiteral("OnChange"), kept);
    QVERIFY(edit->OnChange == ownHandler);
    edit->setPropertyValue(QStringLiteral("OnChange"), QVariant());
    QVERIFY(!edit->OnChange);
}

// Moves the focus in three ways, by call, by Tab and by click, and expects the same pairs of
// events from each.
void tst_FormBehaviour::enterAndExitOnFocusChanges() {
    ShownForm f;
    QVERIFY(f.ready());
    Edit* e1 = f.edit(QStringLiteral("e1"), 10);
    Edit* e2 = f.edit(QStringLiteral("e2"), 40);
    QStringList log;
    for (Edit* e : {e1, e2}) {
        e->OnEnter = NotifyEvent([&log](Component* s) { log << "enter " + s->name(); });
        e->OnExit = NotifyEvent([&log](Component* s) { log << "exit " + s->name(); });
    }
    e1->setFocus();
    // Each move is awaited before the next one starts, so that the log has one definite order.
    QTRY_VERIFY(e1->focused());
    QTest::keyClick(e1->widget(), Qt::Key_Tab);
    QTRY_VERIFY(e2->focused());
    QTest::mouseClick(e1->widget(), Qt::LeftButton);
    QTRY_VERIFY(e1->focused());
    // The exit of the control being left comes before the enter of the next one. A handler that
    // validates on exit can rely on that.
    QCOMPARE(log, (QStringList{"enter e1", "exit e1", "enter e2", "exit e2", "enter e1"}));
    QCOMPARE(f.form.activeControl(), e1);
}

void tst_FormBehaviour::theFirstFocusOfAShownWindowIsAnEnter_data() {
    QTest::addColumn<QString>("chosen"); // the form's active control before it is shown
    QTest::addColumn<QString>("first");
    // An empty name leaves the active control unset, so the form picks the first edit itself.
    QTest::newRow("first in tab order") << ""
                                        << "e1";
    QTest::newRow("active control set before showing") << "e2"
                                                       << "e2";
}

// Shows the form and expects exactly one enter for the edit that gets the first focus, then moves
// away and back to see that exits follow.
void tst_FormBehaviour::theFirstFocusOfAShownWindowIsAnEnter() {
    QFETCH(QString, chosen);
    QFETCH(QString, first);
    LoggedForm f(QStringLiteral("frmFirst"));
    if (!chosen.isEmpty())
        f.form.setActiveControl(qobject_cast<Control*>(f.form.findComponent(chosen)));
    QVERIFY(f.showActive());
    auto* entered = qobject_cast<Edit*>(f.form.findComponent(first));
    Edit* other = entered == f.e1 ? f.e2 : f.e1;
    QTRY_VERIFY(entered->focused());
    // Comparing the whole log also rules out a second enter, or a passing enter and exit of the
    // other edit. With e2 chosen it holds just "enter e2".
    QCOMPARE(f.log, QStringList{"enter " + first});
    QCOMPARE(f.form.activeControl(), entered);

    // Leaving it by a click runs its exit, so a check put there runs.
    QTest::mouseClick(other->widget(), Qt::LeftButton);
    QTRY_VERIFY(other->focused());
    QCOMPARE(f.log, (QStringList{"enter " + first, "exit " + first, "enter " + other->name()}));
    // With two edits Tab leads from either one to the other, wrapping round from e2 to e1, so this
    // step works for both rows.
    QTest::keyClick(other->widget(), Qt::Key_Tab);
    QTRY_VERIFY(entered->focused());
    // The first three entries were compared above; mid(3) leaves the two that Tab added.
    QCOMPARE(f.log.mid(3), (QStringList{"exit " + other->name(), "enter " + first}));
}

void tst_FormBehaviour::comingBackToAWindowEntersOnlyAMovedFocus_data() {
    QTest::addColumn<bool>("moved"); // the focus set to e2 while the other window was active
    QTest::addColumn<QStringList>("onReturn");
    QTest::newRow("same control") << false << QStringList();
    QTest::newRow("focus moved meanwhile") << true << QStringList{"exit e1", "enter e2"};
}

// Activates a second window and returns to the first. Losing or regaining the window is not by
// itself an exit or an enter; only a different focused control on return is.
void tst_FormBehaviour::comingBackToAWindowEntersOnlyAMovedFocus() {
    QFETCH(bool, moved);
    QFETCH(QStringList, onReturn);
    LoggedForm f(QStringLiteral("frmFirst"));
    QVERIFY(f.showActive());
    QTRY_VERIFY(f.e1->focused());
    LoggedForm away(QStringLiteral("frmAway"));
    // Placed beside the first window, which ends at x 300, so the two do not overlap.
    away.form.setBounds(320, 0, 300, 200);
    QVERIFY(away.showActive());
    QTRY_VERIFY(away.e1->focused());
    // Still one entry: e1 got no exit although its window is no longer the active one.
    QCOMPARE(f.log, QStringList{"enter e1"});
    QCOMPARE(away.log, QStringList{"enter e1"});
    if (moved)
        f.e2->setFocus();

    f.form.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.widget()));
    QTRY_VERIFY((moved ? f.e2 : f.e1)->focused());
    // mid(1) drops the first "enter e1". With the focus moved to e2 meanwhile, the exit of e1 and
    // the enter of e2 are logged only by now, in that order.
    QCOMPARE(f.log.mid(1), onReturn);
    // Leaving the second window for the first logs no exit there either.
    QCOMPARE(away.log, QStringList{"enter e1"});
    QCOMPARE(f.form.activeControl(), moved ? f.e2 : f.e1);
}

void tst_FormBehaviour::keyPreviewRunsFormFirst_data() {
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("formSwallows");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("no preview: control only") << false << false << QStringList{"edit 65"} << "a";
    QTest::newRow("preview: form before control")
        << true << false << QStringList{"form 65", "edit 65"} << "a";
    QTest::newRow("preview, form zeroes the key: swallowed") << true << true << QStringList{"form 65"} << "";
}

// Sends one letter key to a focused edit and logs who sees it, the form's handler or the edit's.
// The key code logged for A is 65.
void tst_FormBehaviour::keyPreviewRunsFormFirst() {
    QFETCH(bool, preview);
    QFETCH(bool, formSwallows);
    QFETCH(QStringList, expectedLog);
    QFETCH(QString, expectedText);
    ShownForm f;
    QVERIFY(f.ready());
    Edit* e = f.edit(QStringLiteral("edt"), 10);
    f.form.setKeyPreview(preview);
    QStringList log;
    // The key is passed by reference, so setting it to 0 here stops it: the edit's handler is not
    // called and no character is typed.
    f.form.OnKeyDown = KeyEvent([&](Component*, int& key, ShiftState) {
        log << QStringLiteral("form %1").arg(key);
        if (formSwallows)
            key = 0;
    });
    e->OnKeyDown =
        KeyEvent([&](Component*, int& key, ShiftState) { log << QStringLiteral("edit %1").arg(key); });
    e->setFocus();
    QTRY_VERIFY(e->focused());
    QTest::keyClick(e->widget(), Qt::Key_A);
    QCOMPARE(log, expectedLog);
    QCOMPARE(e->text(), expectedText);
}

// A button with a modal result ends the loop, and showModal returns that result. Its click handler
// still runs, once.
void tst_FormBehaviour::modalEndsByButtonResult() {
    Form form;
    auto* ok = new Button(&form);
    ok->setParentControl(&form);
    ok->setModalResult(mrOk);
    int clicks = 0;
    ok->OnClick = NotifyEvent([&clicks](Component*) { ++clicks; });
    // Queued before showModal, which does not return until the form is done. The timer fires
    // inside the modal loop, when the button can be clicked.
    QTimer::singleShot(0, this, [ok] { QTest::mouseClick(ok->widget(), Qt::LeftButton); });
    QCOMPARE(form.showModal(), int(mrOk));
    QCOMPARE(clicks, 1);
    QVERIFY(!form.isVisible());
}

void tst_FormBehaviour::modalClickHandlerCanKeepFormOpen() {
    Form form;
    auto* ok = new Button(&form);
    ok->setParentControl(&form);
    ok->setModalResult(mrOk);
    auto* edit = new Edit(&form);
    edit->setParentControl(&form);
    // The handler refuses while the field is empty, as a validating OK button does.
    ok->OnClick = NotifyEvent([&form, edit](Component*) {
        // The button's result has to be set before this handler runs. Set afterwards, it would
        // overwrite mrNone and close the form on the first press.
        if (edit->text().isEmpty())
            form.setModalResult(mrNone);
    });
    int attempts = 0;
    // The function queues itself again by reference, so it must outlive the modal loop. The first
    // press finds the field empty and the form stays open; the second fills in "x" first, and its
    // click ends the loop with mrOk.
    std::function<void()> press = [&] {
        ++attempts;
        QVERIFY(form.isVisible());
        if (attempts == 2)
            edit->setText(QStringLiteral("x"));
        QTest::mouseClick(ok->widget(), Qt::LeftButton);
        if (attempts < 2)
            QTimer::singleShot(0, this, press);
    };
    QTimer::singleShot(0, this, press);
    QCOMPARE(form.showModal(), int(mrOk));
    QCOMPARE(attempts, 2);
}

// Closing the window counts as cancelling: showModal returns mrCancel without any button, and
// OnHide fires once.
void tst_FormBehaviour::modalEndsByCloseWithCancel() {
    Form form;
    int hides = 0;
    form.OnHide = NotifyEvent([&hides](Component*) { ++hides; });
    QTimer::singleShot(0, this, [&form] { form.widget()->close(); }); // the window's close button
    QCOMPARE(form.showModal(), int(mrCancel));
    QCOMPARE(hides, 1);
}

void tst_FormBehaviour::returnAndEscapeReachDialogButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromMemo");
    QTest::addColumn<int>("expected");
    QTest::newRow("Return in an edit: default button") << int(Qt::Key_Return) << false << int(mrOk);
    QTest::newRow("Escape in an edit: cancel button") << int(Qt::Key_Escape) << false << int(mrCancel);
    QTest::newRow("Return in a memo without WantReturns") << int(Qt::Key_Return) << true << int(mrOk);
}

// Neither button has the focus. Return has to find the default button and Escape the cancel button
// from the control that holds it.
void tst_FormBehaviour::returnAndEscapeReachDialogButtons() {
    QFETCH(int, key);
    QFETCH(bool, fromMemo);
    QFETCH(int, expected);
    Form form;
    auto* ok = new Button(&form);
    ok->setParentControl(&form);
    ok->setModalResult(mrOk);
    ok->setDefault(true);
    auto* cancel = new Button(&form);
    cancel->setParentControl(&form);
    cancel->setBounds(100, 0, 75, 25);
    cancel->setModalResult(mrCancel);
    cancel->setCancel(true);
    Control* target = nullptr;
    if (fromMemo) {
        auto* m = new Memo(&form);
        // A memo that wants returns would keep the key as a line break. Without that it passes
        // Return on to the default button.
        m->setWantReturns(false);
        target = m;
    } else {
        target = new Edit(&form);
    }
    target->setParentControl(&form);
    target->setBounds(0, 40, 150, 60);
    // The form is first shown by showModal, so activating it, setting the focus and sending the
    // key all have to happen inside the loop.
    QTimer::singleShot(0, this, [&form, target, key] {
        QApplication::setActiveWindow(form.widget());
        target->setFocus();
        QTest::keyClick(target->widget(), Qt::Key(key));
    });
    QCOMPARE(form.showModal(), expected);
    // The key must not do both: the memo has no line after Return closed the form.
    if (fromMemo)
        QCOMPARE(static_cast<Memo*>(target)->lineCount(), 0);
}

// A posted message is queued and comes back from the event loop with both its parameters, and a
// posted WM_CLOSE acts like closing the form.
void tst_FormBehaviour::postedMessageArrivesThroughEventLoop() {
    Form form;
    QList<qintptr> got;
    form.setMessageHandler(WM_USER + 10, [&got](WindowMessage& m) { got << m.wParam << m.lParam; });
    form.postMessage(WM_USER + 10, 5, 7);
    QVERIFY(got.isEmpty()); // not before the loop runs
    QTRY_COMPARE(got, (QList<qintptr>{5, 7}));

    // A posted close hides a shown form.
    form.show();
    QVERIFY(form.isVisible());
    form.postMessage(WM_CLOSE);
    QTRY_VERIFY(!form.isVisible());
}

// release() postpones the free to the event loop, so a form can call it from one of its own
// handlers.
void tst_FormBehaviour::releaseFreesLaterAndFiresDestroyOnce() {
    auto* form = new Form;
    QPointer<Form> guard(form);
    auto* edit = new Edit(form);
    QPointer<Edit> editGuard(edit);
    int destroys = 0;
    bool sawWhole = false;
    form->OnDestroy = NotifyEvent([&](Component*) {
        ++destroys;
        // Recorded inside the handler because that is the moment in question: OnDestroy must run
        // while the form still owns its edit, so a handler can still read the controls.
        sawWhole = editGuard && form->componentCount() == 1;
    });
    form->release();
    form->release(); // a second request changes nothing
    QVERIFY(guard);  // not yet: the current event is not done
    QCOMPARE(destroys, 0);
    QTRY_VERIFY(!guard);
    QVERIFY(!editGuard);
    // Two requests, one OnDestroy: the second release() queued no further free.
    QCOMPARE(destroys, 1);
    QVERIFY(sawWhole);
}

namespace {
// Clicks a control through its window, as the window system delivers a click: a window blocked
// by a modal one does not get it.
void clickThroughWindow(Control* c) {
    // The click goes to the native window, so its position must be in window coordinates. The
    // window must have been shown before, as Qt has no window handle for it until it is created.
    QWidget* top = c->widget()->window();
    const QPoint at = c->widget()->mapTo(top, c->widget()->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
}
} // namespace

void tst_FormBehaviour::othersAnswerAfterAModalWindowCloses_data() {
    QTest::addColumn<QString>("howItEnds");
    QTest::newRow("button with a result") << QStringLiteral("button");
    QTest::newRow("window close button") << QStringLiteral("close");
    QTest::newRow("Escape") << QStringLiteral("escape");
}

// Ends a modal dialog in one of three ways and then checks that the main window takes clicks and
// keys again.
void tst_FormBehaviour::othersAnswerAfterAModalWindowCloses() {
    QFETCH(QString, howItEnds);
    Form main;
    main.setBounds(0, 0, 300, 200);
    auto* mainButton = new Button(&main);
    mainButton->setParentControl(&main);
    mainButton->setBounds(10, 10, 80, 25);
    int mainClicks = 0;
    mainButton->OnClick = NotifyEvent([&mainClicks](Component*) { ++mainClicks; });
    auto* edit = new Edit(&main);
    edit->setParentControl(&main);
    edit->setBounds(10, 50, 120, 22);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(main.widget()));

    Form dialog;
    dialog.setBounds(320, 0, 200, 100);
    auto* ok = new Button(&dialog);
    ok->setParentControl(&dialog);
    ok->setModalResult(mrOk);
    ok->setBounds(10, 10, 75, 25);
    auto* cancel = new Button(&dialog);
    cancel->setParentControl(&dialog);
    cancel->setModalResult(mrCancel);
    cancel->setCancel(true);
    cancel->setBounds(100, 10, 75, 25);
    bool mainBlocked = false;
    QTimer::singleShot(0, this, [&] {
        // While the dialog is up the main window takes no click.
        clickThroughWindow(mainButton);
        // Only recorded here and checked after the loop. A failing QVERIFY would return from this
        // lambda with the dialog still open, and showModal would not end.
        mainBlocked = mainClicks == 0;
        if (howItEnds == QLatin1String("button")) {
            clickThroughWindow(ok);
        } else if (howItEnds == QLatin1String("close")) {
            dialog.widget()->close();
        } else {
            QApplication::setActiveWindow(dialog.widget());
            QTest::keyClick(dialog.widget()->windowHandle(), Qt::Key_Escape);
        }
    });
    dialog.showModal();
    QVERIFY(!dialog.isVisible());
    QVERIFY(mainBlocked);

    clickThroughWindow(mainButton);
    // The count is the total, so 1 also shows that the click made during the dialog was dropped
    // and not delivered late.
    QCOMPARE(mainClicks, 1);
    main.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.widget()));
    edit->setFocus();
    // Sent to the window and not to the edit, so the key arrives only if the window passes it to
    // its focused control.
    QTest::keyClick(main.widget()->windowHandle(), Qt::Key_A);
    QCOMPARE(edit->text(), QStringLiteral("a"));
}

void tst_FormBehaviour::aFormIsFreedOnlyAfterItsNestedLoopReturns_data() {
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("how");
    QTest::newRow("its message, freed by the host") << QStringLiteral("message") << QStringLiteral("free");
    QTest::newRow("its message, closed to be freed") << QStringLiteral("message") << QStringLiteral("close");
    QTest::newRow("its message, released") << QStringLiteral("message") << QStringLiteral("release");
    QTest::newRow("a modal form it owns, freed") << QStringLiteral("owned") << QStringLiteral("free");
    QTest::newRow("itself modal, freed") << QStringLiteral("itself") << QStringLiteral("free");
    QTest::newRow("its colour dialog, freed") << QStringLiteral("colour") << QStringLiteral("free");
    QTest::newRow("its file dialog, closed") << QStringLiteral("file") << QStringLiteral("close");
}

// Asks a form to go while a modal loop started on its behalf is running. The form must survive
// until the code that ran the loop has finished with it, and be freed once after that.
void tst_FormBehaviour::aFormIsFreedOnlyAfterItsNestedLoopReturns() {
    QFETCH(QString, loop);
    QFETCH(QString, how);
    auto* form = new Form;
    form->setBounds(0, 0, 300, 200);
    QPointer<Form> guard(form);
    auto* edit = new Edit(form);
    edit->setParentControl(form);
    int destroys = 0;
    form->OnDestroy = NotifyEvent([&destroys](Component*) { ++destroys; });
    // Makes close() a request to free the form and not just to hide it, which the rows ending in
    // "close" depend on.
    form->OnClose = CloseEvent([](Component*, CloseAction& a) { a = CloseAction::Free; });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form->widget()));

    // Shown only in the row with an owned modal form. In the others it is one more component that
    // must live and go with its owner.
    auto* owned = new Form(form);
    QPointer<Form> ownedGuard(owned);
    bool stillWholeAfterLoop = false;
    int answer = -1;
    bool freedUnderTheLoop = false;
    // Once the loop is up, the form is asked to go.
    std::function<void()> whenUp = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            QTimer::singleShot(10, this, whenUp);
            return;
        }
        if (how == QLatin1String("free"))
            form->free();
        else if (how == QLatin1String("close"))
            form->close();
        else
            form->release();
        // The 50 ms give a free that does not wait for the loop time to happen. If the form is
        // still there, the modal window is closed so that the blocked call below can return.
        QTimer::singleShot(50, this, [&] {
            if (!guard) {
                freedUnderTheLoop = true;
                return;
            }
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
    };
    QTimer::singleShot(0, this, whenUp);
    if (loop == QLatin1String("message")) {
        MessageDialogOptions o;
        o.parent = form->widget();
        answer = messageDialog(QStringLiteral("[選擇訂單單別] 欄位不可空白!"), mtWarning, mbOK, o);
    } else if (loop == QLatin1String("colour")) {
        answer = (new ColorDialog(form))->execute() ? int(mrOk) : int(mrCancel);
    } else if (loop == QLatin1String("file")) {
        answer = (new FileDialog(form, FileDialogKind::Open))->execute() ? int(mrOk) : int(mrCancel);
    } else if (loop == QLatin1String("owned")) {
        answer = owned->showModal();
    } else {
        answer = form->showModal();
    }
    // The code that ran the loop still works on the form.
    QVERIFY(!freedUnderTheLoop);
    QVERIFY(guard);
    // The edit and the owned form make at least two components, so nothing was taken apart early.
    stillWholeAfterLoop = edit->parentControl() == form && form->componentCount() >= 2;
    QVERIFY(stillWholeAfterLoop);
    // Not even OnDestroy may run before the loop has returned, since it announces the end of the
    // form.
    QCOMPARE(destroys, 0);
    // Closing the message box, which has only an OK button, counts as OK. The forms and the colour
    // and file dialogs report a cancel.
    QCOMPARE(answer, loop == QLatin1String("message") ? int(mrOk) : int(mrCancel));
    // The postponed free happens once the test itself runs the event loop. The owned form goes
    // along, and OnDestroy has fired once in all.
    QTRY_VERIFY(!guard);
    QVERIFY(!ownedGuard);
    QCOMPARE(destroys, 1);
}

// The test class is declared in a source file and not in a header, so its moc output has to be
// included after it, as below.
QTEST_MAIN(tst_FormBehaviour)
#include "tst_formbehaviour.moc"
