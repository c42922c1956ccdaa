#pragma once

#include "platform/designer/DesignChoices.h"

#include <QList>

namespace platform {

class ReportControl;

// The designer's edits of a selection of printed objects. Each answers whether anything changed.

int snapToGrid(int value, int grid); // the nearest multiple of grid

// The first control is the one the others follow; bandWidth is the width a band prints in.
bool alignControls(const QList<ReportControl*>& controls, const AlignChoice& choice, int bandWidth);
bool sizeControls(const QList<ReportControl*>& controls, const SizeChoice& choice);
bool alignControlsToGrid(const QList<ReportControl*>& controls, int grid);
// In front of (or behind) the other objects of their bands, keeping their own order.
bool bringControlsToFront(const QList<ReportControl*>& controls);
bool sendControlsToBack(const QList<ReportControl*>& controls);

} // namespace platform
