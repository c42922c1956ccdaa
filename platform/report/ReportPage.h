#pragma once

#include "platform/report/PaperSizes.h"

#include <QRectF>
#include <QSizeF>

#include <array>

namespace platform {

enum class Orientation { Portrait, Landscape };

// Indexes of the page values, in the order the layouts list them.
enum class PageValue { BottomMargin, Length, TopMargin, Width, LeftMargin, RightMargin, ColumnSpace };

// The paper and margins of a report. Values are kept in tenths of a millimetre; the units only
// decide how they are shown (valueInUnits).
class ReportPage {
public:
    ReportPage(); // Letter portrait, 10 mm margins, units MM

    PaperSize paperSize() const { return m_paperSize; }
    // Takes the paper's width and length (swapped in landscape); Custom keeps the current values.
    void setPaperSize(PaperSize size);
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation o);
    ReportUnits units() const { return m_units; }
    void setUnits(ReportUnits u) { m_units = u; }

    int value(PageValue v) const { return m_values[size_t(v)]; }
    int value(int index) const; // 0..6
    // Setting the width or length by hand makes the paper Custom.
    void setValue(PageValue v, int tenthsMm);
    double valueInUnits(PageValue v) const;

    int width() const { return value(PageValue::Width); }
    int length() const { return value(PageValue::Length); }
    // The paper and the area inside the margins, in 96-dpi pixels.
    QSizeF paperPixels() const;
    QRectF printablePixels() const;

private:
    PaperSize m_paperSize = PaperSize::Letter;
    Orientation m_orientation = Orientation::Portrait;
    ReportUnits m_units = ReportUnits::MM;
    std::array<int, 7> m_values{};
};

} // namespace platform
