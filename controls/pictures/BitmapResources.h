#pragma once

#include <QImage>
#include <QString>

namespace controls {

// The module's bitmap resources by name: "CHECKED", "GRAYED", "UNCHECKED" (19 x 14, the painted
// check box's default pictures). A null image for an unknown name.
QImage loadBitmapResource(const QString& name);

} // namespace controls
