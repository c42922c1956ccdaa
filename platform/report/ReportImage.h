#pragma once

#include "platform/report/ReportControl.h"

#include <QImage>

namespace platform {

// A picture on a band: stretched to the control's rectangle, or drawn at its own size from the
// top left (clipped to the rectangle).
class ReportImage : public ReportControl {
    Q_OBJECT
public:
    explicit ReportImage(Component* owner = nullptr);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage& image) { m_picture = image; }
    bool loadPicture(const QString& path); // false (picture cleared) when the file cannot be read
    void clearPicture() { m_picture = QImage(); }
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    void print(QPainter& painter, const QPointF& origin, const PrintContext& context) override;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace platform
