/*
 * Builds and runs a panel that takes either a range from two edits or a list of chosen rows, with
 * a check box to switch between them. The constructor creates the inner controls, wires the
 * buttons and passes inner events on to the panel's own. Setters that change style, direction or
 * words then refresh captions, visibility or positions through showWords, applyVisibility and
 * layoutPanel. An application-wide focus watch notices when the focus moves to another control of
 * the same window; exitCheck then trims the bounds, puts them in order and raises OnExit.
 */
#include "controls/SelectPnl.h"

#include <QApplication>
#include <QWidget>

namespace controls {

using namespace platform;

// The order is that of hintTargets(): entry 0 belongs to the check box, entry 5 to the list, entry
// 8 to the clear button. Change both together.
QStringList defaultChildHints() {
    return {QStringLiteral("使用者自定輸入方式"),    QStringLiteral("區間選擇-起始資料"),
            QStringLiteral("區間選擇-起始資料開窗"), QStringLiteral("區間選擇-截止資料"),
            QStringLiteral("區間選擇-截止資料開窗"), QStringLiteral("多選-己選擇的資料"),
            QStringLiteral("多選-資料開窗"),         QStringLiteral("多選-刪除一筆資料"),
            QStringLiteral("多選-刪除己選資料")};
}

namespace {
Panel* plainPanel(Component* owner, Control* parent, const QString& name) {
    auto* p = new Panel(owner);
    p->setName(name);
    p->setBevelOuter(bvNone);
    p->setBevelInner(bvNone);
    p->setCaption(QStringLiteral(" "));
    p->setParentControl(parent);
    return p;
}

template <class T> T* child(Component* owner, Control* parent, const QString& name) {
    auto* c = new T(owner);
    c->setName(name);
    c->setParentControl(parent);
    return c;
}

// Keeps the button's position and fixes its size at 23 by 23.
void lookupButtonLook(TGSpeedButton* b, int glyph) {
    b->setFlat(true);
    b->setBounds(b->left(), b->top(), 23, 23);
    b->setGlyphIndex(glyph);
}
} // namespace

// The order matters: controls first, then their own click handlers, then the forwarding, and only
// at the end the size, words and visibility, which need every inner control to exist.
TSelectPanel::TSelectPanel(Component* owner) : GroupBox(owner) {
    m_beginWords = {QStringLiteral("起"), QStringLiteral("起")};
    m_finalWords = {QStringLiteral("迄"), QStringLiteral("迄")};
    m_inLayout = true; // nothing to lay out until every inner control exists

    chkUserChoice = child<TOrloCheckBox>(this, this, QStringLiteral("chkUserChoice"));
    chkUserChoice->setBounds(16, 17, chkUserChoice->width(), chkUserChoice->height());
    chkUserChoice->setCaption(QStringLiteral("區間選擇"));
    chkUserChoice->setChecked(true);

    pnlRange = plainPanel(this, this, QStringLiteral("pnlRange"));
    lblBegin = child<Label>(this, pnlRange, QStringLiteral("lblBegin"));
    lblBegin->setAutoSize(true);
    edBegin = child<TOrloMaskEdit>(this, pnlRange, QStringLiteral("edBegin"));
    edBegin->setHeight(24);
    btnBegin = child<TF2Button>(this, pnlRange, QStringLiteral("btnBegin"));
    lookupButtonLook(btnBegin, m_glyphIndex);
    lblFinal = child<Label>(this, pnlRange, QStringLiteral("lblFinal"));
    edFinal = child<TOrloMaskEdit>(this, pnlRange, QStringLiteral("edFinal"));
    edFinal->setHeight(edBegin->height());
    btnFinal = child<TF2Button>(this, pnlRange, QStringLiteral("btnFinal"));
    lookupButtonLook(btnFinal, m_glyphIndex);

    pnlList = plainPanel(this, this, QStringLiteral("pnlList"));
    btnList = child<TF2Button>(this, pnlList, QStringLiteral("btnList"));
    lookupButtonLook(btnList, m_glyphIndex);
    btnList->setAutoAlign(false);
    btnDelete = child<TGSpeedButton>(this, pnlList, QStringLiteral("btnDelete"));
    lookupButtonLook(btnDelete, 47);
    // One glyph: the first image of the picture's strip, not the whole strip drawn as one image.
    if (const QImage strip = btnDelete->glyph(); !strip.isNull() && strip.width() > strip.height())
        btnDelete->setGlyph(strip.copy(0, 0, strip.height(), strip.height()));
    // Set after the crop above: a 32 by 16 strip has by now become one 16 by 16 image.
    btnDelete->setNumGlyphs(1);
    btnClear = child<TGSpeedButton>(this, pnlList, QStringLiteral("btnClear"));
    lookupButtonLook(btnClear, 4);
    btnClear->setNumGlyphs(2);
    ListBox = child<TOrloListView>(this, pnlList, QStringLiteral("ListBox"));
    ListBox->setViewStyle(vsReport);
    ListBox->setMultiSelect(true);
    ListBox->setRowSelect(true);
    ListBox->setReadOnly(true);
    ListBox->setShowColumnHeaders(false);
    ListBox->setHideSelection(false);
    ListBox->widget()->setCursor(Qt::PointingHandCursor);
    ListBox->columns()->add()->setCaption(QStringLiteral("Data"));

    // Each lookup button names the control its result is meant for, so one handler serves all
    // three.
    btnBegin->OnClick =
        NotifyEvent([this](Component*) { lookupClicked(edBegin); }, this, QStringLiteral("btnBeginClick"));
    btnFinal->OnClick =
        NotifyEvent([this](Component*) { lookupClicked(edFinal); }, this, QStringLiteral("btnFinalClick"));
    btnList->OnClick =
        NotifyEvent([this](Component*) { lookupClicked(ListBox); }, this, QStringLiteral("btnListClick"));
    btnDelete->OnClick =
        NotifyEvent([this](Component*) { deleteClicked(); }, this, QStringLiteral("btnDeleteClick"));
    btnClear->OnClick =
        NotifyEvent([this](Component*) { clearClicked(); }, this, QStringLiteral("btnClearClick"));
    chkUserChoice->OnClick =
        NotifyEvent([this](Component*) { userChoiceClicked(); }, this, QStringLiteral("chkUserChoiceClick"));

    forwardEvents(edBegin, true);
    forwardEvents(edFinal, true);
    forwardEvents(ListBox, true);
    // These controls report mouse events as if the panel itself had been hit. The buttons and the
    // check box already have their OnClick from above, which forwardEvents leaves in place.
    for (Control* c : QList<Control*>{chkUserChoice, pnlRange, pnlList, lblBegin, lblFinal, btnBegin,
                                      btnFinal, btnList, btnDelete, btnClear})
        forwardEvents(c, false);
    // The panel's event carries the row index as well; without an item it is -1.
    ListBox->OnSelectItem =
        LVSelectItemEvent([this](Component* s, ListItem* item,
                                 bool on) { OnItemSelect(s, item, item ? item->index() : -1, on); },
                          this, QStringLiteral("ListBoxSelectItem"));
    ListBox->OnItemChange =
        LVChangeEvent([this](Component* s, ListItem* item, int change) { OnItemChange(s, item, change); },
                      this, QStringLiteral("ListBoxChange"));
    // The allow flag is passed by reference, so a handler on the panel can refuse the change.
    ListBox->OnItemChanging = LVChangingEvent([this](Component* s, ListItem* item, int change,
                                                     bool& allow) { OnItemChanging(s, item, change, allow); },
                                              this, QStringLiteral("ListBoxChanging"));

    setChildHints(defaultChildHints());
    m_inLayout = false;
    // Starts at the flat range size. The other size, 200 by 105, waits in m_otherWidth and
    // m_otherHeight for exchangeSize.
    setBounds(left(), top(), 353, 45);
    showWords();
    applyVisibility();

    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

TSelectPanel::~TSelectPanel() {
    // Left to QObject's destructor, the connection would outlive the panel's own members, and a
    // focus change during teardown would reach focusChanged on a half-destroyed panel.
    disconnect(m_focusConnection);
}

// With ownSender the events name the inner control and keep its coordinates; without it mouse
// events name the panel and use the panel's coordinates.
void TSelectPanel::forwardEvents(Control* c, bool ownSender) {
    // Inner controls report as the panel; the edits and the list keep themselves as sender.
    auto sender = [this, c, ownSender]() -> Component* {
        return ownSender ? static_cast<Component*>(c) : this;
    };
    // The handler sees the panel as sender, so the position has to be measured from the panel's
    // corner. A button at (100, 10) clicked at (5, 5) gives (105, 15). Without both widgets the
    // position stays as it was.
    auto point = [this, c, ownSender](int& x, int& y) {
        if (ownSender || !c->widget() || !widget())
            return;
        const QPoint p = c->widget()->mapTo(widget(), QPoint(x, y));
        x = p.x();
        y = p.y();
    };
    // Buttons and the check box are left out, since assigning OnClick here would replace the
    // handlers that open lookups, delete, clear and switch.
    if (ownSender || qobject_cast<Label*>(c) || qobject_cast<Panel*>(c))
        c->OnClick = NotifyEvent([this, sender](Component*) { OnClick(sender()); }, this,
                                 QStringLiteral("ChildClick"));
    c->OnDblClick = NotifyEvent([this, sender](Component*) { OnDblClick(sender()); }, this,
                                QStringLiteral("ChildDblClick"));
    c->OnMouseDown = MouseEvent(
        [this, sender, point](Component*, MouseButton b, ShiftState s, int x, int y) {
            point(x, y);
            OnMouseDown(sender(), b, s, x, y);
        },
        this, QStringLiteral("ChildMouseDown"));
    c->OnMouseUp = MouseEvent(
        [this, sender, point](Component*, MouseButton b, ShiftState s, int x, int y) {
            point(x, y);
            OnMouseUp(sender(), b, s, x, y);
        },
        this, QStringLiteral("ChildMouseUp"));
    c->OnMouseMove = MouseMoveEvent(
        [this, sender, point](Component*, ShiftState s, int x, int y) {
            point(x, y);
            OnMouseMove(sender(), s, x, y);
        },
        this, QStringLiteral("ChildMouseMove"));
    // Key events pass on the sender they were given, whatever ownSender says. The key goes by
    // reference, so a change made by the panel's handler reaches the inner control's event.
    c->OnKeyDown = KeyEvent([this](Component* s, int& key, ShiftState shift) { OnKeyDown(s, key, shift); },
                            this, QStringLiteral("ChildKeyDown"));
    c->OnKeyUp = KeyEvent([this](Component* s, int& key, ShiftState shift) { OnKeyUp(s, key, shift); }, this,
                          QStringLiteral("ChildKeyUp"));
    c->OnKeyPress = KeyPressEvent([this](Component* s, QChar& ch) { OnKeyPress(s, ch); }, this,
                                  QStringLiteral("ChildKeyPress"));
}

bool TSelectPanel::IsRangeMode() const {
    return m_style == sp_Range || (m_style == sp_UserChoice && chkUserChoice->checked());
}

// OnStyleChanging may refuse the change or put another style into target; what follows uses
// target, not s.
void TSelectPanel::setStyle(TSelectStyle s) {
    bool accept = true;
    TSelectStyle target = s;
    OnStyleChanging(this, m_style, target, accept);
    if (!accept)
        return;
    const TSelectStyle old = m_style;
    // Visibility and layout are those of the new style; OnStyleChange still sees the old one stored,
    // and the new style is stored after it.
    m_style = target;
    showWords();
    applyVisibility();
    // The size is exchanged only when sp_Range is entered or left. Going from sp_Discrete to
    // sp_UserChoice keeps it, as both use the same size, and so does a vertical range, which took
    // that size in setUseVertical.
    if (old != target && (old == sp_Range || target == sp_Range) && !m_useVertical && m_loading == 0)
        exchangeSize();
    layoutPanel();
    m_style = old;
    OnStyleChange(this, old, target);
    m_style = target;
}

// Exactly one of the two panels is shown. The check box is set first because the range test reads
// its visibility.
void TSelectPanel::applyVisibility() {
    chkUserChoice->setVisible(m_style == sp_UserChoice);
    const bool range = m_style == sp_Range || (chkUserChoice->visible() && chkUserChoice->checked());
    pnlRange->setVisible(range);
    pnlList->setVisible(!range);
}

// Swaps the present size with the stored one, so a second call brings back the first size: 353 by
// 45 becomes 200 by 105, and then 353 by 45 again. The fields are updated before setBounds, so
// they already hold the old size when it runs.
void TSelectPanel::exchangeSize() {
    const int w = width(), h = height();
    const int nw = m_otherWidth, nh = m_otherHeight;
    m_otherWidth = w;
    m_otherHeight = h;
    setBounds(left(), top(), nw, nh);
}

// Loading can be nested; the layout waits until the outermost one ends. A surplus call leaves the
// count at 0.
void TSelectPanel::endLoading() {
    if (m_loading > 0)
        --m_loading;
    if (m_loading == 0)
        layoutPanel();
}

// Ignored in the other styles, where the check box has no say.
void TSelectPanel::setUserChoice(bool on) {
    if (m_style != sp_UserChoice)
        return;
    chkUserChoice->setChecked(on);
    userChoiceClicked();
}

// The controls are placed and shown before OnTypeClick, so its handler finds the new mode in
// effect.
void TSelectPanel::userChoiceClicked() {
    if (m_style != sp_UserChoice)
        return;
    m_userChoice = chkUserChoice->checked();
    layoutPanel();
    applyVisibility();
    OnTypeClick(this);
}

// Has an effect only in sp_Range. The direction is kept when the style changes later, and setStyle
// relies on it to decide about the size.
void TSelectPanel::setUseVertical(bool on) {
    if (m_style != sp_Range || on == m_useVertical)
        return;
    m_useVertical = on;
    if (m_loading == 0)
        exchangeSize();
    showWords();
    layoutPanel();
}

// Entry 0 is for the horizontal layout and entry 1 for the vertical one; further entries are
// dropped.
void TSelectPanel::setBeginWords(const QStringList& w) {
    m_beginWords = w.mid(0, 2);
    showWords();
    layoutPanel();
}

void TSelectPanel::setFinalWords(const QStringList& w) {
    m_finalWords = w.mid(0, 2);
    showWords();
    layoutPanel();
}

void TSelectPanel::showWords() {
    // One entry serves both layouts; the vertical range layout (its own, and the user-choice
    // style's) takes entry 1.
    const bool vertical = m_style == sp_UserChoice || (m_style == sp_Range && m_useVertical);
    auto word = [vertical](const QStringList& words) {
        if (words.isEmpty())
            return QString();
        const int i = vertical ? 1 : 0;
        // With a single entry the vertical layout gets min(1, 0) = 0; with two it gets min(1, 1) =
        // 1.
        return words.value(qMin(i, int(words.size()) - 1));
    };
    lblBegin->setCaption(word(m_beginWords));
    lblFinal->setCaption(word(m_finalWords));
}

void TSelectPanel::setHintWord(const QString& w) {
    chkUserChoice->setCaption(w);
    sizeCheckBox();
}

// Learns what an empty bound looks like under the new mask by emptying edBegin, applying the mask
// and reading the text back. The exit check needs this to recognise a bound nobody filled in. The
// user's text is saved before and put back after.
void TSelectPanel::setEditMask(const QString& mask) {
    m_editMask = mask;
    // Handlers should not see the passing empty text of edBegin as a change.
    edBegin->setChangeSuppressed(true);
    const QString saved = edBegin->text();
    edBegin->setText(QString());
    edBegin->setEditMask(mask);
    edFinal->setEditMask(mask);
    m_check.blankText = edBegin->text();
    edBegin->setText(saved);
    edBegin->setChangeSuppressed(false);
}

void TSelectPanel::setCanOpenWin(bool on) {
    if (on == m_canOpenWin)
        return;
    m_canOpenWin = on;
    btnBegin->setVisible(on);
    btnFinal->setVisible(on);
    btnList->setVisible(on);
    layoutPanel();
}

void TSelectPanel::setGlyphIndex(int n) {
    if (n == m_glyphIndex)
        return;
    m_glyphIndex = n;
    btnBegin->setGlyphIndex(n);
    btnFinal->setGlyphIndex(n);
    btnList->setGlyphIndex(n);
}

// Anything but cd_None also turns sorting on; going back to cd_None leaves sorting as it is. Rows
// already present are cleared of duplicates only while the list is in use.
void TSelectPanel::setCheckDuplicate(TCheckDuplicate c) {
    ListBox->setCheckDuplicate(c);
    if (c == cd_None)
        return;
    setSortListBox(true);
    if (!IsRangeMode())
        ListBox->removeDuplicates();
}

void TSelectPanel::setSortListBox(bool on) {
    ListBox->setSortType(on ? stText : stNone);
}

QStringList TSelectPanel::columnCaptions() const {
    QStringList out;
    for (int k = 0; k < ListBox->columns()->count(); ++k)
        out.append(ListBox->columns()->at(k)->caption());
    return out;
}

// Adds missing columns but removes none: two captions for three columns leave the third caption
// alone.
void TSelectPanel::setColumnCaptions(const QStringList& captions) {
    ListColumns* cols = ListBox->columns();
    while (cols->count() < captions.size())
        cols->add();
    for (int k = 0; k < captions.size(); ++k)
        cols->at(k)->setCaption(captions[k]);
    if (ListBox->columnsAutoSize())
        ListBox->sizeColumns();
}

QList<Control*> TSelectPanel::hintTargets() const {
    return {chkUserChoice, edBegin, btnBegin, edFinal, btnFinal, ListBox, btnList, btnDelete, btnClear};
}

void TSelectPanel::setChildHints(const QStringList& hints) {
    m_childHints = hints;
    const QList<Control*> targets = hintTargets();
    // A shorter list leaves the remaining controls' hints unchanged, and surplus entries are
    // stored but not shown.
    for (int k = 0; k < targets.size() && k < hints.size(); ++k)
        targets[k]->setHint(hints[k]);
}

void TSelectPanel::setEnabled(bool on) {
    GroupBox::setEnabled(on);
    // The inner controls are switched one by one along with the panel; the panel itself is
    // skipped, since setting it here would call this method again.
    for (Component* c : allComponents(this))
        if (auto* ctl = qobject_cast<Control*>(c); ctl && ctl != this)
            ctl->setEnabled(on);
}

void TSelectPanel::setFocus() {
    if (IsRangeMode())
        edBegin->setFocus();
    else
        ListBox->setFocus();
}

// The focus goes to the target first, so the panel counts as entered before the request is sent
// and OnOpenWinClick is raised.
void TSelectPanel::lookupClicked(Control* target) {
    if (target->canFocus())
        target->setFocus();
    sendLookupRequest(target);
    OnOpenWinClick(this, target);
}

// The handler can keep the rows by setting accept to false; without a handler the selected rows
// go.
void TSelectPanel::deleteClicked() {
    bool accept = true;
    OnDeleteClick(this, accept);
    if (!accept)
        return;
    ListItems* items = ListBox->items();
    // Runs from the last row down, because removing a row moves those after it up and a forward
    // loop would skip one.
    for (int i = items->count() - 1; i >= 0; --i)
        if (items->at(i)->selected())
            items->remove(i);
}

// Unlike deletion this cannot be refused: OnClearClick comes when the list is already empty.
void TSelectPanel::clearClicked() {
    ListBox->ClearRows();
    if (ListBox->canFocus())
        ListBox->setFocus();
    OnClearClick(this);
}

void TSelectPanel::focusChanged(QWidget*, QWidget* now) {
    QWidget* w = widget();
    // No widget has the focus when the application itself loses it; the panel's turn goes on then.
    if (!w || !now)
        return;
    if (now == w || w->isAncestorOf(now)) {
        // Moving between the panel's own controls lands here too, so the flag keeps OnEnter to
        // once per turn.
        if (!m_hasFocus) {
            m_hasFocus = true;
            OnEnter(this);
        }
        return;
    }
    // A window of its own (the lookup window or date picker the panel opened, a message) holds the
    // focus for a while and gives it back; only another control of the panel's form ends the
    // panel's turn, so a bound is not exchanged while its partner is being looked up.
    if (m_hasFocus && now->window() == w->window()) {
        m_hasFocus = false;
        exitCheck();
    }
}

// A mask starting with "!" keeps its text untrimmed; otherwise both bounds are trimmed before they
// are compared.
void TSelectPanel::exitCheck() {
    QString lower = edBegin->text();
    QString upper = edFinal->text();
    if (!edBegin->editMask().startsWith(QLatin1Char('!'))) {
        lower = lower.trimmed();
        upper = upper.trimmed();
        // Written back only when trimming changed something, so an unchanged bound is not set
        // again.
        if (lower != edBegin->text())
            edBegin->setText(lower);
        if (upper != edFinal->text())
            edFinal->setText(upper);
    }
    // Bounds 9 and 3 of type vt_Number become 3 and 9. This happens before OnExit, so its handler
    // reads them in order.
    if (boundsNeedExchange(lower, upper, m_check)) {
        edBegin->setText(upper);
        edFinal->setText(lower);
    }
    OnExit(this);
}

void TSelectPanel::fontChanged() {
    layoutPanel();
}

} // namespace controls
