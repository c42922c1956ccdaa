#pragma once

#include "platform/components/SpeedButton.h"

namespace controls {

// A flat speed button whose picture comes by number from the shared picture library, so every
// program shows the same picture for the same function. A number that loads no picture is shown
// as the caption.
class TGSpeedButton : public platform::SpeedButton {
    Q_OBJECT
public:
    explicit TGSpeedButton(platform::Component* owner);

    int glyphIndex() const { return m_glyphIndex; }
    void setGlyphIndex(int n);
    int hintIndex() const { return m_hintIndex; }
    void setHintIndex(int n) { m_hintIndex = n; }

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

private:
    int m_glyphIndex = 0;
    int m_hintIndex = 0;
};

// The text of the dialog shown when a picture cannot be read.
QString bmpErrorText();

} // namespace controls
