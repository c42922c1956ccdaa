#pragma once

#include "platform/components/Control.h"

namespace platform {

class PageControl;

// One page of a PageControl; placed on it with setParentControl. A page whose TabVisible is off
// keeps its place in the page order but has no tab.
class TabSheet : public Control {
    Q_OBJECT
public:
    explicit TabSheet(Component* owner);

    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    QString text() const override { return m_caption; }
    void setText(const QString& t) override { setCaption(t); }

    PageControl* pageControl() const;
    void setPageControl(PageControl* pc);
    int pageIndex() const; // place among all pages, -1 when on no page control
    void setPageIndex(int index);
    int tabIndex() const; // place among the visible tabs, -1 without a tab
    bool tabVisible() const { return m_tabVisible; }
    void setTabVisible(bool on);

    // Fire when the page becomes (or stops being) the one shown.
    NotifyEvent OnShow;
    NotifyEvent OnHide;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_caption;
    bool m_tabVisible = true;
};

} // namespace platform
