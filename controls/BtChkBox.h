#pragma once

#include "platform/components/Control.h"
#include "platform/components/ControlTypes.h"

#include <QImage>

class QShortcut;

namespace controls {

class BitCheckBoxWidget;

// Everything one paint of a TBitCheckBox draws, in the control's coordinates.
struct BitCheckPaintOption {
    QRect client;
    QColor background;
    QFont font;
    QString caption;
    QRect textRect;
    QColor textColor;
    bool embossed = false; // disabled with 3-D look: the caption first drawn one pixel down and right
    QColor embossColor;
    bool focusFrame = false;
    QRect focusRect;
    QImage image; // the strip's image for the current state (enabled or disabled)
    QPoint imagePos;
};

// A check box painted entirely by itself from three pictures, one per state.
class TBitCheckBox : public platform::Control {
    Q_OBJECT
public:
    explicit TBitCheckBox(platform::Component* owner);

    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    QString text() const override { return m_caption; }
    void setText(const QString& t) override { setCaption(t); }

    platform::Alignment alignment() const { return m_alignment; }
    void setAlignment(platform::Alignment a);
    bool allowGrayed() const { return m_allowGrayed; }
    void setAllowGrayed(bool on) { m_allowGrayed = on; }
    platform::CheckBoxState state() const { return m_state; }
    void setState(platform::CheckBoxState s);
    bool checked() const { return m_state == platform::cbChecked; }
    void setChecked(bool on) { setState(on ? platform::cbChecked : platform::cbUnchecked); }
    bool ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool on);

    // Setting a null picture loads the default resource of its state.
    QImage glyph(platform::CheckBoxState s) const { return m_glyph[s]; }
    void setGlyph(platform::CheckBoxState s, const QImage& picture);
    int numGlyphs(platform::CheckBoxState s) const { return m_numGlyphs[s]; }
    void setNumGlyphs(platform::CheckBoxState s, int n);

    void setEnabled(bool on) override;
    void setColor(platform::TColor c) override;

    // The state a click moves to.
    platform::CheckBoxState nextState() const;
    void toggle();
    // As a mouse click or the space key: toggle, OnClick, then take the focus.
    void click() override;

    BitCheckPaintOption paintOption() const;
    static void paint(QPainter& p, const BitCheckPaintOption& o);

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void fontChanged() override;

private:
    friend class BitCheckBoxWidget;
    void updateShortcut();

    QString m_caption;
    platform::Alignment m_alignment = platform::taRightJustify;
    bool m_allowGrayed = false;
    platform::CheckBoxState m_state = platform::cbUnchecked;
    bool m_ctl3D = true;
    QImage m_glyph[3];
    int m_numGlyphs[3] = {1, 1, 1};
    QShortcut* m_shortcut = nullptr;
};

} // namespace controls
