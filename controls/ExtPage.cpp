/*
 * Draws the tabs of a page control in place of the style. An event filter on the tab bar catches
 * its paint event and calls paintTabs, which works out one option per tab and then either calls
 * the OnDrawTab handler for each or paints them with paintTab. The options are computed anew at
 * each paint, so nothing has to be kept in step with the pages.
 */
#include "controls/ExtPage.h"

#include "platform/components/TabSheet.h"

#include <QApplication>
#include <QPainter>
#include <QTabBar>

namespace controls {

using namespace platform;

// Draws the tab bar instead of the style: the tabs are owner-drawn.
class TExtPageControl::TabPainter : public QObject {
public:
    TabPainter(TExtPageControl* pc, QTabBar* bar) : QObject(bar), m_pc(pc), m_bar(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // While there is no widget, the event goes on to the bar's own painting.
        if (watched == m_bar && event->type() == QEvent::Paint && m_pc->widget()) {
            m_pc->paintTabs();
            return true;
        }
        return false;
    }

private:
    TExtPageControl* m_pc;
    QTabBar* m_bar;
};

TExtPageControl::TExtPageControl(Component* owner) : PageControl(owner) {
    // The filter is a child of the tab bar, which deletes it, so no pointer to it is kept.
    tabBar()->installEventFilter(new TabPainter(this, tabBar()));
}

QList<TabPaintOption> TExtPageControl::tabPaintOptions() const {
    QList<TabPaintOption> out;
    const QPalette pal = QApplication::palette();
    for (int t = 0; t < tabCount(); ++t) {
        TabSheet* sheet = pageForTab(t);
        if (!sheet)
            continue;
        TabPaintOption o;
        o.tabIndex = t;
        // The bar is asked by page index, while tabIndex keeps the tab number t. The two must not
        // be swapped.
        o.rect = tabBar()->tabRect(sheet->pageIndex());
        o.active = sheet == activePage();
        o.caption = sheet->caption();
        if (o.active) {
            // A tab of 100 by 24 at 0,0 becomes 96 by 20 at 2,2, which leaves a rim of 2 pixels
            // that paintTab does not fill.
            o.rect.adjust(2, 2, -2, -2);
            o.bold = true;
            o.background = pal.color(QPalette::Active, QPalette::Highlight);
            o.textColor = pal.color(QPalette::Active, QPalette::HighlightedText);
            o.textRect = o.rect;
        } else {
            o.background = pal.color(QPalette::Inactive, QPalette::Button);
            o.textColor = pal.color(QPalette::Inactive, QPalette::ButtonText);
            // Just the top edge moves down by 2, so the centred caption sits about one pixel lower
            // than the middle of the tab.
            o.textRect = o.rect.adjusted(0, 2, 0, 0);
        }
        out.append(o);
    }
    return out;
}

void TExtPageControl::paintTab(QPainter& p, const QFont& font, const TabPaintOption& o) {
    p.fillRect(o.rect, o.background);
    // Bold is set on a copy, so the tab bar's own font stays as it was.
    QFont f = font;
    f.setBold(o.bold);
    p.setFont(f);
    p.setPen(o.textColor);
    p.drawText(o.textRect, Qt::AlignCenter | Qt::TextSingleLine, o.caption);
}

void TExtPageControl::paintTabs() {
    const QList<TabPaintOption> options = tabPaintOptions();
    if (OnDrawTab) {
        for (const TabPaintOption& o : options) {
            // The handler gets the whole tab rectangle, read again from the bar, as the one in the
            // option is shrunk for the active tab. No painter is open at this point.
            QRect r = tabBar()->tabRect(pageForTab(o.tabIndex)->pageIndex());
            OnDrawTab(this, o.tabIndex, r, o.active);
        }
        return;
    }
    QPainter p(tabBar());
    for (const TabPaintOption& o : options)
        paintTab(p, tabBar()->font(), o);
}

const PropertyTable& TExtPageControl::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TExtPageControl"), &PageControl::staticProperties());
        t.addEvent(QStringLiteral("OnDrawTab"), QStringLiteral("TDrawTabEvent"), &TExtPageControl::OnDrawTab);
        return t;
    }();
    return table;
}

} // namespace controls
