/*
 * Joins two bound edits, a list and a check box into one control with one set of properties and
 * events. Part of its state lies in the m_ fields, the rest in the inner controls, whose values
 * several getters and setters pass straight through. The settings for ordering the bounds are
 * gathered in m_check, which exitCheck hands to boundsNeedExchange. The style, together with the
 * check box in sp_UserChoice, decides which of pnlRange and pnlList shows. Code that sets stored
 * properties in bulk brackets them with beginLoading and endLoading.
 */
#pragma once

#include "controls/F2Button.h"
#include "controls/OrloControls.h"
#include "controls/SelectBounds.h"
#include "platform/components/GroupBox.h"
#include "platform/components/Label.h"
#include "platform/components/Panel.h"

#include <QPointer>

namespace controls {

// In sp_UserChoice the check box picks the half: checked means the range, unchecked the list.
enum TSelectStyle { sp_Range = 0, sp_Discrete = 1, sp_UserChoice = 2 };

using OpenWinClickEvent = platform::Event<platform::Component* /*panel*/, platform::Component* /*target*/>;
using DeleteClickEvent = platform::Event<platform::Component*, bool& /*accept*/>;
using StyleChangingEvent =
    platform::Event<platform::Component*, TSelectStyle /*now*/, TSelectStyle& /*new*/, bool& /*accept*/>;
using StyleChangeEvent = platform::Event<platform::Component*, TSelectStyle /*old*/, TSelectStyle /*new*/>;
using ListViewSelectItemEvent =
    platform::Event<platform::Component*, platform::ListItem*, int /*index*/, bool /*selected*/>;
using ListViewChangingEvent = platform::LVChangingEvent;

// The control that states one condition of a report: a range of values (two bound edits with
// lookup buttons), a list of chosen values, or the user's choice between the two.
class TSelectPanel : public platform::GroupBox {
    Q_OBJECT
public:
    explicit TSelectPanel(platform::Component* owner);
    ~TSelectPanel() override;

    // Inner controls.
    TOrloCheckBox* chkUserChoice;
    // Holds the two bounds with their labels and lookup buttons; shown when pnlList is hidden.
    platform::Panel* pnlRange;
    platform::Label* lblBegin;
    TOrloMaskEdit* edBegin;
    TF2Button* btnBegin;
    platform::Label* lblFinal;
    TOrloMaskEdit* edFinal;
    TF2Button* btnFinal;
    // Holds the list and its three buttons.
    platform::Panel* pnlList;
    TF2Button* btnList;
    TGSpeedButton* btnDelete;
    TGSpeedButton* btnClear;
    TOrloListView* ListBox;

    // Tells which half is in use, and so whether the bounds or the rows of ListBox are the answer.
    bool IsRangeMode() const;

    TSelectStyle style() const { return m_style; }
    // Raises OnStyleChanging before and OnStyleChange after the change, also when s is the present
    // style.
    void setStyle(TSelectStyle s);
    bool userChoice() const { return m_userChoice; }
    // Does nothing unless the style is sp_UserChoice; otherwise it acts like a click, OnTypeClick
    // included.
    void setUserChoice(bool on);
    bool useVertical() const { return m_useVertical; }
    void setUseVertical(bool on);
    TValueType valueType() const { return m_check.valueType; }
    // This and the setters down to setDiscard only store a value; bounds already entered are
    // looked at again at the next exit check.
    void setValueType(TValueType t) { m_check.valueType = t; }
    runtime::TDateType dateType() const { return m_check.dateType; }
    void setDateType(runtime::TDateType t) { m_check.dateType = t; }
    QString dateSign() const { return m_check.dateSign; }
    void setDateSign(const QString& s) { m_check.dateSign = s; }
    bool autoChangeDateSite() const { return m_check.autoChangeDateSite; }
    void setAutoChangeDateSite(bool on) { m_check.autoChangeDateSite = on; }
    bool useDiscard() const { return m_check.useDiscard; }
    void setUseDiscard(bool on) { m_check.useDiscard = on; }
    QString discard() const { return m_check.discard; }
    void setDiscard(const QString& s) { m_check.discard = s; }
    // Taken from edBegin by setEditMask, and empty until that has run.
    QString blankMaskText() const { return m_check.blankText; }

    QStringList beginWords() const { return m_beginWords; }
    void setBeginWords(const QStringList& w);
    QStringList finalWords() const { return m_finalWords; }
    void setFinalWords(const QStringList& w);
    QString hintWord() const { return chkUserChoice->caption(); }
    void setHintWord(const QString& w);
    QString editMask() const { return m_editMask; }
    void setEditMask(const QString& mask);
    bool canOpenWin() const { return m_canOpenWin; }
    void setCanOpenWin(bool on);
    int glyphIndex() const { return m_glyphIndex; }
    void setGlyphIndex(int n);
    TCheckDuplicate checkDuplicate() const { return ListBox->checkDuplicate(); }
    // Also turns sorting on for any value but cd_None.
    void setCheckDuplicate(TCheckDuplicate c);
    bool sortListBox() const { return ListBox->sortType() != platform::stNone; }
    void setSortListBox(bool on);
    QStringList columnCaptions() const;
    void setColumnCaptions(const QStringList& captions);
    QStringList childHints() const { return m_childHints; }
    void setChildHints(const QStringList& hints);
    int otherWidth() const { return m_otherWidth; }
    // Stores the size for the next exchange without resizing the panel now. After an exchange the
    // pair holds the size just left.
    void setOtherWidth(int w) { m_otherWidth = w; }
    int otherHeight() const { return m_otherHeight; }
    void setOtherHeight(int h) { m_otherHeight = h; }

    bool columnsAutoSize() const { return ListBox->columnsAutoSize(); }
    void setColumnsAutoSize(bool on) { ListBox->setColumnsAutoSize(on); }
    bool showColumnHeader() const { return ListBox->showColumnHeaders(); }
    void setShowColumnHeader(bool on) { ListBox->setShowColumnHeaders(on); }
    bool hideSelection() const { return ListBox->hideSelection(); }
    void setHideSelection(bool on) { ListBox->setHideSelection(on); }

    // While a form resource is being read the size exchange is skipped.
    void beginLoading() { ++m_loading; }
    // Each call answers one beginLoading; the last one lays the panel out.
    void endLoading();

    void setBounds(int left, int top, int width, int height) override;
    // Reaches the inner controls too, overriding any enabled state set on them singly.
    void setEnabled(bool on) override;
    // Goes to the lower bound in range mode, otherwise to the list.
    void setFocus() override;

    // The check that runs when the focus leaves the panel as a whole, then OnExit.
    void exitCheck();
    // Lays the inner controls out for the current style and size.
    void layoutPanel();

    // The second argument is the control to fill: edBegin, edFinal or ListBox.
    OpenWinClickEvent OnOpenWinClick;
    platform::NotifyEvent OnClearClick;
    // Raised before the selected rows are removed; accept starts out true.
    DeleteClickEvent OnDeleteClick;
    platform::NotifyEvent OnTypeClick;
    // The new style is passed by reference, so a handler may choose a different one.
    StyleChangingEvent OnStyleChanging;
    // While this runs, style() still answers the old style, though the controls already show the
    // new one.
    StyleChangeEvent OnStyleChange;
    // The index is -1 when there is no item.
    ListViewSelectItemEvent OnItemSelect;
    platform::LVChangeEvent OnItemChange;
    ListViewChangingEvent OnItemChanging;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    // Text sizes depend on the font, so the inner controls are laid out anew.
    void fontChanged() override;

private:
    void applyVisibility();
    void exchangeSize();
    void sizeCheckBox();
    void placeFrontAndBack(platform::Panel* front, platform::Panel* back, int top, int height, int width);
    void horizontalRangeLayout();
    void verticalRangeLayout();
    void listLayout();
    void showWords();
    void lookupClicked(platform::Control* target);
    void deleteClicked();
    void clearClicked();
    void userChoiceClicked();
    void focusChanged(QWidget* old, QWidget* now);
    void forwardEvents(platform::Control* c, bool ownSender);
    QList<platform::Control*> hintTargets() const;

    TSelectStyle m_style = sp_Range;
    // Follows the check box when it is clicked or set through setUserChoice; both start out
    // checked.
    bool m_userChoice = true;
    bool m_useVertical = false;
    bool m_canOpenWin = true;
    int m_glyphIndex = 8;
    // The size not in use now: at first that of the list and the vertical range, while the panel
    // has the horizontal range's size.
    int m_otherWidth = 200;
    int m_otherHeight = 105;
    // A depth, not a flag, so that nested loading works; the size exchange is held back while it
    // is above 0.
    int m_loading = 0;
    // True while the constructor builds the inner controls.
    bool m_inLayout = false;
    bool m_hasFocus = false; // the focus is on the panel, or lent to a window it opened
    QStringList m_beginWords;
    QStringList m_finalWords;
    QStringList m_childHints;
    QString m_editMask;
    BoundsCheck m_check;
    // Kept so that the destructor can end the focus watch before the members go.
    QMetaObject::Connection m_focusConnection;
};

// The hints the constructor gives the inner controls, in the order setChildHints expects.
QStringList defaultChildHints();

} // namespace controls

// The macro has to stand at global scope, hence the full names. It lets these event types travel
// in a QVariant.
Q_DECLARE_METATYPE(controls::OpenWinClickEvent)
Q_DECLARE_METATYPE(controls::StyleChangingEvent)
Q_DECLARE_METATYPE(controls::StyleChangeEvent)
Q_DECLARE_METATYPE(controls::ListViewSelectItemEvent)
