/*
 * Converts between stored TColor numbers and QColor. Negative values are looked up in the current
 * palette by their low byte, and others are split into bytes with red lowest, so 0x000080 becomes
 * red 128.
 */
#include "platform/components/Colors.h"

#include <QApplication>
#include <QPalette>

namespace platform {

QColor toQColor(TColor c) {
    if (c < 0) {
        const QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
        // 0x8000000F leaves 0x0F, the palette's button colour, and unlisted codes give the window
        // colour.
        switch (c & 0xFF) {
        case 0x05:
            return pal.color(QPalette::Base);
        case 0x08:
            return pal.color(QPalette::Text);
        case 0x0D:
            return pal.color(QPalette::Highlight);
        case 0x0E:
            return pal.color(QPalette::HighlightedText);
        case 0x0F:
            return pal.color(QPalette::Button);
        case 0x11:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x18:
            return pal.color(QPalette::ToolTipBase);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Alpha is dropped.
TColor fromQColor(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace platform
