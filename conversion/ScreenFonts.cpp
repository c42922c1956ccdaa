/*
 * Keeps one shared set of screen fonts and passes the hint and menu fonts on to Qt as they are
 * set.
 */
#include "conversion/ScreenFonts.h"

#include <QApplication>
#include <QToolTip>

namespace conversion {

ScreenFonts& ScreenFonts::instance() {
    static ScreenFonts fonts;
    return fonts;
}

void ScreenFonts::setHintFont(const platform::Font& f) {
    m_hintFont = f;
    // Without a widget application, the font is just stored and Qt's tool tips are left alone.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QToolTip::setFont(f.toQFont());
}

void ScreenFonts::setMenuFont(const platform::Font& f) {
    m_menuFont = f;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setFont(f.toQFont(), "QMenu");
        QApplication::setFont(f.toQFont(), "QMenuBar");
    }
}

void ScreenFonts::restartHints() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QToolTip::hideText();
}

} // namespace conversion
