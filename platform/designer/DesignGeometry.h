#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>

namespace platform {

class Component;
class Report;
class ReportBand;
class ReportControl;

// Where the designer draws a report: the paper, and the bands one under the other from the top
// margin in the order they print (title, page header, group headers, details, group footers,
// summary, page footer), each child band right under the band it belongs to. Printed objects
// stand at their place in their band. Coordinates are 96-dpi pixels of the page at 100%.
class DesignGeometry {
public:
    void layout(const Report* report);

    QSize pageSize() const { return m_page; }
    int bandWidth() const { return m_bandWidth; }
    QList<ReportBand*> bands() const { return m_bands; } // in drawing order

    QRect bandRect(const ReportBand* band) const; // null when the band is not drawn
    // A band's rectangle or a printed object's; null for anything else.
    QRect objectRect(const Component* object) const;

    ReportControl* controlAt(const QPoint& p) const; // the frontmost one
    ReportBand* bandAt(const QPoint& p) const;
    QList<ReportControl*> controlsTouching(const QRect& area) const; // in drawing order

private:
    QSize m_page;
    int m_bandWidth = 0;
    QList<ReportBand*> m_bands;
    QHash<const ReportBand*, QRect> m_bandRects;
};

} // namespace platform
