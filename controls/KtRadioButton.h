#pragma once

#include "controls/CaptionPainter.h"
#include "platform/components/RadioButton.h"

namespace controls {

// A radio button whose caption is painted by itself in its own font, one line, vertically centred.
class TKtRadioButton : public platform::RadioButton {
    Q_OBJECT
public:
    explicit TKtRadioButton(platform::Component* owner);

    CaptionPaintOption captionOption() const;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }
};

} // namespace controls
