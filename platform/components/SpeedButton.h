#pragma once

#include "platform/components/Control.h"

#include <QImage>

class QToolButton;

namespace platform {

// A tool button with a picture. The glyph is a horizontal strip of NumGlyphs images (up, disabled,
// ...). Buttons with the same GroupIndex (> 0) on one parent stay down one at a time.
class SpeedButton : public Control {
    Q_OBJECT
public:
    explicit SpeedButton(Component* owner);

    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    QString text() const override { return m_caption; }
    void setText(const QString& t) override { setCaption(t); }

    QImage glyph() const { return m_glyph; }
    void setGlyph(const QImage& image); // a null image removes the picture
    int numGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int n);
    bool flat() const { return m_flat; }
    void setFlat(bool on);
    bool down() const { return m_down; }
    void setDown(bool on);
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int g);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool on) { m_allowAllUp = on; }
    // The image shown in the current state, cut from the strip.
    QImage currentImage() const;

    void click() override;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QToolButton* toolButton() const;
    void updateLook();
    void releaseOthers();

    QString m_caption;
    QImage m_glyph;
    int m_numGlyphs = 1;
    bool m_flat = false;
    bool m_down = false;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
};

} // namespace platform
