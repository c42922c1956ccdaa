#pragma once

#include "controls/CaptionPainter.h"
#include "platform/components/CheckBox.h"

namespace controls {

// A check box whose caption is painted by itself in its own font.
class TKTCheckBox : public platform::CheckBox {
    Q_OBJECT
public:
    explicit TKTCheckBox(platform::Component* owner);

    CaptionPaintOption captionOption() const;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }
};

} // namespace controls
