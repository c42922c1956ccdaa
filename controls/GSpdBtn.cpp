/*
 * Gives a speed button its picture by number. setGlyphIndex first writes the number as the
 * caption, then asks the picture library, and clears the caption only once a picture has been
 * loaded, so each failing path leaves the number to be seen.
 */
#include "controls/GSpdBtn.h"

#include "controls/pictures/PictureLibrary.h"
#include "platform/components/MessageDialog.h"

#include <exception>

namespace controls {

QString bmpErrorText() {
    return QStringLiteral("讀取 BMP 發生錯誤");
}

TGSpeedButton::TGSpeedButton(platform::Component* owner) : platform::SpeedButton(owner) {
    setFlat(true);
}

void TGSpeedButton::setGlyphIndex(int n) {
    // The number is stored before loading, so setting a number whose picture failed once more does
    // not try again.
    if (n == m_glyphIndex)
        return;
    m_glyphIndex = n;
    setCaption(QString::number(n));
    try {
        PictureLibrary& library = pictureLibrary();
        if (n <= 0 || n > library.GetMaxBmpID()) {
            setGlyph(QImage());
            return;
        }
        QImage picture;
        // The height test also guards the division by the height below.
        if (!library.LoadBmp(picture, n) || picture.isNull() || picture.height() <= 0) {
            setGlyph(QImage());
            return;
        }
        setCaption(QString());
        setGlyph(picture);
        // The picture is taken as a row of square glyphs: 64 by 16 gives 4.
        setNumGlyphs(picture.width() / picture.height());
    } catch (const std::exception&) {
        // The exception ends here, so callers of the setter see a dialog and a button without a
        // picture, not a throw.
        setGlyph(QImage());
        platform::messageDialog(bmpErrorText(), platform::mtError, platform::mbOK);
    }
}

const platform::PropertyTable& TGSpeedButton::staticProperties() {
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(QStringLiteral("TGSpeedButton"),
                                  &platform::SpeedButton::staticProperties());
        t.add(QStringLiteral("GlyphIndex"), QStringLiteral("Integer"), &TGSpeedButton::glyphIndex,
              &TGSpeedButton::setGlyphIndex);
        t.add(QStringLiteral("HintIndex"), QStringLiteral("Integer"), &TGSpeedButton::hintIndex,
              &TGSpeedButton::setHintIndex);
        return t;
    }();
    return table;
}

} // namespace controls
