/*
 * Builds the borderless window of shape buttons and draws their glyphs. The constructor makes one
 * button per shape item in tag order, and ShapeButton() relies on that order to find a button by
 * its tag. On activation the window moves below its anchor, so the anchor has to be set before it
 * is shown.
 */
#include "marks/KtEpsY_01.h"

#include "marks/FormBuilder.h"
#include "marks/ShapeItems.h"

#include "platform/components/MarkShapePainter.h"

#include <QPainter>
#include <QWidget>

namespace marks {

using namespace platform;

QImage shapeGlyph(int shapeNumber, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    MarkShapeLook look;
    look.shapeType = shapeNumber;
    // A clear brush leaves the shape's inside transparent, so the button face shows through.
    look.brush.setStyle(bsClear);
    paintMarkShape(p, QRect(2, 2, size - 4, size - 4), look);
    return image;
}

TfrmKTEpsY_01::TfrmKTEpsY_01(Component* owner) : Form(owner) {
    setName(QStringLiteral("frmKTEpsY"));
    setBorderStyle(BorderStyle::None);
    setCaption(QString());
    const int size = 28, columns = 4;
    setBounds(0, 0, 12 + columns * (size + 2), 30 + 4 * (size + 2) + 6);
    lblShapeStyle = makeControl<Label>(this, this, QStringLiteral("lblShapeStyle"), 8, 6, 100, 16);
    lblShapeStyle->setCaption(QStringLiteral("Shape Style"));
    for (int tag = 0; tag < ShapeItemCount; ++tag) {
        const ShapeItem& item = shapeItem(tag);
        // Tags fill the grid row by row: tag 6 is column 2, row 1, so its button stands at left 6
        // + 2 * 30 = 66 and top 28 + 30 = 58.
        auto* b = makeControl<SpeedButton>(this, this, QStringLiteral("sbShape%1").arg(tag),
                                           6 + (tag % columns) * (size + 2),
                                           28 + (tag / columns) * (size + 2), size, size);
        b->setTag(tag);
        b->setFlat(true);
        b->setGroupIndex(1);
        b->setHint(QString::fromUtf8(item.hint));
        b->setShowHint(true);
        b->setGlyph(shapeGlyph(item.shapeNumber, size - 6));
        m_buttons.append(b);
    }
    OnActivate = NotifyEvent([this](Component*) { PlaceAtAnchor(); }, this, QStringLiteral("FormActivate"));
}

void TfrmKTEpsY_01::PlaceAtAnchor() {
    if (!m_anchor || !m_anchor->widget() || !widget())
        return;
    const QPoint below = m_anchor->widget()->mapToGlobal(QPoint(0, m_anchor->height()));
    widget()->move(below);
}

} // namespace marks
