// The style bar: what the entities read and write, and the user's changes to it.
#include "marks/KtEpsF_01.h"

#include "marks/CanvasPanel.h"
#include "marks/KtEpsX_01.h"
#include "marks/KtEpsY_01.h"
#include "marks/KtEpsZ_01.h"
#include "marks/MyEntity.h"
#include "marks/ShapeItems.h"

#include "controls/KtRadioGroup.h"
#include "platform/components/CheckBox.h"
#include "platform/components/ComboBox.h"
#include "platform/components/CommonDialogs.h"
#include "platform/components/ComponentStream.h"
#include "platform/components/Edit.h"
#include "platform/components/MarkShape.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/Panel.h"
#include "platform/components/Screen.h"
#include "platform/components/SpeedButton.h"
#include "platform/system/IniFile.h"

namespace marks {

using namespace platform;

namespace {

// The pen styles in the order of the line-style list.
const PenStyle listedPenStyles[6] = {psSolid, psDash, psDashDot, psDashDotDot, psDot, psClear};

// Raises the counter for as long as the object lives, so change handlers can tell a write by the
// program from one by the user. It counts instead of setting a flag because setters nest:
// ApplyStyleDefaults() calls SetShapeType(), the count goes 1, 2, 1, and the outer write is still
// marked. Give it a name when using it, as an unnamed temporary would be gone at the end of its
// own statement.
struct Writing {
    int& n;
    explicit Writing(int& counter) : n(counter) { ++n; }
    ~Writing() { --n; }
};

} // namespace

int TfrmKTEpsF_01::ShapeType() const {
    return SampleShape->shapeType();
}

// The chooser form must already exist, as its button is pressed here. A shape type without a tag
// presses button 0, but the sample still keeps the type it was given, and ShapeType() returns
// that.
void TfrmKTEpsF_01::SetShapeType(int shapeType) {
    Writing w(m_styleWriting);
    const int tag = shapeItemTag(shapeType);
    ShapeChooser->ShapeButton(tag < 0 ? 0 : tag)->setDown(true);
    SampleShape->setShapeType(shapeType);
}

// With nothing selected the index is -1, and the answer is a solid line.
PenStyle TfrmKTEpsF_01::PenStyle() const {
    const int i = cboPenStyle->itemIndex();
    return i >= 0 && i < 6 ? listedPenStyles[i] : psSolid;
}

void TfrmKTEpsF_01::SetPenStyle(platform::PenStyle style) {
    Writing w(m_styleWriting);
    // A style that is not in the table leaves the selection as it was.
    for (int i = 0; i < 6; ++i)
        if (listedPenStyles[i] == style)
            cboPenStyle->setItemIndex(i);
    ShapeStyleChanged();
}

int TfrmKTEpsF_01::LineWidth() const {
    return cboLineWidth->itemIndex() + 1;
}

void TfrmKTEpsF_01::SetLineWidth(int width) {
    Writing w(m_styleWriting);
    // A width outside the list falls back to the first entry: with the five listed widths, 3
    // selects index 2, while 0 or 7 selects index 0, which is width 1.
    cboLineWidth->setItemIndex(width >= 1 && width <= cboLineWidth->count() ? width - 1 : 0);
    ShapeStyleChanged();
}

TColor TfrmKTEpsF_01::LineColor() const {
    return pnlLineColor->color();
}

void TfrmKTEpsF_01::SetLineColor(TColor c) {
    Writing w(m_styleWriting);
    pnlLineColor->setColor(c);
    ShapeStyleChanged();
}

TColor TfrmKTEpsF_01::FillColor() const {
    return pnlFillColor->color();
}

void TfrmKTEpsF_01::SetFillColor(TColor c) {
    Writing w(m_styleWriting);
    pnlFillColor->setColor(c);
    ShapeStyleChanged();
}

TColor TfrmKTEpsF_01::FontColor() const {
    return pnlFontColor->color();
}

// Needs no ShapeStyleChanged(), unlike the line and fill colours, because the sample does not show
// the font colour.
void TfrmKTEpsF_01::SetFontColor(TColor c) {
    Writing w(m_styleWriting);
    pnlFontColor->setColor(c);
}

bool TfrmKTEpsF_01::Gradient() const {
    return chkGradient->checked();
}

void TfrmKTEpsF_01::SetGradient(bool on) {
    Writing w(m_styleWriting);
    chkGradient->setChecked(on);
}

bool TfrmKTEpsF_01::Filled() const {
    return chkFilled->checked();
}

void TfrmKTEpsF_01::SetFilled(bool on) {
    Writing w(m_styleWriting);
    chkFilled->setChecked(on);
}

QString TfrmKTEpsF_01::FontName() const {
    return cboFontName->text();
}

void TfrmKTEpsF_01::SetFontName(const QString& name) {
    Writing w(m_styleWriting);
    int i = cboFontName->indexOf(name);
    // A font this machine lacks is still the entity's: the list offers it, so a change of size
    // or style does not swap it for another.
    if (i < 0 && !name.isEmpty())
        i = cboFontName->addItem(name);
    // For an empty name that is not in the list the index is still negative, which clears the
    // selection.
    cboFontName->setItemIndex(i);
}

int TfrmKTEpsF_01::FontSize() const {
    bool ok = false;
    const int size = cboFontSize->text().trimmed().toInt(&ok);
    // Text that is not a whole number counts as 12, and a number is held within the limits. " 14 "
    // gives 14 because the text is trimmed first.
    return ok ? qBound(MinFontSize, size, MaxFontSize) : 12;
}

void TfrmKTEpsF_01::SetFontSize(int size) {
    Writing w(m_styleWriting);
    cboFontSize->setText(QString::number(qBound(MinFontSize, size, MaxFontSize)));
}

void TfrmKTEpsF_01::FontSizeChanged() {
    // A size typed outside what a drawing holds shows as the nearest size it can hold.
    bool ok = false;
    const int typed = cboFontSize->text().trimmed().toInt(&ok);
    // Text that is no number is left alone, so a half-typed entry is not overwritten.
    // SetFontSize() marks its write, so a change event raised by it does not reach the entity; the
    // call below then applies the corrected size once.
    if (ok && typed != FontSize())
        SetFontSize(typed);
    FontStyleChanged();
}

// Packs the four buttons into one bit set, with the values given in TMarkEditor: bold and
// underline down give 1 | 4 = 5. SetFontStyle() unpacks it the same way.
int TfrmKTEpsF_01::FontStyle() const {
    return (sb_fsBold->down() ? fsBold : 0) | (sb_fsItalic->down() ? fsItalic : 0) |
           (sb_fsUnderline->down() ? fsUnderline : 0) | (sb_fsStrikeOut->down() ? fsStrikeOut : 0);
}

void TfrmKTEpsF_01::SetFontStyle(int style) {
    Writing w(m_styleWriting);
    sb_fsBold->setDown(style & fsBold);
    sb_fsItalic->setDown(style & fsItalic);
    sb_fsUnderline->setDown(style & fsUnderline);
    sb_fsStrikeOut->setDown(style & fsStrikeOut);
}

QString TfrmKTEpsF_01::Caption() const {
    return edShapeCaption->text();
}

void TfrmKTEpsF_01::SetCaption(const QString& caption) {
    Writing w(m_styleWriting);
    edShapeCaption->setText(caption);
}

void TfrmKTEpsF_01::PressSelectTool() {
    if (!sbSelectObj->down())
        sbSelectObj->setDown(true);
}

bool TfrmKTEpsF_01::IsSelectToolDown() const {
    return sbSelectObj->down();
}

// Without a program path there is no ini file to look for, and the list is empty. The dialog then
// still accepts typed text.
QStringList TfrmKTEpsF_01::FixedTexts() const {
    const QString exePath = Temple->value(QStringLiteral("_ExePath"));
    if (exePath.trimmed().isEmpty())
        return {};
    return IniFile(marksIniPath(exePath)).ReadSection(QStringLiteral("ConstCaption"));
}

// Each round opens a new dialog with the last text, so an over-long entry comes back for editing.
// Cancel in any round returns false and leaves answer untouched.
bool TfrmKTEpsF_01::AskText(const QString& current, QString& answer) {
    QString text = current;
    for (;;) {
        TfrmKTEpsX_01 dialog(nullptr);
        dialog.cboInputCaption->setItems(FixedTexts());
        dialog.cboInputCaption->setText(text);
        if (dialog.showModal() != mrOk)
            return false;
        text = dialog.cboInputCaption->text();
        // A drawing stores texts up to a size: a longer one is asked again, nothing of it lost.
        const qint64 bytes = text.toUtf8().size();
        // The limit counts UTF-8 bytes, not characters: a common Chinese character takes three, so
        // 100 of them need 300 bytes. A text of exactly the limit is accepted.
        if (bytes <= StreamLimits().maxTextBytes)
            break;
        messageDialog(QStringLiteral("文字過長 (%1 位元組), 最多 %2 位元組, 請縮短。")
                          .arg(bytes)
                          .arg(StreamLimits().maxTextBytes),
                      mtWarning, mbOK);
    }
    answer = text;
    return true;
}

QString TfrmKTEpsF_01::AskDataField(const QString& currentLead) {
    TfrmKTEpsZ_01 dialog(nullptr);
    QStringList leads;
    int current = -1;
    // Every entry adds one lead, even a duplicate, so a list index is also an index into
    // m_dataFields. When several entries share the current lead, the first one is preselected.
    for (const DataFieldEntry& e : m_dataFields) {
        if (current < 0 && e.lead == currentLead)
            current = int(leads.size());
        leads.append(e.lead);
    }
    dialog.cboDataField->setItems(leads);
    // An unknown lead preselects the first field, or nothing when there are no fields. Cancel does
    // not return that preselection: it goes by current, which is still -1.
    dialog.cboDataField->setItemIndex(current >= 0 ? current : (leads.isEmpty() ? -1 : 0));
    if (dialog.showModal() == mrOk) {
        const int chosen = dialog.cboDataField->itemIndex();
        return chosen >= 0 && chosen < m_dataFields.size() ? m_dataFields[chosen].entry : QString();
    }
    return current >= 0 ? m_dataFields[current].entry : QString();
}

void TfrmKTEpsF_01::ApplyStyleDefaults() {
    // Held for the whole method, so the defaults reach the controls and the sample but not an
    // entity that happens to be active.
    Writing w(m_styleWriting);
    const QStringList fonts = Screen::instance().fonts();
    cboFontName->setItems(fonts);
    // Times New Roman is preferred, then the first font of the screen, and no selection when there
    // are none.
    const int times = cboFontName->indexOf(QStringLiteral("Times New Roman"));
    cboFontName->setItemIndex(times >= 0 ? times : (fonts.isEmpty() ? -1 : 0));
    cboPenStyle->setItemIndex(0);
    cboLineWidth->setItemIndex(0);
    SetShapeType(mstRectangle);
    pnlLineColor->setColor(clBlack);
    pnlFillColor->setColor(clWhite);
    pnlFontColor->setColor(clBlack);
    chkGradient->setChecked(false);
    chkFilled->setChecked(false);
    cboFontSize->setText(QStringLiteral("24"));
    PressSelectTool();
    ShapeStyleChanged();
}

// Serves both the user's changes and the setters. The sample is updated in either case, so it also
// follows values that an entity writes into the bar.
void TfrmKTEpsF_01::ShapeStyleChanged() {
    // The sample shows the line and the fill colour of the style bar.
    Pen p = SampleShape->pen();
    p.setStyle(PenStyle());
    p.setWidth(LineWidth());
    p.setColor(LineColor());
    SampleShape->setPen(p);
    SampleShape->setGradientColor(FillColor());
    // During a write by the program the values usually come from the entity, and must not be
    // applied back to it while only some of them are set.
    if (m_styleWriting > 0)
        return;
    // There may be no page yet or no current entity, and only an active entity takes the new
    // style. Otherwise the change just stays in the bar.
    TMyEntity* e = m_page ? m_page->CurrentEntity() : nullptr;
    if (e && e->IsActive())
        e->ApplyShapeStyle();
}

void TfrmKTEpsF_01::FontStyleChanged() {
    if (m_styleWriting > 0)
        return;
    TMyEntity* e = m_page ? m_page->CurrentEntity() : nullptr;
    if (e && e->IsActive())
        e->ApplyFontStyle();
}

// Cancel, or choosing the colour already shown, ends here without touching the entity. Otherwise
// the panel is set first, because the change methods lead to code that reads the colour from the
// bar.
void TfrmKTEpsF_01::ChooseColor(Panel* panel, bool fontColour) {
    ColorDialog1->setColor(panel->color());
    if (!ColorDialog1->execute() || ColorDialog1->color() == panel->color())
        return;
    panel->setColor(ColorDialog1->color());
    fontColour ? FontStyleChanged() : ShapeStyleChanged();
}

// Needs the controls of BuildStyleBar() to exist. The font size has its own handler, which
// corrects the typed value before passing on to FontStyleChanged().
void TfrmKTEpsF_01::WireStyleBar() {
    auto shapeChange =
        NotifyEvent([this](Component*) { ShapeStyleChanged(); }, this, QStringLiteral("ShapeStyle"));
    auto fontChange =
        NotifyEvent([this](Component*) { FontStyleChanged(); }, this, QStringLiteral("FontStyle"));
    cboPenStyle->OnChange = shapeChange;
    cboLineWidth->OnChange = shapeChange;
    chkFilled->OnClick = shapeChange;
    chkGradient->OnClick = shapeChange;
    cboFontName->OnChange = fontChange;
    cboFontSize->OnChange =
        NotifyEvent([this](Component*) { FontSizeChanged(); }, this, QStringLiteral("FontSize"));
    for (SpeedButton* b : {sb_fsBold, sb_fsItalic, sb_fsUnderline, sb_fsStrikeOut})
        b->OnClick = fontChange;
    const struct {
        Panel* panel;
        bool font;
    } colours[] = {{pnlLineColor, false}, {pnlFillColor, false}, {pnlFontColor, true}};
    for (const auto& c : colours) {
        // The lambda copies c, since the table and the loop variable are gone by the time the
        // mouse is used. The panel it points to lives on with the form.
        c.panel->OnMouseUp = MouseEvent(
            [this, c](Component*, MouseButton b, ShiftState, int, int) {
                if (b == MouseButton::Left)
                    ChooseColor(c.panel, c.font);
            },
            this, QStringLiteral("ChooseColor"));
    }
    rgScaleUnit->OnClick =
        NotifyEvent([this](Component*) { ApplyScaleUnit(); }, this, QStringLiteral("ScaleUnit"));
    sbChoiceShape->OnClick =
        NotifyEvent([this](Component*) { ShowShapeChooser(); }, this, QStringLiteral("ChoiceShape"));
}

} // namespace marks
