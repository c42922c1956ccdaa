#pragma once

#include "platform/components/Control.h"

class QTabWidget;
class QTabBar;

namespace platform {

class TabSheet;

// Pages with tabs. A user's tab change asks OnChanging first (the handler may refuse) and fires
// OnChange after; a program setting ActivePage fires neither. Tab positions count visible tabs
// only, so a page with TabVisible off is skipped by clicks, keys and tab indexes.
class PageControl : public Control {
    Q_OBJECT
public:
    explicit PageControl(Component* owner);

    int pageCount() const { return int(m_pages.size()); }
    TabSheet* page(int index) const { return m_pages.value(index); }
    QList<TabSheet*> pages() const { return m_pages; }

    TabSheet* activePage() const;
    void setActivePage(TabSheet* page);
    int activePageIndex() const;
    void setActivePageIndex(int index);

    int tabCount() const;                     // visible tabs
    TabSheet* pageForTab(int tabIndex) const; // the page whose tab is at that visible position
    int tabIndex() const;                     // visible position of the active page's tab, -1 when none
    QRect tabRect(int tabIndex) const;        // in the control's coordinates
    // Moves to the next (or previous) page that has a tab, as Ctrl+Tab does; asks OnChanging.
    void selectNextPage(bool forward);

    ChangingEvent OnChanging;

    QTabWidget* tabWidget() const;
    QTabBar* tabBar() const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    void controlInserted(Control* child) override;
    void controlRemoved(Control* child) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TabSheet;
    void sheetChanged(TabSheet* sheet);
    void movePage(TabSheet* sheet, int index);
    int qtIndexOfTab(int tabIndex) const;
    int adjacentTab(int from, int step, bool wrap) const; // Qt tab index, -1 when none
    bool userSelect(int qtIndex);

    QList<TabSheet*> m_pages;
    int m_quiet = 0;
};

} // namespace platform
