#pragma once

#include "platform/components/Colors.h"
#include "platform/components/Component.h"
#include "platform/components/Font.h"

#include <QPointF>
#include <QRectF>

#include <functional>

class QImage;
class QPainter;

namespace platform {

class Report;
class ReportBand;

// What a control may read while it prints.
struct PrintContext {
    Report* report = nullptr;
    int pageNumber = 0; // logical page, from 1
    // Where a picture goes when the page keeps pictures beside its recording (the generator's
    // pages); false when it would not take it, and the control draws it itself.
    std::function<bool(QPainter& painter, const QRectF& target, const QImage& image, const QRectF& source)>
        placeImage;
};

// A printed object on a band. Its place is in 96-dpi pixels from the band's top left; the owner
// (usually the layout form) decides its lifetime, the band where it prints.
class ReportControl : public Component {
    Q_OBJECT
public:
    ~ReportControl() override;

    ReportBand* band() const { return m_band; }
    void setBand(ReportBand* band);

    int left() const { return m_left; }
    int top() const { return m_top; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setLeft(int v) { m_left = v; }
    void setTop(int v) { m_top = v; }
    void setWidth(int v) { m_width = std::max(0, v); }
    void setHeight(int v) { m_height = std::max(0, v); }
    void setBounds(int left, int top, int width, int height);

    // A disabled control is not printed.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    Font font() const { return m_font; }
    void setFont(const Font& f) { m_font = f; }
    TColor color() const { return m_color; }
    void setColor(TColor c) { m_color = c; }
    // An opaque control fills its rectangle with its colour before drawing.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }

    // Draws the control with the band's top left at origin; the generator calls it for enabled controls.
    virtual void print(QPainter& painter, const QPointF& origin, const PrintContext& context) = 0;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    explicit ReportControl(Component* owner);
    void fillBackground(QPainter& painter, const QRectF& rect) const;

private:
    friend class ReportBand;
    ReportBand* m_band = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_width = 65;
    int m_height = 17;
    bool m_enabled = true;
    Font m_font;
    TColor m_color = clWhite;
    bool m_transparent = false;
};

// The font as it prints: its pixel size at 96 dpi, so a page scales with the painter.
QFont printFont(const Font& font);

} // namespace platform
