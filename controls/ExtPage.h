#pragma once

#include "platform/components/PageControl.h"

namespace controls {

using DrawTabEvent =
    platform::Event<platform::Component*, int /*tab index*/, const QRect& /*tab rect*/, bool /*active*/>;

// How one tab is drawn when no OnDrawTab handler is assigned; rectangles in the tab bar's coordinates.
struct TabPaintOption {
    int tabIndex = 0;
    QRect rect; // the tab's rectangle (shrunk by 2 for the active tab)
    QRect textRect;
    bool active = false;
    QColor background;
    QColor textColor;
    bool bold = false;
    QString caption; // of the page that owns the tab
};

// A page control whose tabs are drawn by the control itself, or by an OnDrawTab handler.
class TExtPageControl : public platform::PageControl {
    Q_OBJECT
public:
    explicit TExtPageControl(platform::Component* owner);

    // The default drawing of every visible tab, in tab order.
    QList<TabPaintOption> tabPaintOptions() const;
    static void paintTab(QPainter& p, const QFont& font, const TabPaintOption& o);

    DrawTabEvent OnDrawTab;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    class TabPainter;
    void paintTabs();
};

} // namespace controls

Q_DECLARE_METATYPE(controls::DrawTabEvent)
