/*
 * Builds and runs the editor window: the constructor creates the components and handlers, then
 * FormCreate fills them step by step, ending with the mark file named in the settings. Tool
 * buttons, menu items and keys turn into calls or numbered events on the page. Changes to the
 * drawing come back as the WM_MARK_MODIFIED message, whose handler sets the flag that closing and
 * freeing the editor consult. A non-null m_page means the editor is in working order: FormDestroy
 * clears it, and the destructor, the key handler and the owner's close check test it first.
 */
#include "marks/KtEpsF_01.h"

#include "marks/CanvasPanel.h"
#include "marks/KtEpsY_01.h"
#include "marks/MyEntity.h"
#include "marks/ShapeItems.h"

#include "controls/KtRadioGroup.h"
#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/CommonDialogs.h"
#include "platform/components/Edit.h"
#include "platform/components/MarkShape.h"
#include "platform/components/MenuItem.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/PropertyHelpers.h"
#include "platform/components/Ruler.h"
#include "platform/components/Screen.h"
#include "platform/components/ScrollBox.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/StatusBar.h"
#include "platform/components/VirtualKeys.h"
#include "platform/localdb/DataSource.h"
#include "platform/localdb/TableError.h"
#include "platform/system/NativePath.h"
#include "runtime/Installation.h"
#include "runtime/Numbers.h"

#include <QEvent>
#include <QFileInfo>
#include <QWidget>

#include <cmath>

namespace marks {

using namespace platform;

namespace {

const QString NoName = QStringLiteral("No Name");
const QString EditorCaption = QStringLiteral("嘜頭製圖");

// Shows the hint of the control under the mouse in the first status panel.
class StatusHints : public QObject {
public:
    // Covers the controls that have a widget and a hint at this moment; one added or given its
    // first hint later shows nothing. FormCreate therefore makes this object last.
    StatusHints(Form* form, StatusBar* bar) : QObject(form), m_bar(bar) {
        for (Component* c : allComponents(form)) {
            auto* control = qobject_cast<Control*>(c);
            if (control && control->widget() && !control->hint().isEmpty())
                control->widget()->installEventFilter(this);
        }
    }

protected:
    // The filter is handed the widget, so the control is found again through the widget's
    // "platform.control" property. Leaving a control empties the panel.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            auto* c = qobject_cast<Control*>(watched->property("platform.control").value<QObject*>());
            if (c && m_bar)
                m_bar->panels()->at(0)->setText(e->type() == QEvent::Enter ? c->hint() : QString());
        }
        // False passes the event on, so the widget still does its own hover handling.
        return false;
    }

private:
    // Becomes null when the status bar is freed first, as mouse events may still arrive while the
    // form is taken down.
    QPointer<StatusBar> m_bar;
};

} // namespace

// FormCreate uses the status bar, the page area, the popup menu and the table, so all Build
// methods and the table set-up come before it.
TfrmKTEpsF_01::TfrmKTEpsF_01(Component* owner, const QStringList& settings) : Form(owner) {
    setName(QStringLiteral("frmKTEpsF"));
    setCaption(EditorCaption);
    setColor(clSilver);
    setBounds(0, 0, 1000, 700);
    setKeyPreview(true);
    setWindowState(WindowState::Maximized);
    Temple = new TTemple(this, settings);
    Temple->setName(QStringLiteral("Temple"));
    BuildStatusBar();
    BuildStyleBar();
    BuildToolBar();
    BuildPageArea();
    BuildPopupMenu();
    ColorDialog1 = new ColorDialog(this);
    ColorDialog1->setName(QStringLiteral("ColorDialog1"));
    const QString filter = QStringLiteral("嘜頭圖檔(*.mrk)|*.mrk|所有檔案(*.*)|*.*");
    SaveDialog1 = new FileDialog(this, FileDialogKind::Save);
    SaveDialog1->setName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setTitle(QStringLiteral("儲存"));
    OpenDialog1 = new FileDialog(this, FileDialogKind::Open);
    OpenDialog1->setName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setTitle(QStringLiteral("開啟"));
    // A name typed without an extension is a mark file.
    for (FileDialog* d : {SaveDialog1, OpenDialog1}) {
        d->setFilter(filter);
        d->setDefaultExt(QStringLiteral("mrk"));
    }
    tbMain = new LocalTable(this);
    tbMain->setName(QStringLiteral("tbMain"));
    tbMain->setTableName(QStringLiteral("imscj.DB"));
    dsMain = new DataSource(this);
    dsMain->setName(QStringLiteral("dsMain"));
    dsMain->setDataSet(tbMain);

    // Withdrawing the agreement comes before the early return on purpose. After the user answers
    // No on closing, m_modified stays true; if the form stays open and is changed again,
    // FormDestroy must ask about the new changes.
    setMessageHandler(WM_MARK_MODIFIED, [this](WindowMessage&) {
        m_discardAgreed = false;
        if (m_modified)
            return;
        m_modified = true;
        StatusBar1->panels()->at(1)->setText(QStringLiteral("Modified"));
    });
    OnResize = NotifyEvent([this](Component*) { FormResize(); }, this, QStringLiteral("FormResize"));
    OnDestroy = NotifyEvent([this](Component*) { FormDestroy(); }, this, QStringLiteral("FormDestroy"));
    OnKeyDown = KeyEvent(
        [this](Component*, int& key, ShiftState) {
            // Delete removes the active entity, Escape disarms the page: both are the page's event 4.
            // Keys typed into the style bar's texts stay there.
            auto* combo = qobject_cast<ComboBox*>(activeControl());
            if (!m_page || qobject_cast<Edit*>(activeControl()) || (combo && combo->isEditable()))
                return;
            const int state = m_page->CanvasState();
            // Delete needs an active entity and Escape an armed page; in other states the key goes
            // on untouched.
            if ((key == VK_DELETE && state == TCanvasPanel::csEntityActive) ||
                (key == VK_ESCAPE && state == TCanvasPanel::csArmed)) {
                m_page->PageEvent(4);
                // A key set to 0 counts as used, so the focused control does not act on it as
                // well.
                key = 0;
            }
        },
        this, QStringLiteral("FormKeyDown"));
    OnCloseQuery =
        CloseQueryEvent([this](Component*, bool& canClose) { canClose = CanDiscardDrawingOnClose(); }, this,
                        QStringLiteral("FormCloseQuery"));
    FormCreate();
    // Hooked in after FormCreate, when the page exists for the owner's check to ask about.
    AskOwnerBeforeClosing(qobject_cast<Form*>(owner));
}

// When OnDestroy has already run FormDestroy, m_page is null and the clean-up is not done twice.
TfrmKTEpsF_01::~TfrmKTEpsF_01() {
    // Freed without free(): the hook on the screen must not outlive the editor.
    if (m_page)
        FormDestroy();
}

void TfrmKTEpsF_01::AskOwnerBeforeClosing(Form* owner) {
    // The form that owns the editor frees it when it goes: a changed drawing is asked about
    // before that form may close, in front of the form's own check.
    if (!owner)
        return;
    m_owner = owner;
    m_ownerCloseQuery = owner->OnCloseQuery;
    // The handler can stay on the owner after the editor is gone, so it holds a guarded pointer
    // and its own copy of the previous handler instead of reading members. Without an editor it
    // just passes the question on.
    const QPointer<TfrmKTEpsF_01> editor(this);
    const CloseQueryEvent previous = m_ownerCloseQuery;
    // FormDestroy recognises this handler by the same object and the same name; change either here
    // and it must change there too.
    owner->OnCloseQuery = CloseQueryEvent(
        [editor, previous](Component* sender, bool& canClose) {
            if (editor && editor->m_page)
                canClose = editor->CanDiscardDrawingOnClose();
            // A Cancel at the drawing's question ends the matter, and the owner's own check is not
            // run.
            if (canClose)
                previous(sender, canClose);
        },
        this, QStringLiteral("MarkEditorCloseQuery"));
}

// The order matters: the page must exist before the settings size it, the pixel scale before a
// size in centimetres is set, and the table and data fields before a mark file is loaded.
void TfrmKTEpsF_01::FormCreate() {
    // 2. The shape chooser closes whenever another form becomes active.
    ShapeChooser = new TfrmKTEpsY_01(this);
    ShapeChooser->SetAnchor(sbChoiceShape);
    // All buttons share one handler, which tells them apart by the sender's tag, from 0 to
    // ShapeItemCount - 1.
    for (int tag = 0; tag < ShapeItemCount; ++tag)
        ShapeChooser->ShapeButton(tag)->OnClick =
            NotifyEvent([this](Component* s) { ShapeItemClick(s); }, this, QStringLiteral("ShapeItemClick"));
    Screen& screen = Screen::instance();
    // The screen holds one such handler, so the earlier one is kept, called from ActiveFormChanged
    // and put back by FormDestroy.
    m_previousActiveFormChange = screen.OnActiveFormChange;
    screen.OnActiveFormChange =
        NotifyEvent([this](Component* f) { ActiveFormChanged(f); }, this, QStringLiteral("ActiveFormChange"));

    // 3. The progress bar over the fourth status panel.
    ProgressBar1 = new ProgressBar(this);
    ProgressBar1->setName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setParentControl(StatusBar1);
    // The fourth panel begins after the first three: with widths of 100, 80 and 60 the bar starts
    // at 5 + 240 = 245. FormResize repeats this sum.
    int left = 5;
    for (int i = 0; i < 3; ++i)
        left += StatusBar1->panels()->at(i)->width();
    ProgressBar1->setBounds(left, 5, StatusBar1->panels()->at(3)->width() - 4, 13);
    ProgressBar1->setVisible(false);

    // 4. The page, where the sample panel stands.
    m_page = new TCanvasPanel(this, this);
    m_page->setName(QStringLiteral("Page"));
    m_page->setParentControl(sbPageControler);
    // Left and top taken from the sample stay, as SetPageSizeCm changes the width and height
    // alone.
    m_page->setBounds(pnlPageSample->left(), pnlPageSample->top(), pnlPageSample->width(),
                      pnlPageSample->height());
    m_page->SetEntityMenu(PopupMenu1);
    // At 96 pixels per inch this is 96 / 2.54 = 37.79527..., kept as 37.7953.
    m_pixelsPerCm = runtime::RoundDecimal(4, Screen::instance().pixelsPerInch() / 2.54);

    // 5. The settings.
    const MarkFilter1 filter1 = parseFilter1(Temple->value(QStringLiteral("_Filter1")));
    m_dataFields = parseFilter2(Temple->value(QStringLiteral("_Filter2")));
    m_page->SetPageSize(filter1.number);
    OpenMainTable(filter1);

    // 6. The style bar.
    ApplyStyleDefaults();
    // Wired after the defaults are in place, so the handlers attached here do not take the
    // defaults for changes by the user.
    WireStyleBar();
    WireTools();

    // 7. A page of 10 cm by 10 cm.
    SetPageSizeCm(10, 10);

    // 8. The mark file.
    SetDrawingName(NoName);
    if (!filter1.markFile.isEmpty()) {
        if (QFileInfo::exists(nativePath(filter1.markFile)))
            LoadMarkFile(filter1.markFile);
        else
            messageDialog(QStringLiteral("檔案開啟失敗! 找不到原嘜頭資料檔:") + filter1.markFile,
                          mtInformation, mbOK);
    }
    // Drops whatever modified state the steps above raised, so a freshly opened editor closes
    // without a question.
    MarkUnchanged();
    m_statusHints = new StatusHints(this, StatusBar1);
}

// The question comes before anything is freed, since Save needs the page and the file dialog.
void TfrmKTEpsF_01::FormDestroy() {
    // Freed with a changed drawing (its owner went without asking to close): the last chance to
    // keep it. The drawing cannot stay, so the question is only whether to save it.
    if (m_modified && !m_discardAgreed &&
        messageDialog(QStringLiteral("嘜頭圖形已修改, 是否儲存?"), mtConfirmation, mbYes | mbNo) == mrYes)
        Save();
    // An owner that is going has no check left to restore (its members may be gone already).
    if (m_owner && !m_owner->isDestroying() &&
        m_owner->OnCloseQuery == CloseQueryEvent(CloseQueryEvent::Function([](Component*, bool&) {}), this,
                                                 QStringLiteral("MarkEditorCloseQuery")))
        m_owner->OnCloseQuery = m_ownerCloseQuery;
    // Put back before the chooser is deleted, so a change of active form caused by that no longer
    // reaches this editor.
    Screen::instance().OnActiveFormChange = m_previousActiveFormChange;
    delete ShapeChooser;
    ShapeChooser = nullptr;
    tbMain->close();
    delete ProgressBar1;
    ProgressBar1 = nullptr;
    delete m_page;
    // From here on the owner's close check, the key handler and the destructor take the editor as
    // gone.
    m_page = nullptr;
    m_dataFields.clear();
}

void TfrmKTEpsF_01::OpenMainTable(const MarkFilter1& filter) {
    if (!filter.tableName.isEmpty())
        tbMain->setTableName(filter.tableName);
    // The filter is set before the table is opened, so the table opens already filtered.
    if (!filter.filterText.isEmpty()) {
        tbMain->setFilter(filter.filterText);
        tbMain->setFiltered(true);
    }
    // The desktop database "DBNRV2" is a database file of the installation.
    const QString install = runtime::GetInstallPath();
    // Without an installation path the name stays empty; appending to nothing would give a path
    // from the root of the current drive.
    tbMain->setDatabaseName(install.isEmpty() ? QString() : install + QStringLiteral("\\C_DATA\\DBNRV2.db"));
    // Settings that name no table leave it closed, with the default table name still set.
    if (filter.tableName.isEmpty())
        return;
    // A table that does not open costs a warning, not the editor: the drawing can still be edited.
    try {
        tbMain->open();
    } catch (const TableError& e) {
        messageDialog(QStringLiteral("資料表開啟失敗! ") + e.text(), mtWarning, mbOK);
    }
}

void TfrmKTEpsF_01::FormResize() {
    if (!StatusBar1 || StatusBar1->panels()->count() < 4)
        return;
    int used = 0;
    for (int i = 0; i < 3; ++i)
        used += StatusBar1->panels()->at(i)->width();
    // The fourth panel takes what the others leave, at least 10. In a bar 1000 wide with 240 used
    // it gets 750, and the progress bar 746 starting at 245.
    const int w = qMax(10, StatusBar1->width() - used - 10);
    StatusBar1->panels()->at(3)->setWidth(w);
    if (ProgressBar1)
        ProgressBar1->setBounds(used + 5, 5, w - 4, 13);
}

// Goes through the message so that the flag, the status text and the withdrawn agreement are
// handled in one place.
void TfrmKTEpsF_01::MarkModified() {
    sendMessage(WM_MARK_MODIFIED);
}

// Clearing the flag also lets the next change write "Modified" again, as the message handler
// returns early while it is set.
void TfrmKTEpsF_01::MarkUnchanged() {
    m_modified = false;
    StatusBar1->panels()->at(1)->setText(QString());
}

// The name is also the file Save writes to, and "No Name" stands for having none.
void TfrmKTEpsF_01::SetDrawingName(const QString& name) {
    m_drawingName = name;
    setCaption(EditorCaption + QStringLiteral(" - ") + name);
}

void TfrmKTEpsF_01::SetPageWidth(double cm) {
    SetPageSizeCm(cm, m_pageHeight);
}

void TfrmKTEpsF_01::SetPageHeight(double cm) {
    SetPageSizeCm(m_pageWidth, cm);
}

// The centimetres are kept as given and the pixels cut down to whole ones: 10 cm at 37.7953 is
// 377.953, so 377 pixels. PageWidth still returns 10, so rounding does not build up.
void TfrmKTEpsF_01::SetPageSizeCm(double width, double height) {
    m_pageWidth = width;
    m_pageHeight = height;
    m_page->setBounds(m_page->left(), m_page->top(), int(std::trunc(m_pixelsPerCm * width)),
                      int(std::trunc(m_pixelsPerCm * height)));
    RulersFollowPage();
}

// To be called after every change of the page's bounds. The contents are fitted last, when page
// and rulers have their new places.
void TfrmKTEpsF_01::RulersFollowPage() {
    rlHort->setBounds(m_page->left(), rlHort->top(), m_page->width(), rlHort->height());
    rlVert->setBounds(rlVert->left(), m_page->top(), rlVert->width(), m_page->height());
    sbPageControler->fitContents();
}

void TfrmKTEpsF_01::ApplyScaleUnit() {
    // Item 1 is inches; anything else, no choice included, gives centimetres. At 37.7953 pixels
    // per cm an inch is about 96 pixels, in 8 divisions of 12.
    const bool inch = rgScaleUnit->itemIndex() == 1;
    for (Ruler* r : {rlHort, rlVert}) {
        r->setUnitSize(inch ? m_pixelsPerCm * 2.54 : m_pixelsPerCm);
        r->setDivisions(inch ? 8 : 10);
        r->setCaption(inch ? QStringLiteral(" inch ") : QStringLiteral(" cm "));
    }
}

void TfrmKTEpsF_01::ShapeItemClick(Component* sender) {
    // A missing sender counts as tag 0.
    const int number = shapeItem(sender ? sender->tag() : 0).shapeNumber;
    SampleShape->setShapeType(number);
    // Shapes and texts alike: a text or data label may stand in a circle or a diamond.
    if (TMyEntity* e = m_page->CurrentEntity()) {
        // Picking the shape the entity already has does not mark the drawing as changed.
        if (e->shapeType() != number) {
            e->setShapeType(number);
            MarkModified();
        }
    }
    if (ShapeChooser)
        ShapeChooser->close();
}

void TfrmKTEpsF_01::ShowShapeChooser() {
    // The place is worked out at each opening, as the button moves with the window.
    ShapeChooser->PlaceAtAnchor();
    ShapeChooser->show();
    ShapeChooser->bringToFront();
}

void TfrmKTEpsF_01::ActiveFormChanged(Component* form) {
    if (ShapeChooser && form != ShapeChooser && ShapeChooser->isVisible())
        ShapeChooser->close();
    // Called whether or not the chooser was closed, so the earlier handler misses no change.
    m_previousActiveFormChange(form);
}

void TfrmKTEpsF_01::CreateEntity(TObjStyle kind, bool immediate) {
    // Set before either path, because neither the creation nor page event 3 is told the kind.
    m_page->SetEntityKind(kind);
    m_page->SetEntityMenu(PopupMenu1);
    // A new entity starts without a caption, as one drawn on the page does, not with the text
    // of the entity shown last.
    if (immediate) {
        SetCaption(QString());
        // 35 is half of 70, which centres the entity; the vertical position comes first. On a page
        // 377 pixels high that is 188 - 35 = 153.
        m_page->CreateEntity(m_page->height() / 2 - 35, m_page->width() / 2 - 35, false, 70, 70);
    } else {
        m_page->PageEvent(3);
    }
}

void TfrmKTEpsF_01::WireTools() {
    // Controls and menu items each have their own OnClick, so the component is tried as both. The
    // actions read m_page when they run, not when they are wired.
    auto on = [this](Component* c, std::function<void()> action, const QString& name) {
        auto* control = qobject_cast<Control*>(c);
        auto* item = qobject_cast<MenuItem*>(c);
        const NotifyEvent e([action](Component*) { action(); }, this, name);
        if (control)
            control->OnClick = e;
        else if (item)
            item->OnClick = e;
    };
    on(
        sbNewFile, [this] { NewDrawing(); }, QStringLiteral("NewFile"));
    on(
        sbOpenFile, [this] { OpenDrawing(); }, QStringLiteral("OpenFile"));
    on(
        sbSaveFile, [this] { Save(); }, QStringLiteral("SaveFile"));
    on(
        sbSaveAs, [this] { SaveAs(); }, QStringLiteral("SaveAs"));
    on(
        sbShape, [this] { CreateEntity(osShape, true); }, QStringLiteral("CreateShape"));
    on(
        sbText, [this] { CreateEntity(osLabel, true); }, QStringLiteral("CreateText"));
    on(
        sbDbText, [this] { CreateEntity(osDbLabel, true); }, QStringLiteral("CreateDbText"));
    // The same event as the Delete key, but sent whatever state the page is in.
    on(
        sbDelete, [this] { m_page->PageEvent(4); }, QStringLiteral("DeleteObject"));
    // Does not save by itself: closing runs the close query, which asks about a changed drawing.
    on(
        btnOK, [this] { close(); }, QStringLiteral("OK"));
    // The menu acts on the entity it was opened over, which the right click made current.
    on(
        miBringForward, [this] { m_page->BringForward(m_page->CurrentEntity()); },
        QStringLiteral("BringForward"));
    on(
        miSendBackward, [this] { m_page->SendBackward(m_page->CurrentEntity()); },
        QStringLiteral("SendBackward"));
    on(
        miDelete, [this] { m_page->DeleteCurrentEntity(); }, QStringLiteral("Delete"));
}

DataSource* TfrmKTEpsF_01::MainDataSource() const {
    return dsMain;
}

// Negative values become 0, meaning no rest. A file named in the settings is loaded inside the
// constructor, so it still uses the initial 1 and 50 ms.
void TfrmKTEpsF_01::SetLoadPauses(int stepMs, int endMs) {
    m_stepPause = qMax(0, stepMs);
    m_endPause = qMax(0, endMs);
}

const PropertyTable& TfrmKTEpsF_01::staticProperties() {
    // Built once, at the first call, on top of the form's own table. Mark files refer to these
    // properties by name, so renaming one affects reading existing drawings.
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TfrmKTEpsF_01"), &Form::staticProperties());
        // Has no setter: the scale comes from the screen, not from a drawing.
        t.add(QStringLiteral("PixelsPerCm"), QStringLiteral("Double"), &TfrmKTEpsF_01::PixelsPerCm);
        t.add(QStringLiteral("PageWidth"), QStringLiteral("Double"), &TfrmKTEpsF_01::PageWidth,
              &TfrmKTEpsF_01::SetPageWidth);
        t.add(QStringLiteral("PageHeight"), QStringLiteral("Double"), &TfrmKTEpsF_01::PageHeight,
              &TfrmKTEpsF_01::SetPageHeight);
        // The style bar, as a drawing keeps it.
        t.add(QStringLiteral("ShapeType"), QStringLiteral("Integer"), &TfrmKTEpsF_01::ShapeType,
              &TfrmKTEpsF_01::SetShapeType);
        addEnum(t, QStringLiteral("PenStyle"), QStringLiteral("TPenStyle"), &TfrmKTEpsF_01::PenStyle,
                &TfrmKTEpsF_01::SetPenStyle, penStyleNames());
        t.add(QStringLiteral("LineWidth"), QStringLiteral("Integer"), &TfrmKTEpsF_01::LineWidth,
              &TfrmKTEpsF_01::SetLineWidth);
        t.add(QStringLiteral("LineColor"), QStringLiteral("TColor"), &TfrmKTEpsF_01::LineColor,
              &TfrmKTEpsF_01::SetLineColor);
        t.add(QStringLiteral("FillColor"), QStringLiteral("TColor"), &TfrmKTEpsF_01::FillColor,
              &TfrmKTEpsF_01::SetFillColor);
        t.add(QStringLiteral("FontColor"), QStringLiteral("TColor"), &TfrmKTEpsF_01::FontColor,
              &TfrmKTEpsF_01::SetFontColor);
        t.add(QStringLiteral("Gradient"), QStringLiteral("Boolean"), &TfrmKTEpsF_01::Gradient,
              &TfrmKTEpsF_01::SetGradient);
        t.add(QStringLiteral("Filled"), QStringLiteral("Boolean"), &TfrmKTEpsF_01::Filled,
              &TfrmKTEpsF_01::SetFilled);
        t.add(QStringLiteral("FontName"), QStringLiteral("string"), &TfrmKTEpsF_01::FontName,
              &TfrmKTEpsF_01::SetFontName);
        t.add(QStringLiteral("FontSize"), QStringLiteral("Integer"), &TfrmKTEpsF_01::FontSize,
              &TfrmKTEpsF_01::SetFontSize);
        t.add(QStringLiteral("FontStyle"), QStringLiteral("Integer"), &TfrmKTEpsF_01::FontStyle,
              &TfrmKTEpsF_01::SetFontStyle);
        return t;
    }();
    return table;
}

} // namespace marks
