/*
 * Keeps a list of pages in step with the tabs of a QTabWidget and puts user tab changes under the
 * control of event handlers. Position i in m_pages is Qt tab i, hidden tabs included; inserting,
 * removing and moving must change both sides or every lookup goes wrong. Visible tab positions are
 * a second numbering, translated by qtIndexOfTab. Mouse and key input is caught in eventFilter,
 * turned into a Qt index and passed to userSelect, which fires the events; setActivePage changes
 * the tab directly and fires none.
 */
#include "platform/components/PageControl.h"

#include "platform/components/TabSheet.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>

namespace platform {

namespace {
// Raises a counter for the length of a scope, early returns included. It counts rather than sets a
// flag so that scopes can nest. It holds a reference, so the object owning the counter must
// outlive it.
struct Quiet {
    int& n;
    explicit Quiet(int& counter) : n(counter) { ++n; }
    ~Quiet() { --n; }
};
} // namespace

PageControl::PageControl(Component* owner) : Control(owner, new QTabWidget) {
    widget()->resize(289, 193);
    // Every tab change by the user goes through userSelect, which asks OnChanging first.
    tabBar()->installEventFilter(this);
}

QTabWidget* PageControl::tabWidget() const {
    return static_cast<QTabWidget*>(widget());
}

QTabBar* PageControl::tabBar() const {
    return tabWidget()->tabBar();
}

// Children that are not tab sheets are ignored, and a sheet already listed is not added twice.
void PageControl::controlInserted(Control* child) {
    auto* sheet = qobject_cast<TabSheet*>(child);
    if (!sheet || m_pages.contains(sheet) || !widget())
        return;
    Quiet q(m_quiet);
    m_pages.append(sheet);
    // addTab appends, as the list just did, so both give the sheet the same index. Hiding a tab
    // keeps its index, which lets hidden pages stay in the list.
    const int i = tabWidget()->addTab(sheet->widget(), sheet->caption());
    tabWidget()->setTabVisible(i, sheet->tabVisible());
}

void PageControl::controlRemoved(Control* child) {
    // Compared as controls: a sheet being destroyed is no longer a TabSheet by type.
    int i = -1;
    for (int k = 0; k < pageCount() && i < 0; ++k)
        if (static_cast<Control*>(m_pages.at(k)) == child)
            i = k;
    if (i < 0)
        return;
    Quiet q(m_quiet);
    m_pages.removeAt(i);
    // removeTab takes the page out of the tab widget without deleting the page's widget.
    if (widget())
        tabWidget()->removeTab(i);
}

void PageControl::sheetChanged(TabSheet* sheet) {
    const int i = int(m_pages.indexOf(sheet));
    if (i < 0 || !widget())
        return;
    Quiet q(m_quiet);
    tabWidget()->setTabText(i, sheet->caption());
    tabWidget()->setTabVisible(i, sheet->tabVisible());
}

void PageControl::movePage(TabSheet* sheet, int index) {
    const int from = int(m_pages.indexOf(sheet));
    if (from < 0 || !widget())
        return;
    // Out-of-range targets are clamped: with three pages, index 9 moves the sheet to 2 and -1 to
    // 0.
    const int to = qBound(0, index, pageCount() - 1);
    if (to == from)
        return;
    Quiet q(m_quiet);
    m_pages.move(from, to);
    // Moving the tab in the bar makes QTabWidget move the page behind it as well, so only the list
    // needs its own move.
    tabBar()->moveTab(from, to);
}

TabSheet* PageControl::activePage() const {
    // Without tabs currentIndex is -1, for which value() gives null.
    return widget() ? m_pages.value(tabWidget()->currentIndex()) : nullptr;
}

void PageControl::setActivePage(TabSheet* page) {
    // Null or a sheet of another control is not in the list and leaves the active page as it is;
    // setActivePageIndex relies on this for an index out of range.
    const int i = int(m_pages.indexOf(page));
    if (i < 0 || !widget())
        return;
    Quiet q(m_quiet);
    tabWidget()->setCurrentIndex(i);
}

int PageControl::activePageIndex() const {
    return activePage() ? int(m_pages.indexOf(activePage())) : -1;
}

void PageControl::setActivePageIndex(int index) {
    setActivePage(page(index));
}

int PageControl::tabCount() const {
    int n = 0;
    for (TabSheet* s : m_pages)
        n += s->tabVisible() ? 1 : 0;
    return n;
}

// Converts a visible position to a Qt index. With three pages and the second hidden, position 1
// passes page 0 (n becomes 1), skips page 1 and returns 2.
int PageControl::qtIndexOfTab(int tabIndex) const {
    int n = 0;
    for (int i = 0; i < pageCount(); ++i) {
        if (!m_pages.at(i)->tabVisible())
            continue;
        if (n == tabIndex)
            return i;
        ++n;
    }
    return -1;
}

TabSheet* PageControl::pageForTab(int tabIndex) const {
    return m_pages.value(qtIndexOfTab(tabIndex));
}

int PageControl::tabIndex() const {
    TabSheet* p = activePage();
    return p ? p->tabIndex() : -1;
}

QRect PageControl::tabRect(int tabIndex) const {
    const int i = qtIndexOfTab(tabIndex);
    if (i < 0 || !widget())
        return {};
    const QRect r = tabBar()->tabRect(i);
    // The tab bar reports the rectangle in its own coordinates; only the corner needs mapping, the
    // size is unchanged.
    return QRect(tabBar()->mapTo(widget(), r.topLeft()), r.size());
}

// Walks from the given index in steps of 1 or -1 to a page that is both visible and enabled. The
// start itself need not be a valid index when wrap is off.
int PageControl::adjacentTab(int from, int step, bool wrap) const {
    const int n = pageCount();
    for (int k = 1; k < n || (k == n && wrap); ++k) {
        int i = from + step * k;
        // The remainder of a negative number is negative in C++, hence the second addition: with
        // three pages, going back from 0 gives i = -1, then -1 + 3 = 2.
        if (wrap)
            i = ((i % n) + n) % n;
        else if (i < 0 || i >= n)
            return -1;
        // When wrapping, the last step (k == n) comes back to the start, which means no other page
        // qualifies and so counts as none.
        if (m_pages.at(i)->tabVisible() && m_pages.at(i)->enabled())
            return i == from ? -1 : i;
    }
    return -1;
}

// Returns whether the page changed. An index of -1 is accepted and does nothing, so callers can
// pass the result of adjacentTab unchecked.
bool PageControl::userSelect(int qtIndex) {
    if (!widget() || qtIndex < 0 || qtIndex == tabWidget()->currentIndex())
        return false;
    // A handler of OnChanging may delete this control; the guard then turns null and no member is
    // touched any more.
    QPointer<PageControl> guard(this);
    bool allow = true;
    OnChanging(this, allow);
    if (!guard || !allow)
        return false;
    {
        // The scope ends before OnChange runs, because that handler may delete the control too and
        // the counter would then be written after its destruction. For the same reason nothing
        // after OnChange uses a member.
        Quiet q(m_quiet);
        tabWidget()->setCurrentIndex(qtIndex);
    }
    OnChange(this);
    return true;
}

void PageControl::selectNextPage(bool forward) {
    if (pageCount() == 0)
        return;
    // With no active page the index is -1, and qMax makes the search start from page 0.
    userSelect(adjacentTab(qMax(0, activePageIndex()), forward ? 1 : -1, true));
}

bool PageControl::eventFilter(QObject* watched, QEvent* event) {
    if (Control::eventFilter(watched, event))
        return true;
    if (!widget())
        return false;
    if (watched == tabBar()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton)
                return false;
            const int i = tabBar()->tabAt(me->position().toPoint());
            if (i >= 0 && m_pages.value(i) && m_pages.at(i)->enabled())
                userSelect(i);
            // A left press is consumed even when it hits no tab or a disabled one; otherwise
            // QTabBar would select the tab itself and bypass OnChanging.
            return true;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            const int cur = tabWidget()->currentIndex();
            switch (ke->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up:
                userSelect(adjacentTab(cur, -1, false));
                return true;
            case Qt::Key_Right:
            case Qt::Key_Down:
                userSelect(adjacentTab(cur, 1, false));
                return true;
            case Qt::Key_Home:
                // Starting one place before the first page makes index 0 the first candidate; End
                // starts one place past the last in the same way.
                userSelect(adjacentTab(-1, 1, false));
                return true;
            case Qt::Key_End:
                userSelect(adjacentTab(pageCount(), -1, false));
                return true;
            default:
                break;
            }
            break;
        }
        case QEvent::Wheel:
            // QTabBar changes the tab on a wheel turn by itself, without asking OnChanging, so the
            // event is swallowed.
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::KeyPress && (watched == widget() || watched == tabBar())) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool ctrl = ke->modifiers() & Qt::ControlModifier;
        if (ctrl && (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_PageDown)) {
            selectNextPage(true);
            return true;
        }
        // Qt reports Shift+Tab as Key_Backtab, so this is what Ctrl+Shift+Tab arrives as.
        if (ctrl && (ke->key() == Qt::Key_Backtab || ke->key() == Qt::Key_PageUp)) {
            selectNextPage(false);
            return true;
        }
    }
    return false;
}

const PropertyTable& PageControl::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TPageControl"), &Control::staticProperties());
        t.addObject(QStringLiteral("ActivePage"), QStringLiteral("TTabSheet"), &PageControl::activePage,
                    &PageControl::setActivePage);
        t.add(QStringLiteral("ActivePageIndex"), QStringLiteral("Integer"), &PageControl::activePageIndex,
              &PageControl::setActivePageIndex);
        // PageCount and TabIndex are registered with a getter only.
        t.add(QStringLiteral("PageCount"), QStringLiteral("Integer"), &PageControl::pageCount);
        t.add(QStringLiteral("TabIndex"), QStringLiteral("Integer"), &PageControl::tabIndex);
        t.addEvent(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), &Control::OnChange);
        t.addEvent(QStringLiteral("OnChanging"), QStringLiteral("TTabChangingEvent"),
                   &PageControl::OnChanging);
        return t;
    }();
    return table;
}

} // namespace platform
