#pragma once

#include "platform/components/Font.h"

namespace conversion {

// The screen-wide fonts the desktop keeps for icon titles, hint windows and menus. The text
// conversion gives them the interface's face and character set; setting one applies it to Qt
// (tool tips take the hint font, menus the menu font).
class ScreenFonts {
public:
    static ScreenFonts& instance();

    platform::Font iconFont() const { return m_iconFont; }
    void setIconFont(const platform::Font& f) { m_iconFont = f; }
    platform::Font hintFont() const { return m_hintFont; }
    void setHintFont(const platform::Font& f);
    platform::Font menuFont() const { return m_menuFont; }
    void setMenuFont(const platform::Font& f);

    // Hides any hint window so the next one is made with the present hint font.
    void restartHints();

private:
    ScreenFonts() = default;
    platform::Font m_iconFont;
    platform::Font m_hintFont;
    platform::Font m_menuFont;
};

} // namespace conversion
