/*
 * Converts between pixel heights, point sizes and QFont.
 */
#include "platform/components/Font.h"

namespace platform {

void Font::setHeight(int h) {
    const int px = h < 0 ? -h : h;
    // Adding 48, half the divisor, rounds to nearest: -13 gives 984 / 96, so 10 points.
    m_size = (px * 72 + 48) / 96;
}

QFont Font::toQFont() const {
    QFont f(m_name);
    // QFont rejects point sizes of 0 or less.
    f.setPointSize(m_size > 0 ? m_size : 9);
    f.setBold(m_style & fsBold);
    f.setItalic(m_style & fsItalic);
    f.setUnderline(m_style & fsUnderline);
    f.setStrikeOut(m_style & fsStrikeOut);
    return f;
}

} // namespace platform
