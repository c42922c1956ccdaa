/*
 * Drives page controls, containers, menus, a status bar and a progress bar on a form that is
 * really shown, since the simulated clicks and keys go to live Qt widgets. init() builds a new
 * form for each test and cleanup() deletes it, so no state passes from one test to the next. The
 * tests mix calls by program with user input, then compare the state of the components with the Qt
 * widgets beneath them and with a log written by the event handlers.
 */
#include "platform/components/Edit.h"
#include "platform/components/Form.h"
#include "platform/components/GroupBox.h"
#include "platform/components/Label.h"
#include "platform/components/MenuItem.h"
#include "platform/components/PageControl.h"
#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/StatusBar.h"
#include "platform/components/TabSheet.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace platform;

class tst_PagesAndMenus : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hiddenTabIsSkipped();
    void userTabChangeAsksFirst_data();
    void userTabChangeAsksFirst();
    void pageOrderAndRemoval();
    void containersAlignChildrenInside();
    void popupMenuItems();
    void statusBarAndProgress();

private:
    PageControl* pagesWithThree(TabSheet** sheets);
    // Owner given to the components the tests create; valid only from init() to cleanup().
    Form* m_form = nullptr;
};

void tst_PagesAndMenus::init() {
    m_form = new Form;
    m_form->setBounds(0, 0, 500, 400);
    m_form->show();
    QApplication::setActiveWindow(m_form->widget());
    // Waits until the window system has activated the form. If this fails, Qt Test skips the test
    // function.
    QVERIFY(QTest::qWaitForWindowActive(m_form->widget()));
}

void tst_PagesAndMenus::cleanup() {
    delete m_form;
}

// Fills the caller's array, which needs room for three sheets. Setting the parent is what makes a
// sheet a page, so the loop order is the page order and the first sheet becomes the active one.
PageControl* tst_PagesAndMenus::pagesWithThree(TabSheet** sheets) {
    auto* pc = new PageControl(m_form);
    pc->setParentControl(m_form);
    pc->setBounds(10, 10, 400, 300);
    const char* names[] = {"一般", "系統", "其他"};
    for (int i = 0; i < 3; ++i) {
        sheets[i] = new TabSheet(m_form);
        sheets[i]->setCaption(QString::fromUtf8(names[i]));
        sheets[i]->setParentControl(pc);
    }
    return pc;
}

void tst_PagesAndMenus::hiddenTabIsSkipped() {
    TabSheet* s[3];
    PageControl* pc = pagesWithThree(s);
    QCOMPARE(pc->pageCount(), 3);
    QCOMPARE(pc->activePage(), s[0]);
    // Hiding a tab separates two ways of counting: the page index runs over all pages, the tab
    // index only over visible tabs. s[2] stays page 2 but becomes tab 1, and s[1] has no tab,
    // hence -1.
    s[1]->setTabVisible(false);
    QCOMPARE(pc->tabCount(), 2);
    // The second tab is the third page's.
    QCOMPARE(pc->pageForTab(1), s[2]);
    QCOMPARE(s[2]->tabIndex(), 1);
    QCOMPARE(s[1]->tabIndex(), -1);
    QCOMPARE(s[2]->pageIndex(), 2);

    // Clicking the second visible tab opens the third page; Right from there finds no more tabs.
    QTabBar* bar = pc->tabBar();
    const QRect r = pc->tabRect(1);
    QVERIFY(r.isValid());
    // tabRect() counts from the corner of the page control, while mouseClick() wants coordinates
    // of the bar, so the point is mapped first.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->mapFrom(pc->widget(), r.center()));
    QCOMPARE(pc->activePage(), s[2]);
    QCOMPARE(pc->propertyValue(QStringLiteral("TabIndex")).toInt(), 1);
    QTest::keyClick(bar, Qt::Key_Left); // back over the hidden page
    QCOMPARE(pc->activePage(), s[0]);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(pc->activePage(), s[2]);
    // Shown again, the tab returns to its old place between the other two and is not added at the
    // end.
    s[1]->setTabVisible(true);
    QCOMPARE(pc->pageForTab(1), s[1]);
}

void tst_PagesAndMenus::userTabChangeAsksFirst_data() {
    QTest::addColumn<bool>("allow");
    QTest::newRow("allowed") << true;
    QTest::newRow("refused") << false;
}

void tst_PagesAndMenus::userTabChangeAsksFirst() {
    QFETCH(bool, allow);
    TabSheet* s[3];
    PageControl* pc = pagesWithThree(s);
    auto* edit = new Edit(m_form);
    edit->setParentControl(s[1]);
    QStringList log;
    // Runs before the switch, so activePage() is still the old page; setting ok to false keeps it.
    // OnChange runs after the switch and sees the new page.
    pc->OnChanging = ChangingEvent([&](Component*, bool& ok) {
        log << "changing from " + pc->activePage()->caption();
        ok = allow;
    });
    pc->OnChange = NotifyEvent([&](Component*) { log << "change to " + pc->activePage()->caption(); });
    s[1]->OnShow = NotifyEvent([&](Component*) { log << "show"; });
    s[0]->OnHide = NotifyEvent([&](Component*) { log << "hide"; });

    pc->setActivePageIndex(2); // by program: no events but the pages' own
    pc->setActivePage(s[0]);
    // Drops what the pages' own events logged during the two moves above.
    log.clear();
    QTabBar* bar = pc->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    if (allow) {
        QCOMPARE(pc->activePage(), s[1]);
        // The order is part of the check: question first, then the old page hides, the new one
        // shows, and OnChange comes last.
        QCOMPARE(log, (QStringList{"changing from 一般", "hide", "show", "change to 系統"}));
        QVERIFY(edit->showing());
    } else {
        QCOMPARE(pc->activePage(), s[0]);
        QCOMPARE(log, (QStringList{"changing from 一般"}));
        QVERIFY(!edit->showing());
    }
    // Ctrl+Tab asks the same way.
    log.clear();
    QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
    // If allowed, the move goes from s[1] to s[2]. Neither s[1]'s hiding nor s[2]'s showing has a
    // handler, so only the question and the change are logged. If refused, the question stands
    // alone.
    QCOMPARE(log.size(), allow ? 2 : 1);
}

void tst_PagesAndMenus::pageOrderAndRemoval() {
    TabSheet* s[3];
    PageControl* pc = pagesWithThree(s);
    // Moving the last page to the front shifts the others back: s[2], s[0], s[1]. The Qt tab
    // widget has to follow, with both text and page.
    s[2]->setPropertyValue(QStringLiteral("PageIndex"), 0);
    QCOMPARE(pc->pages(), (QList<TabSheet*>{s[2], s[0], s[1]}));
    QCOMPARE(pc->tabWidget()->tabText(0), QStringLiteral("其他"));
    QCOMPARE(pc->tabWidget()->widget(0), s[2]->widget());
    // Deleting a sheet takes its page and its tab away without any call to the page control.
    delete s[0];
    QCOMPARE(pc->pageCount(), 2);
    QCOMPARE(pc->tabWidget()->count(), 2);
    // Clearing the parent also removes the page, but the sheet itself lives on.
    s[1]->setParentControl(nullptr);
    QCOMPARE(pc->pages(), QList<TabSheet*>{s[2]});
    s[2]->setCaption(QStringLiteral("改"));
    QCOMPARE(pc->tabWidget()->tabText(0), QStringLiteral("改"));
}

void tst_PagesAndMenus::containersAlignChildrenInside() {
    auto* box = new GroupBox(m_form);
    box->setParentControl(m_form);
    box->setBounds(10, 10, 200, 120);
    box->setCaption(QStringLiteral("區間"));
    auto* inner = new Panel(m_form);
    inner->setParentControl(box);
    // Client alignment fills the client area of the box, which begins below the caption.
    inner->setAlign(Align::Client);
    const QRect inside = box->clientRect();
    QVERIFY(inside.top() > 0); // below the caption
    QCOMPARE(inner->boundsRect(), inside);
    // Plain children keep the coordinates they are given, counted from the box's corner.
    auto* label = new Label(m_form);
    label->setParentControl(box);
    label->setBounds(16, 17, 40, 15);
    QCOMPARE(label->widget()->mapTo(box->widget(), QPoint(0, 0)), QPoint(16, 17));

    inner->setBevelOuter(bvRaised);
    inner->setBevelInner(bvLowered);
    inner->setBorderWidth(2);
    // Each of the two bevels counts 1 pixel and the border adds 2: 1 + 1 + 2 = 4.
    QCOMPARE(inner->frameWidth(), 4);
    auto* top = new Panel(m_form);
    top->setParentControl(inner);
    top->setHeight(20);
    top->setAlign(Align::Top);
    // The frame of 4 pixels pushes the child in on both sides, so it loses 8 in width and starts
    // at (4, 4).
    QCOMPARE(top->boundsRect(), QRect(4, 4, inner->width() - 8, 20));
}

void tst_PagesAndMenus::popupMenuItems() {
    auto* menu = new PopupMenu(m_form);
    auto* add = new MenuItem(m_form);
    add->setCaption(QStringLiteral("新增(&A)"));
    auto* sep = new MenuItem(m_form);
    // A caption of a single dash makes the item a separator, as the check on the Qt menu shows.
    sep->setCaption(QStringLiteral("-"));
    auto* del = new MenuItem(m_form);
    del->setCaption(QStringLiteral("刪除"));
    del->setEnabled(false);
    auto* more = new MenuItem(m_form);
    more->setCaption(QStringLiteral("更多"));
    auto* sub = new MenuItem(m_form);
    sub->setCaption(QStringLiteral("子項"));
    sub->setAutoCheck(true);
    sub->setShortCut(scCtrl | 'S');
    more->add(sub);
    for (MenuItem* i : {add, sep, del, more})
        menu->items()->add(i);
    // Counts direct items only; sub belongs to more and is left out.
    QCOMPARE(menu->count(), 4);
    // find() ignores the ampersand that marks the access key in the caption.
    QCOMPARE(menu->items()->find(QStringLiteral("新增(A)")), add);

    QStringList log;
    // The sender is cast without a check, which holds because this handler is set on menu items
    // only.
    for (MenuItem* i : {add, del, sub})
        i->OnClick = NotifyEvent([&log](Component* s) { log << static_cast<MenuItem*>(s)->caption(); });
    auto* edit = new Edit(m_form);
    edit->setParentControl(m_form);
    edit->setPopupMenu(menu);
    int popups = 0;
    menu->OnPopup = NotifyEvent([&popups](Component*) { ++popups; });

    menu->popup(50, 50);
    // The macro keeps processing events while it waits for the menu to appear.
    QTRY_VERIFY(menu->isPoppedUp());
    QMenu* qm = menu->menu();
    QCOMPARE(qm->actions().size(), 4);
    QVERIFY(qm->actions().at(1)->isSeparator());
    QCOMPARE(sub->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The click goes to the place where Qt has laid out the entry, so it takes the user's path
    // through QMenu and not the one of click().
    QTest::mouseClick(qm, Qt::LeftButton, {}, qm->actionGeometry(add->action()).center());
    QTRY_COMPARE(log, QStringList{"新增(&A)"});
    QVERIFY(!menu->isPoppedUp());

    // Disabled items run nothing; auto-check items toggle.
    del->click();
    sub->click();
    QVERIFY(sub->checked());
    QCOMPARE(log, (QStringList{"新增(&A)", "子項"}));
    QCOMPARE(more->action()->menu(), more->menu());

    // A right click over the control opens its menu.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), edit->widget()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit->widget(), &ev);
    QTRY_VERIFY(menu->isPoppedUp());
    // The first count comes from popup() above, the second from the context menu event.
    QCOMPARE(popups, 2);
    QCOMPARE(menu->popupComponent(), edit);
    menu->closeUp();

    // sub has the form as its owner, so it outlives its parent item and only loses the link to it.
    delete more; // its entry leaves the menu
    QCOMPARE(menu->count(), 3);
    QCOMPARE(sub->parentItem(), nullptr);
}

void tst_PagesAndMenus::statusBarAndProgress() {
    auto* bar = new StatusBar(m_form);
    bar->setParentControl(m_form);
    QCOMPARE(bar->top() + bar->height(), m_form->clientHeight()); // along the bottom
    StatusPanel* a = bar->panels()->add();
    a->setWidth(100);
    a->setText(QStringLiteral("使用者"));
    StatusPanel* b = bar->panels()->add();
    // The last panel takes what is left of the bar: the first is 100 wide, so this one starts at x
    // = 100.
    QCOMPARE(bar->panelRect(1), QRect(100, 0, bar->width() - 100, bar->height()));
    b->setText(QStringLiteral("就緒"));
    QCOMPARE(bar->panels()->at(1)->text(), QStringLiteral("就緒"));
    QCOMPARE(b->index(), 1);

    auto* p = new ProgressBar(m_form);
    p->setMax(20);
    p->setStep(8);
    p->stepIt();
    p->stepIt();
    QCOMPARE(p->position(), 16);
    // Two steps of 8 gave 16; the third reaches 24, past the maximum of 20, and goes on from 24 -
    // 20 = 4.
    p->stepIt(); // past the end it starts over
    QCOMPARE(p->position(), 4);
    // Unlike stepIt(), setting the position directly stops at the maximum.
    p->setPosition(99);
    QCOMPARE(p->position(), 20);
}

QTEST_MAIN(tst_PagesAndMenus)
#include "tst_pagesandmenus.moc"
