#pragma once

#include "platform/components/Colors.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

namespace controls {

// The room the system's round or square box takes before the caption, by font size in points.
int captionIndent(int pointSize);

// What a self-painted caption draws over the system's look.
struct CaptionPaintOption {
    QRect fillRect; // filled and outlined in the control's colour first
    QRect textRect; // the caption goes in here
    QColor background;
    QColor textColor;
    QFont font;
    QString text;
    int flags = 0; // Qt alignment and text flags
};

void paintCaption(QPainter& p, const CaptionPaintOption& o);

// Lets the widget paint its own look, then paints the caption from the option the callback gives.
class CaptionOverlay : public QObject {
public:
    CaptionOverlay(QWidget* widget, std::function<CaptionPaintOption()> option);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    std::function<CaptionPaintOption()> m_option;
};

// The text colour of a caption: the font's colour, or the grey-text colour when disabled.
QColor captionTextColor(platform::TColor fontColor, bool enabled);

} // namespace controls
