/*
 * Makes a shape behave as a text whose size follows its caption and font. Caption changes and
 * resizes both end in EndResize, which fits the shadow to the text before the base class copies it
 * to the label.
 */
#include "marks/MyLabel.h"

#include "marks/CanvasPanel.h"
#include "marks/MarkEditor.h"

#include <QFontMetrics>

namespace marks {

using namespace platform;

TMyLabel::TMyLabel(TCanvasPanel* page) : TMyEntity(page) {
    TMyLabel::ApplyShapeStyle();
    SetObjStyle(osLabel);
}

void TMyLabel::ApplyShapeStyle() {
    TMarkEditor* ed = Editor();
    setCenterCaption(false);
    setShapeType(mstRectangle);
    Pen p = pen();
    p.setStyle(psClear);
    p.setColor(Page()->color());
    setPen(p);
    setGradientColor(ed->FillColor());
    setGradient(ed->Gradient());
    setFilled(ed->Filled());
    ed->MarkModified();
}

void TMyLabel::ShowShapeStyle() {
    TMarkEditor* ed = Editor();
    ed->SetFillColor(gradientColor());
    ed->SetGradient(gradient());
    ed->SetFilled(filled());
}

// The answer goes into the editor's caption, from which ApplyFontStyle later takes it, so CreateAt
// calls this first. A declined question gives "text".
void TMyLabel::ChooseContent() {
    QString answer;
    TMarkEditor* ed = Editor();
    ed->SetCaption(ed->AskText(ed->Caption(), answer) ? answer : QStringLiteral("text"));
}

void TMyLabel::CreateAt(TCanvasPanel* page, int width, int height, int left, int top) {
    ChooseContent();
    TMyEntity::CreateAt(page, width, height, left, top);
    SetObjStyle(osLabel);
}

QSize TMyLabel::TextSize() const {
    const QFontMetrics fm(font().toQFont());
    // An empty caption still gets a width of 1.
    return QSize(qMax(1, fm.horizontalAdvance(caption())), fm.height());
}

// A drag can shift the label, but its size is replaced by that of the text.
void TMyLabel::EndResize() {
    const QSize size = TextSize();
    Shadle()->setBounds(Shadle()->left(), Shadle()->top(), size.width(), size.height());
    TMyEntity::EndResize();
}

void TMyLabel::SetCaptionText(const QString& text) {
    setCaption(text);
    // EndResize takes the position from the shadow, which may still stand where an earlier drag
    // left it.
    Shadle()->setBounds(left(), top(), width(), height());
    EndResize();
}

const PropertyTable& TMyLabel::staticProperties() {
    static const PropertyTable table(QStringLiteral("TMyLabel"), &TMyEntity::staticProperties());
    return table;
}

} // namespace marks
