#pragma once

#include "marks/MyEntity.h"

namespace marks {

// A fixed text of a shipping mark: a rectangle (or the shape a shape item chose) without outline,
// its caption at the top left, always as large as its text after a resize or a caption change.
class TMyLabel : public TMyEntity {
    Q_OBJECT
public:
    explicit TMyLabel(TCanvasPanel* page);

    void ApplyShapeStyle() override;
    void ShowShapeStyle() override;
    void EndResize() override;
    void CreateAt(TCanvasPanel* page, int width, int height, int left, int top) override;
    void SetCaptionText(const QString& text) override;
    // The ninth slot: asks what the label shows.
    virtual void ChooseContent();

    // The size of an auto-sized label with this font and caption (no accelerator characters),
    // at most TMyReader::MaxExtent each way.
    QSize TextSize() const;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }
};

} // namespace marks
