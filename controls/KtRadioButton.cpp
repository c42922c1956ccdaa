/*
 * Paints the caption of a radio button itself, on one line. A CaptionOverlay owned by the widget
 * calls captionOption at each paint, so the caption follows the button's present size, font and
 * state.
 */
#include "controls/KtRadioButton.h"

#include <QWidget>

namespace controls {

TKtRadioButton::TKtRadioButton(platform::Component* owner) : platform::RadioButton(owner) {
    widget()->resize(113, 17);
    // Tab does not halt at a new button unless the stop is turned on later.
    setTabStop(false);
    new CaptionOverlay(widget(), [this] { return captionOption(); });
}

CaptionPaintOption TKtRadioButton::captionOption() const {
    CaptionPaintOption o;
    const QRect client = widget()->rect();
    // The width of 0 is a placeholder: setRight moves the right edge and leaves the left one. At 9
    // points and a width of 113 the text runs from 19 to 112, and the fill starts at 15.
    o.textRect = QRect(client.left() + captionIndent(font().size()), client.top(), 0, client.height());
    o.textRect.setRight(client.right());
    o.fillRect = QRect(QPoint(o.textRect.left() - 4, client.top() - 4),
                       QPoint(client.right() + 4, client.bottom() + 4));
    o.background = platform::toQColor(color());
    o.textColor = captionTextColor(font().color(), enabled());
    o.font = widget()->font();
    o.text = caption();
    o.flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    return o;
}

const platform::PropertyTable& TKtRadioButton::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TKtRadioButton"),
                                               &platform::RadioButton::staticProperties());
    return table;
}

} // namespace controls
