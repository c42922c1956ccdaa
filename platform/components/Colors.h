#pragma once

#include <QColor>

namespace platform {

// Colours as the forms store them: 0x00BBGGRR, or a system colour with the high bit set.
using TColor = int;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clInfoBk = int(0x80000018);
constexpr TColor clBtnFace = int(0x8000000F);
constexpr TColor clWindow = int(0x80000005);
constexpr TColor clWindowText = int(0x80000008);
constexpr TColor clHighlight = int(0x8000000D);
constexpr TColor clHighlightText = int(0x8000000E);
constexpr TColor clGrayText = int(0x80000011);

QColor toQColor(TColor c);
TColor fromQColor(const QColor& c);

} // namespace platform
