#pragma once

#include <QPicture>
#include <QSize>

class QPainter;

namespace zeze02 {

// The printed form under every voucher page: the captions of the fields (each left of its field,
// or above its column for a payment stage) and the frame lines, as a vector picture in 96-dpi
// pixels from the printable area's top left, 191.35 mm x 94.56 mm. Drawn the first time it is
// asked for and shared afterwards.
const QPicture& Zeze02Background();
// The same form drawn straight with a painter, in its coordinates (96-dpi pixels from the
// printable area's top left); safe on any thread.
void PaintZeze02Background(QPainter& painter);

// Its size in tenths of a millimetre.
inline constexpr QSize Zeze02BackgroundSize(1914, 946);

} // namespace zeze02
