/*
 * Implements a check box that draws its own caption, focus frame and state picture. An inner
 * widget receives Qt's events and passes clicks and the space key to the control, which advances
 * its state and fires OnClick. Setters that change the look store the value and request a repaint;
 * the repaint then has paintOption() compute the whole layout from the current fields, and the
 * static paint() draws it without consulting the control. The state value also indexes the picture
 * and picture-count arrays, so their order must follow CheckBoxState.
 */
#include "controls/BtChkBox.h"

#include "controls/pictures/BitmapResources.h"
#include "platform/components/PropertyHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace controls {

using namespace platform;

class BitCheckBoxWidget : public QWidget {
public:
    explicit BitCheckBoxWidget(TBitCheckBox* box) : m_box(box) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        TBitCheckBox::paint(p, m_box->paintOption());
    }
    // A release counts only inside the widget, so dragging off before letting go of the button
    // cancels the click.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_box->click();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier)
            m_box->click();
        else
            QWidget::keyPressEvent(e);
    }
    // The focus frame is part of the painted picture, so gaining or losing focus needs a repaint.
    void focusInEvent(QFocusEvent* e) override {
        update();
        QWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        update();
        QWidget::focusOutEvent(e);
    }
    // The disabled text colour and the emboss colour come from the palette, and the enabled state
    // selects colours and image.
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange)
            update();
        QWidget::changeEvent(e);
    }

private:
    TBitCheckBox* m_box;
};

namespace {
const char* const kResourceNames[3] = {"UNCHECKED", "CHECKED", "GRAYED"};

// Pictures without an alpha channel are drawn with their bottom-left colour transparent.
QImage withTransparentColour(const QImage& picture) {
    if (picture.isNull() || picture.hasAlphaChannel())
        return picture;
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // The key is read before the loop because the loop clears this very pixel. After conversion to
    // ARGB32 every pixel is opaque, so comparing whole values is exact.
    const QRgb key = out.pixel(0, out.height() - 1);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return out;
}
} // namespace

// The widget is created before the base class and the members of this object are initialised, so
// its constructor may only store the pointer. The loop then loads the default picture of each
// state, which needs widget() to exist.
TBitCheckBox::TBitCheckBox(Component* owner) : Control(owner, new BitCheckBoxWidget(this)) {
    widget()->resize(97, 17);
    for (int s = 0; s < 3; ++s)
        setGlyph(CheckBoxState(s), QImage());
}

void TBitCheckBox::setCaption(const QString& c) {
    if (c == m_caption)
        return;
    m_caption = c;
    updateShortcut();
    widget()->update();
}

// Rebuilds the accelerator from the "&" in the caption; a caption without a mnemonic leaves
// m_shortcut null. The old shortcut is deleted first, as two with the same key in one window would
// be ambiguous.
void TBitCheckBox::updateShortcut() {
    delete m_shortcut;
    m_shortcut = nullptr;
    const QKeySequence key = QKeySequence::mnemonic(m_caption);
    if (key.isEmpty())
        return;
    // The accelerator focuses and toggles without OnClick.
    m_shortcut = new QShortcut(key, widget());
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, [this] {
        if (!canFocus())
            return;
        setFocus();
        toggle();
    });
}

void TBitCheckBox::setAlignment(Alignment a) {
    // Any value other than taLeftJustify becomes taRightJustify before the comparison, so only
    // these two are ever stored.
    a = a == taLeftJustify ? taLeftJustify : taRightJustify;
    if (a == m_alignment)
        return;
    m_alignment = a;
    widget()->update();
}

// Changes the state without firing OnClick; only click() does that.
void TBitCheckBox::setState(CheckBoxState s) {
    if (s == m_state)
        return;
    m_state = s;
    widget()->update();
}

void TBitCheckBox::setCtl3D(bool on) {
    if (on == m_ctl3D)
        return;
    m_ctl3D = on;
    widget()->update();
}

// A picture whose width is a multiple of its height also sets the image count: 26x13 gives 2,
// 13x13 gives 1, and 39x13 is limited to 2. Other sizes keep the previous count. A count set by
// setNumGlyphs() must therefore come after the picture, or it may be overwritten.
void TBitCheckBox::setGlyph(CheckBoxState s, const QImage& picture) {
    QImage img = picture.isNull() ? loadBitmapResource(QString::fromLatin1(kResourceNames[s])) : picture;
    m_glyph[s] = withTransparentColour(img);
    if (!img.isNull() && img.height() > 0 && img.width() % img.height() == 0)
        m_numGlyphs[s] = qBound(1, img.width() / img.height(), 2);
    widget()->update();
}

void TBitCheckBox::setNumGlyphs(CheckBoxState s, int n) {
    m_numGlyphs[s] = qBound(1, n, 2);
    widget()->update();
}

void TBitCheckBox::setEnabled(bool on) {
    Control::setEnabled(on);
    widget()->update();
}

void TBitCheckBox::setColor(TColor c) {
    Control::setColor(c);
    widget()->update();
}

void TBitCheckBox::fontChanged() {
    widget()->update();
}

// With m_allowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it grayed is
// skipped, but a grayed state set by code still moves on to checked.
CheckBoxState TBitCheckBox::nextState() const {
    switch (m_state) {
    case cbUnchecked:
        return m_allowGrayed ? cbGrayed : cbChecked;
    case cbChecked:
        return cbUnchecked;
    case cbGrayed:
        return cbChecked;
    }
    return cbUnchecked;
}

void TBitCheckBox::toggle() {
    setState(nextState());
}

void TBitCheckBox::click() {
    if (!enabled())
        return;
    toggle();
    // The state has already changed here, so handlers see the new one. Whether the control can
    // take the focus is tested afterwards, since a handler may have hidden or disabled it.
    OnClick(this);
    if (showing() && canFocus())
        setFocus();
}

BitCheckPaintOption TBitCheckBox::paintOption() const {
    BitCheckPaintOption o;
    QWidget* w = widget();
    o.client = w->rect();
    o.background = toQColor(color());
    o.font = w->font();
    o.caption = m_caption;

    const QImage& strip = m_glyph[m_state];
    const int count = qMax(1, m_numGlyphs[m_state]);
    const int imageWidth = strip.width() / count;
    // The second image of a strip is the disabled one: a 26x13 strip with count 2 is cut at x = 13
    // when disabled. With a single image, both cases use it.
    const int index = (!enabled() && count > 1) ? 1 : 0;
    o.image = strip.copy(index * imageWidth, 0, imageWidth, strip.height());

    const QFontMetrics fm(o.font);
    // Measures the caption as drawn: "&Save" counts as "Save" and "A&&B" as "A&B".
    const QString shown = QString(m_caption).remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const int textHeight = fm.height();
    const int left = m_alignment == taRightJustify ? imageWidth + 4 : 1;
    // With a client height of 17 and a text height of 13, top is 0 and the rectangle covers rows 0
    // to 15. Both QRect corners are inclusive, hence the - 1 terms.
    const int top = (o.client.height() - textHeight) / 2 - 2;
    o.textRect =
        QRect(QPoint(left, top), QPoint(left + fm.horizontalAdvance(shown) - 1, top + textHeight + 3 - 1))
            .intersected(o.client);
    o.textColor = enabled() ? toQColor(font().color())
                            : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    o.embossed = !enabled() && m_ctl3D;
    o.embossColor = QApplication::palette().color(QPalette::Light);
    o.focusFrame = focused();
    o.focusRect = o.textRect.adjusted(-1, -1, 1, 1).intersected(o.client);
    // taRightJustify puts the text to the right of the picture, so the picture sits at the left
    // edge; otherwise it sits at the right edge.
    const int x = m_alignment == taRightJustify ? 0 : o.client.width() - imageWidth;
    o.imagePos = QPoint(x, (o.client.height() - strip.height()) / 2);
    return o;
}

// The order matters: the background goes first and the embossed copy comes before the caption, so
// that the caption covers it.
void TBitCheckBox::paint(QPainter& p, const BitCheckPaintOption& o) {
    p.fillRect(o.client, o.background);
    p.setFont(o.font);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (o.embossed) {
        p.setPen(o.embossColor);
        p.drawText(o.textRect.translated(1, 1), flags, o.caption);
    }
    p.setPen(o.textColor);
    p.drawText(o.textRect, flags, o.caption);
    if (o.focusFrame) {
        QPen pen(o.textColor, 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // drawRect() with a one-pixel pen reaches one pixel past the width and height, so the
        // rectangle is shrunk to keep the frame inside focusRect.
        p.drawRect(o.focusRect.adjusted(0, 0, -1, -1));
    }
    p.drawImage(o.imagePos, o.image);
}

// The table is built once, on first use, and chained to the one of Control.
const PropertyTable& TBitCheckBox::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TBitCheckBox"), &Control::staticProperties());
        t.add(QStringLiteral("Caption"), QStringLiteral("TCaption"), &TBitCheckBox::caption,
              &TBitCheckBox::setCaption);
        addEnum(t, QStringLiteral("Alignment"), QStringLiteral("TLeftRight"), &TBitCheckBox::alignment,
                &TBitCheckBox::setAlignment, alignmentNames());
        t.add(QStringLiteral("AllowGrayed"), QStringLiteral("Boolean"), &TBitCheckBox::allowGrayed,
              &TBitCheckBox::setAllowGrayed);
        t.add(QStringLiteral("Checked"), QStringLiteral("Boolean"), &TBitCheckBox::checked,
              &TBitCheckBox::setChecked);
        addEnum(t, QStringLiteral("State"), QStringLiteral("TCheckBoxState"), &TBitCheckBox::state,
                &TBitCheckBox::setState, checkBoxStateNames());
        t.add(QStringLiteral("Ctl3D"), QStringLiteral("Boolean"), &TBitCheckBox::ctl3D,
              &TBitCheckBox::setCtl3D);
        const QString names[3] = {QStringLiteral("Unchecked"), QStringLiteral("Checked"),
                                  QStringLiteral("Grayed")};
        // Registers a pair for each state, such as "UncheckedGlyph" and "UncheckedNumGlyphs". The
        // lambdas capture state by value because they outlive the loop. Writing a variant that
        // holds no image yields a null QImage, which makes setGlyph() load the default picture.
        for (int s = 0; s < 3; ++s) {
            const auto state = CheckBoxState(s);
            t.addRaw(
                names[s] + QStringLiteral("Glyph"), QStringLiteral("TBitmap"),
                [state](const Component& c) {
                    return QVariant::fromValue(static_cast<const TBitCheckBox&>(c).glyph(state));
                },
                [state](Component& c, const QVariant& v) {
                    static_cast<TBitCheckBox&>(c).setGlyph(state, v.value<QImage>());
                });
            t.addRaw(
                names[s] + QStringLiteral("NumGlyphs"), QStringLiteral("TNumGlyphs"),
                [state](const Component& c) {
                    return QVariant(static_cast<const TBitCheckBox&>(c).numGlyphs(state));
                },
                [state](Component& c, const QVariant& v) {
                    static_cast<TBitCheckBox&>(c).setNumGlyphs(state, v.toInt());
                });
        }
        return t;
    }();
    return table;
}

} // namespace controls
