#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace platform {

class ReportPrinter;
class ShapedTexts;

// Everything here may run on several threads at once over one printer: each call reads its own
// copy of the sheet's recording and shares only the cached background images.

// Draws a sheet's recording (with its background) stretched into a target rectangle; for vector
// devices (printers, PDF), where the background stays as it was given.
// Texts come from `texts` when given (one per thread).
void drawSheet(QPainter& painter, const ReportPrinter& printer, int sheet, const QRectF& target,
               ShapedTexts* texts = nullptr);
// A whole sheet at a resolution; a null image when the sheet does not exist.
QImage renderSheet(const ReportPrinter& printer, int sheet, double dpi);

// One page as a picture file gets it: a 24-bit image at a resolution, optionally shifted left and
// up by the margins. In half-page style page 2k-1 is the upper half of sheet k (less the top
// shift) and page 2k its lower half. A wide picture may be turned a quarter clockwise. A
// monochrome picture (fax) is 1 bit a pixel, black where the page is darker than mid-grey.
struct PageImageOptions {
    int page = 1;
    int resolution = 96;  // dots per inch; below 1 counts as 96
    int shiftXTenths = 0; // left margin to cut off, tenths of a millimetre (0 keeps it)
    int shiftYTenths = 0; // top margin to cut off
    bool rotate = false;  // turn when wider than high and wider than rotateAbove pixels
    int rotateAbove = 1703;
    bool monochrome = false;
};
QImage renderPageImage(const ReportPrinter& printer, const PageImageOptions& options,
                       ShapedTexts* texts = nullptr);

} // namespace platform
