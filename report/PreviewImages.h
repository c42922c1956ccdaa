#pragma once

#include <QImage>

namespace report {

// The preview tool bar's image list: twelve 16 x 16 pictures, drawn rather than loaded so the
// module carries no picture files. 0 whole page, 1 page width, 2 actual size, 3 print, 4 first,
// 5 previous, 6 next, 7 last page, 8 find, 9 e-mail, 10 fax, 11 exit.
constexpr int PreviewImageCount = 12;
constexpr int PreviewImageSize = 16;

QImage PreviewImage(int index); // a null image outside 0..11

} // namespace report
