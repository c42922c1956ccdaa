/*
 * Lays out and paints the caption of a check box itself. The constructor hangs a CaptionOverlay on
 * the widget, which calls captionOption at each paint to get the rectangles, colours, font and
 * text of that moment.
 */
#include "controls/KTCheckBox.h"

#include <QWidget>

namespace controls {

TKTCheckBox::TKTCheckBox(platform::Component* owner) : platform::CheckBox(owner) {
    // The widget owns the overlay and deletes it, so no pointer is kept.
    new CaptionOverlay(widget(), [this] { return captionOption(); });
}

CaptionPaintOption TKTCheckBox::captionOption() const {
    CaptionPaintOption o;
    const QRect client = widget()->rect();
    const int indent = captionIndent(font().size());
    const int top = font().size() == 9 ? 2 : client.top();
    // For a client 100 wide at 9 points the indent is 19. Here the text then ends at 80 and the
    // fill at 84; in the other case the text starts at 19 and the fill at 15. The fill covers the
    // caption the widget drew itself, and what reaches past the widget is clipped.
    if (alignment() == platform::taLeftJustify) {
        // Caption left of the box: right-aligned, ending the box's room before the right edge.
        o.textRect = QRect(QPoint(client.left(), top), QPoint(client.right() - indent, client.bottom()));
        o.fillRect = QRect(QPoint(client.left() - 4, client.top() - 4),
                           QPoint(o.textRect.right() + 4, client.bottom() + 4));
        o.flags = Qt::AlignRight | Qt::AlignTop | Qt::TextShowMnemonic;
    } else {
        o.textRect = QRect(QPoint(client.left() + indent, top), QPoint(client.right(), client.bottom()));
        o.fillRect = QRect(QPoint(o.textRect.left() - 4, client.top() - 4),
                           QPoint(client.right() + 4, client.bottom() + 4));
        o.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
    }
    o.background = platform::toQColor(color());
    o.textColor = captionTextColor(font().color(), enabled());
    // The indent comes from font().size(), so this font has to be of the same size.
    o.font = widget()->font();
    o.text = caption();
    return o;
}

const platform::PropertyTable& TKTCheckBox::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TKTCheckBox"),
                                               &platform::CheckBox::staticProperties());
    return table;
}

} // namespace controls
