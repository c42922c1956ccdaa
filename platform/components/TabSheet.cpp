/*
 * Acts as one page of a PageControl and reports its changes to it. The order of the pages lives in
 * the page control's m_pages, so both indexes are worked out from there on each call. The sheet
 * itself keeps the caption and the tab's visibility, and calls sheetChanged after storing a new
 * value. Show and hide events of its widget become OnShow and OnHide in eventFilter.
 */
#include "platform/components/TabSheet.h"

#include "platform/components/PageControl.h"

#include <QEvent>
#include <QWidget>

namespace platform {

TabSheet::TabSheet(Component* owner) : Control(owner, new QWidget) {
    widget()->setFocusPolicy(Qt::NoFocus);
}

// Derived from the parent control, so it is null without a parent or on a parent of another class;
// callers test for that.
PageControl* TabSheet::pageControl() const {
    return qobject_cast<PageControl*>(parentControl());
}

void TabSheet::setPageControl(PageControl* pc) {
    setParentControl(pc);
}

void TabSheet::setCaption(const QString& c) {
    if (c == m_caption)
        return;
    m_caption = c;
    if (PageControl* pc = pageControl())
        pc->sheetChanged(this);
}

int TabSheet::pageIndex() const {
    PageControl* pc = pageControl();
    // m_pages holds non-const pointers; the cast only serves the search.
    return pc ? int(pc->m_pages.indexOf(const_cast<TabSheet*>(this))) : -1;
}

void TabSheet::setPageIndex(int index) {
    if (PageControl* pc = pageControl())
        pc->movePage(this, index);
}

// Counts the visible sheets ahead of this one. With A visible, B hidden and C visible, C has tab
// index 1 but page index 2.
int TabSheet::tabIndex() const {
    PageControl* pc = pageControl();
    if (!pc || !m_tabVisible)
        return -1;
    int n = 0;
    for (TabSheet* s : pc->m_pages) {
        if (s == this)
            return n;
        if (s->m_tabVisible)
            ++n;
    }
    return -1;
}

void TabSheet::setTabVisible(bool on) {
    if (on == m_tabVisible)
        return;
    m_tabVisible = on;
    if (PageControl* pc = pageControl())
        pc->sheetChanged(this);
}

bool TabSheet::eventFilter(QObject* watched, QEvent* event) {
    // Pages come and go with their form too; only a page change is a show or a hide.
    bool closing = isDestroying();
    if (!closing && widget()) {
        // While a form is freed its controls are already detached; ask the window's own control.
        auto* top =
            qobject_cast<Component*>(widget()->window()->property("platform.control").value<QObject*>());
        closing = top && top->isDestroying();
    }
    // Spontaneous events come from the window system, as when the window is minimized, and are no
    // page change.
    if (watched == widget() && !event->spontaneous() && !closing) {
        if (event->type() == QEvent::Show)
            OnShow(this);
        else if (event->type() == QEvent::Hide)
            OnHide(this);
    }
    return Control::eventFilter(watched, event);
}

const PropertyTable& TabSheet::staticProperties() {
    // Built on the first call and kept; it extends the table of Control.
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TTabSheet"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &TabSheet::caption,
              &TabSheet::setCaption);
        t.add(QStringLiteral("PageIndex"), QStringLiteral("Integer"), &TabSheet::pageIndex,
              &TabSheet::setPageIndex);
        t.add(QStringLiteral("TabVisible"), QStringLiteral("Boolean"), &TabSheet::tabVisible,
              &TabSheet::setTabVisible);
        t.addEvent(QStringLiteral("OnShow"), QStringLiteral("TNotifyEvent"), &TabSheet::OnShow);
        t.addEvent(QStringLiteral("OnHide"), QStringLiteral("TNotifyEvent"), &TabSheet::OnHide);
        return t;
    }();
    return table;
}

} // namespace platform
