#pragma once

#include "platform/components/Form.h"
#include "platform/components/Label.h"
#include "platform/components/SpeedButton.h"

namespace marks {

// The shape chooser: sixteen flat shape buttons in one group, shown next to the button that
// calls it; closing hides it.
class TfrmKTEpsY_01 : public platform::Form {
    Q_OBJECT
public:
    explicit TfrmKTEpsY_01(platform::Component* owner);

    // The button the chooser stands next to when it is activated.
    void SetAnchor(platform::Control* anchor) { m_anchor = anchor; }
    // Puts the chooser below its anchor's left edge.
    void PlaceAtAnchor();
    // The button of a tag (0 to 15).
    platform::SpeedButton* ShapeButton(int tag) const { return m_buttons.value(tag); }

    platform::Label* lblShapeStyle;

private:
    QList<platform::SpeedButton*> m_buttons;
    QPointer<platform::Control> m_anchor;
};

// A picture of a shape number as a button glyph.
QImage shapeGlyph(int shapeNumber, int size);

} // namespace marks
