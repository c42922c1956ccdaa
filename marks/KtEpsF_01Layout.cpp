// The editor's components: status bar, style bar, tool bar, page area and the entities' menu.
#include "marks/KtEpsF_01.h"

#include "marks/FormBuilder.h"
#include "marks/ShapeItems.h"

#include "controls/KtRadioGroup.h"
#include "platform/components/CheckBox.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Label.h"
#include "platform/components/MarkShape.h"
#include "platform/components/MenuItem.h"
#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/Ruler.h"
#include "platform/components/ScrollBox.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/StatusBar.h"

namespace marks {

using namespace platform;

namespace {

// The label starts 4 pixels below the given row top. For row 6 it covers 10 to 26, inside the 6 to
// 28 of a 22-pixel control beside it, so callers pass the same top for a caption and its control.
Label* makeCaption(Component* owner, Control* parent, const QString& name, const QString& text, int left,
                   int top) {
    auto* l = makeControl<Label>(owner, parent, name, left, top + 4, 40, 16);
    l->setCaption(text);
    return l;
}

// The panel is both the swatch and the store of the setting: LineColor(), FillColor() and
// FontColor() read the colour straight back from it, so the colour given here is also the first
// value of the setting.
Panel* colourPanel(Component* owner, Control* parent, const QString& name, const QString& hint, TColor colour,
                   int left, int top) {
    auto* p = makeControl<Panel>(owner, parent, name, left, top, 22, 22);
    p->setBevelOuter(bvLowered);
    p->setColor(colour);
    p->setHint(hint);
    p->setShowHint(true);
    return p;
}

// The hint text doubles as the caption. Left 4 and width 112 leave 4 pixels on either side of the
// 120-pixel tool panel, so a change of that panel's width has to be matched here.
SpeedButton* toolButton(Component* owner, Control* parent, const QString& name, const QString& hint,
                        int top) {
    auto* b = makeControl<SpeedButton>(owner, parent, name, 4, top, 112, 24);
    b->setCaption(hint);
    b->setHint(hint);
    b->setShowHint(true);
    return b;
}

} // namespace

void TfrmKTEpsF_01::BuildStatusBar() {
    StatusBar1 = new StatusBar(this);
    StatusBar1->setName(QStringLiteral("StatusBar1"));
    StatusBar1->setParentControl(this);
    StatusBar1->setAlign(Align::Bottom);
    // The order of the widths fixes the index of each pane: 0 is 350 wide, 1 is 60, 2 is 80 and 3
    // is 250. Inserting one in the middle would shift the panes after it.
    for (int w : {350, 60, 80, 250})
        StatusBar1->panels()->add()->setWidth(w);
}

// The controls stand at fixed positions in two rows, tops 6 and 34, on a bar 64 high. They hold
// the editor's style settings themselves, so this has to run before WireStyleBar(),
// ApplyStyleDefaults() or a style getter or setter, which use the pointers set here.
void TfrmKTEpsF_01::BuildStyleBar() {
    pnlShapeControl = makeControl<Panel>(this, this, QStringLiteral("pnlShapeControl"), 0, 0, 800, 64);
    pnlShapeControl->setAlign(Align::Top);
    Panel* bar = pnlShapeControl;

    makeCaption(this, bar, QStringLiteral("lblShapeStyle"), QStringLiteral("圖形"), 6, 6);
    SampleShape = makeControl<MarkShape>(this, bar, QStringLiteral("SampleShape"), 40, 6, 66, 22);
    // The sample is always filled and with a gradient, whatever the two check boxes say.
    // ShapeStyleChanged() shows the fill colour through the gradient colour alone.
    SampleShape->setGradient(true);
    SampleShape->setFilled(true);
    sbChoiceShape = makeControl<SpeedButton>(this, bar, QStringLiteral("sbChoiceShape"), 108, 6, 22, 22);
    sbChoiceShape->setCaption(QStringLiteral("▼"));
    sbChoiceShape->setHint(QStringLiteral("選擇圖形"));
    sbChoiceShape->setShowHint(true);

    makeCaption(this, bar, QStringLiteral("lblLineStyle"), QStringLiteral("線條"), 140, 6);
    cboPenStyle = makeControl<ComboBox>(this, bar, QStringLiteral("cboPenStyle"), 172, 6, 120, 22);
    cboPenStyle->setStyle(csOwnerDrawFixed);
    // The position in this list is the setting: PenStyle() and SetPenStyle() translate it through
    // listedPenStyles, so the two lists must keep the same order and length. The last entry, index
    // 5, stands for psClear.
    cboPenStyle->setItems({QStringLiteral("_____________"), QStringLiteral("__  __  __  __ "),
                           QStringLiteral("__ . __ . __ ."), QStringLiteral("__ . . __ . . __ . ."),
                           QStringLiteral(" . . . . . . . . . . . "), QStringLiteral("無")});
    cboPenStyle->setHint(QStringLiteral("選擇線條樣式"));
    makeCaption(this, bar, QStringLiteral("lblLineWidth"), QStringLiteral("粗細"), 300, 6);
    cboLineWidth = makeControl<ComboBox>(this, bar, QStringLiteral("cboLineWidth"), 332, 6, 44, 22);
    cboLineWidth->setStyle(csDropDownList);
    // The widths must run from 1 without a gap, because LineWidth() returns the index plus one and
    // never reads the text. Index 2 is the entry "3" and gives width 3.
    cboLineWidth->setItems({"1", "2", "3", "4", "5"});
    cboLineWidth->setHint(QStringLiteral("選擇線條粗細"));
    makeCaption(this, bar, QStringLiteral("lblLineColor"), QStringLiteral("線條顏色"), 384, 6);
    pnlLineColor = colourPanel(this, bar, QStringLiteral("pnlLineColor"), QStringLiteral("選擇線條顏色"),
                               clBlack, 444, 6);
    makeCaption(this, bar, QStringLiteral("lblFillColor"), QStringLiteral("填充顏色"), 474, 6);
    pnlFillColor = colourPanel(this, bar, QStringLiteral("pnlFillColor"), QStringLiteral("選擇填充顏色"),
                               clWhite, 534, 6);
    chkFilled = makeControl<CheckBox>(this, bar, QStringLiteral("chkFilled"), 566, 8, 56, 18);
    chkFilled->setCaption(QStringLiteral("填滿"));
    chkFilled->setHint(QStringLiteral("是否填滿色彩"));
    chkGradient = makeControl<CheckBox>(this, bar, QStringLiteral("chkGradient"), 624, 8, 56, 18);
    chkGradient->setCaption(QStringLiteral("漸層"));
    chkGradient->setHint(QStringLiteral("是否使用漸層效果"));

    makeCaption(this, bar, QStringLiteral("lblFontName"), QStringLiteral("字型"), 6, 34);
    // The list stays empty here. ApplyStyleDefaults() fills it with the screen's fonts, and
    // SetFontName() may add others.
    cboFontName = makeControl<ComboBox>(this, bar, QStringLiteral("cboFontName"), 40, 34, 150, 22);
    cboFontName->setStyle(csDropDownList);
    cboFontName->setHint(QStringLiteral("選擇字型"));
    makeCaption(this, bar, QStringLiteral("lblFontSize"), QStringLiteral("大小"), 198, 34);
    // Unlike the font and width lists, this one is not set to csDropDownList, as sizes outside the
    // list can be typed. FontSize() therefore parses the text instead of using the index.
    cboFontSize = makeControl<ComboBox>(this, bar, QStringLiteral("cboFontSize"), 230, 34, 56, 22);
    cboFontSize->setItems({"8", "9", "10", "11", "12", "14", "18", "24", "48", "64", "96", "128"});
    cboFontSize->setText(QStringLiteral("24"));
    cboFontSize->setHint(QStringLiteral("選擇字體大小"));
    // Each row holds the address of a member pointer, so the loop can create the button and store
    // it in its member. Captions and hints are read as UTF-8 because the hints are Chinese, while
    // the names are plain Latin-1.
    const struct {
        SpeedButton** button;
        const char* name;
        const char* caption;
        const char* hint;
    } styles[] = {{&sb_fsBold, "sb_fsBold", "B", "粗體"},
                  {&sb_fsItalic, "sb_fsItalic", "I ", "斜體"},
                  {&sb_fsUnderline, "sb_fsUnderline", "U", "底線"},
                  {&sb_fsStrikeOut, "sb_fsStrikeOut", "S", "刪除線"}};
    // The buttons land at 294, 318, 342 and 366 in groups 10 to 13. The last one ends at 388, just
    // before the font colour caption at 396, so a fifth button would need the controls to its
    // right moved.
    int x = 294, group = 10;
    for (const auto& s : styles) {
        auto* b = makeControl<SpeedButton>(this, bar, QString::fromLatin1(s.name), x, 34, 22, 22);
        b->setCaption(QString::fromUtf8(s.caption));
        b->setHint(QString::fromUtf8(s.hint));
        // A group of its own that may be all up: each toggles alone.
        b->setGroupIndex(group++);
        b->setAllowAllUp(true);
        *s.button = b;
        x += 24;
    }
    makeCaption(this, bar, QStringLiteral("lblFontColor"), QStringLiteral("字體顏色"), 396, 34);
    pnlFontColor = colourPanel(this, bar, QStringLiteral("pnlFontColor"), QStringLiteral("選擇字體顏色"),
                               clBlack, 456, 34);
    // The frame starts above the second row, at 26, and ends at 62, which still fits the bar's
    // height of 64.
    rgScaleUnit =
        makeControl<controls::TKtRadioGroup>(this, bar, QStringLiteral("rgScaleUnit"), 490, 26, 200, 36);
    rgScaleUnit->setCaption(QStringLiteral("單位制"));
    rgScaleUnit->setColumns(2);
    rgScaleUnit->setItems({QStringLiteral("公分 (cm)"), QStringLiteral("英吋 (inch)")});
    rgScaleUnit->setItemIndex(0);
    // This box is never shown by the code here. It only stores the text that SetCaption() writes
    // and Caption() returns.
    edShapeCaption = makeControl<Edit>(this, bar, QStringLiteral("edShapeCaption"), 700, 6, 80, 22);
    edShapeCaption->setVisible(false);

    // This covers the combo boxes and check boxes, which were given a hint but not told to show
    // it. It must stay after the last control is created, since a control added later would be
    // missed.
    for (Control* c : bar->controls())
        c->setShowHint(true);
}

void TfrmKTEpsF_01::BuildToolBar() {
    pnlTool = makeControl<Panel>(this, this, QStringLiteral("pnlTool"), 0, 0, 120, 400);
    pnlTool->setAlign(Align::Left);
    int top = 4;
    // Returns the top for one control and moves on by 26: the 24-pixel height and 2 pixels of
    // space. The gap is added before the control, to set off a new block. The first tops are 4, 30
    // and 56; after the eighth button the next free top is 212, and next(8) returns 220. Every
    // call advances the position, so call it once per control, in the order they appear.
    auto next = [&top](int gap = 0) {
        const int t = top + gap;
        top = t + 26;
        return t;
    };
    sbNewFile = toolButton(this, pnlTool, QStringLiteral("sbNewFile"), QStringLiteral("開啟新檔"), next());
    sbOpenFile = toolButton(this, pnlTool, QStringLiteral("sbOpenFile"), QStringLiteral("開啟舊檔"), next());
    sbSaveFile = toolButton(this, pnlTool, QStringLiteral("sbSaveFile"), QStringLiteral("儲存檔案"), next());
    sbSaveAs = toolButton(this, pnlTool, QStringLiteral("sbSaveAs"), QStringLiteral("另存新檔"), next());
    sbPageSetup =
        toolButton(this, pnlTool, QStringLiteral("sbPageSetup"), QStringLiteral("設定圖檔大小"), next());
    btnPreview = makeControl<Button>(this, pnlTool, QStringLiteral("btnPreview"), 4, next(), 112, 24);
    btnPreview->setCaption(QStringLiteral("預覽"));
    sbSetPrinter =
        toolButton(this, pnlTool, QStringLiteral("sbSetPrinter"), QStringLiteral("設定印表紙張"), next());
    sbPrint = toolButton(this, pnlTool, QStringLiteral("sbPrint"), QStringLiteral("列印..."), next());
    // The editor neither sizes, previews nor prints a mark: those buttons are there, greyed.
    for (Control* idle : std::initializer_list<Control*>{sbPageSetup, btnPreview, sbSetPrinter, sbPrint})
        idle->setEnabled(false);
    sbSelectObj =
        toolButton(this, pnlTool, QStringLiteral("sbSelectObj"), QStringLiteral("選擇物件"), next(8));
    sbShape = toolButton(this, pnlTool, QStringLiteral("sbShape"), QStringLiteral("建立圖形"), next());
    sbText = toolButton(this, pnlTool, QStringLiteral("sbText"), QStringLiteral("建立文字"), next());
    sbText->setTag(1);
    sbDbText =
        toolButton(this, pnlTool, QStringLiteral("sbDbText"), QStringLiteral("建立資料欄位文字"), next());
    sbDbText->setTag(2);
    // One shared group makes these tools exclude each other: pressing one releases the others.
    // PressSelectTool() and IsSelectToolDown() depend on that. The delete button stays out of the
    // group because it is an action and not a mode.
    for (SpeedButton* b : {sbSelectObj, sbShape, sbText, sbDbText})
        b->setGroupIndex(1);
    sbDelete = toolButton(this, pnlTool, QStringLiteral("sbDelete"), QStringLiteral("刪除物件"), next(8));
    btnOK = makeControl<Button>(this, pnlTool, QStringLiteral("btnOK"), 4, next(8), 112, 24);
    btnOK->setCaption(QStringLiteral("確定"));
}

void TfrmKTEpsF_01::BuildPageArea() {
    sbPageControler = makeControl<ScrollBox>(this, this, QStringLiteral("sbPageControler"), 0, 0, 400, 400);
    // Client alignment takes the space left by the bars aligned to the edges, so the 400 by 400
    // given above is only a starting size.
    sbPageControler->setAlign(Align::Client);
    sbPageControler->setColor(clGray);
    // The page starts at 22, 22, leaving a 2-pixel gap after the 20-pixel rulers. The rulers below
    // repeat its offset and its length of 377, and the three have to change together to stay in
    // line.
    pnlPageSample =
        makeControl<Panel>(this, sbPageControler, QStringLiteral("pnlPageSample"), 22, 22, 377, 377);
    pnlPageSample->setVisible(false);
    rlHort = makeControl<Ruler>(this, sbPageControler, QStringLiteral("rlHort"), 22, 0, 377, 20);
    rlVert = makeControl<Ruler>(this, sbPageControler, QStringLiteral("rlVert"), 0, 22, 20, 377);
    rlVert->setOrientation(roVertical);
    for (Ruler* r : {rlHort, rlVert}) {
        r->setCaption(QStringLiteral(" cm "));
        r->setColor(clYellow);
        // The unit size is in pixels per ruler unit, so a ruler 377 long shows 377 / 37.7953, or
        // nearly ten units.
        r->setUnitSize(37.7953);
        r->setBigTick(45);
        r->setMiddleTick(35);
        r->setSmallTick(15);
    }
}

void TfrmKTEpsF_01::BuildPopupMenu() {
    PopupMenu1 = new PopupMenu(this);
    PopupMenu1->setName(QStringLiteral("PopupMenu1"));
    // The form owns each item and so frees it, while the parent argument only decides the menu it
    // appears in. Passing miShape as parent makes a submenu entry.
    auto item = [this](MenuItem* parent, const QString& name, const QString& text) {
        auto* m = new MenuItem(this);
        m->setName(name);
        m->setCaption(text);
        parent->add(m);
        return m;
    };
    miShape = item(PopupMenu1->items(), QStringLiteral("miShape"), QStringLiteral("圖形"));
    miShape->setHint(QStringLiteral("改變圖形"));
    // The tag is the index into the shape table. All the entries share one handler, which gets the
    // clicked item as its argument and can tell the shape from that tag. The names run miShape0,
    // miShape1 and so on, so they do not clash with miShape itself.
    for (int tag = 0; tag < ShapeItemCount; ++tag) {
        MenuItem* m =
            item(miShape, QStringLiteral("miShape%1").arg(tag), QString::fromUtf8(shapeItem(tag).name));
        m->setTag(tag);
        m->OnClick =
            NotifyEvent([this](Component* s) { ShapeItemClick(s); }, this, QStringLiteral("ShapeItemClick"));
    }
    // A caption of a single dash makes the item a separator line.
    item(PopupMenu1->items(), QStringLiteral("miLine1"), QStringLiteral("-"));
    miBringForward =
        item(PopupMenu1->items(), QStringLiteral("miBringForward"), QStringLiteral("往上提一層"));
    miSendBackward =
        item(PopupMenu1->items(), QStringLiteral("miSendBackward"), QStringLiteral("往下降一層"));
    item(PopupMenu1->items(), QStringLiteral("miLine2"), QStringLiteral("-"));
    miDelete = item(PopupMenu1->items(), QStringLiteral("miDelete"), QStringLiteral("刪除"));
}

} // namespace marks
