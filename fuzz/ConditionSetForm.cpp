/*
 * Builds a form of condition fields in code, stacked from top to bottom, with text, date, choice,
 * number, check and grid controls among them. The constructor names and configures the controls
 * and records which of them hold dates. fieldNames lists the same names, so the two have to be
 * changed together.
 */
#include "ConditionSetForm.h"

#include "conditions/ConditionDates.h"
#include "controls/BtChkBox.h"
#include "controls/KTCheckBox.h"
#include "controls/KtRadioButton.h"
#include "controls/KtRadioGroup.h"
#include "controls/SelectPnl.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/SpinEdit.h"
#include "platform/components/StringGrid.h"

namespace {

// The form is both owner and visual parent, so it, not the caller, looks after the control's
// lifetime. Callers step top by 50 for a height of 45, which leaves a gap of 5 between neighbours.
template <class T> T* placed(platform::Form* form, const char* name, int top) {
    auto* c = new T(form);
    c->setName(QString::fromLatin1(name));
    c->setParentControl(form);
    c->setBounds(8, top, 353, 45);
    return c;
}

} // namespace

ConditionSetForm::ConditionSetForm(int dateKind, const QString& separator) {
    setName(QStringLiteral("frmConditionSets"));
    setBounds(0, 0, 400, 900);
    // The two names, split by a semicolon, are the controls that get the date mask below. Mask and
    // record use the same dateKind and separator, so they describe one date format.
    m_dates = {QStringLiteral("medTA003;splTA004"), dateKind, separator};

    placed<platform::Edit>(this, "edtTA001", 0);
    placed<platform::MaskEdit>(this, "medTA003", 50)
        ->setEditMask(conditions::DateMaskFor(dateKind, separator));
    placed<controls::TKtRadioGroup>(this, "rgTA005", 100)
        ->setItems({QStringLiteral("全部"), QStringLiteral("已確認"), QStringLiteral("未確認")});
    placed<controls::TKtRadioButton>(this, "rbTA006", 150);
    auto* spin = placed<platform::SpinEdit>(this, "seCopies", 200);
    spin->setMinValue(0);
    spin->setMaxValue(99);
    placed<controls::TSelectPanel>(this, "splTA002", 250)->setCanOpenWin(false);
    auto* dates = placed<controls::TSelectPanel>(this, "splTA004", 300);
    dates->setCanOpenWin(false);
    dates->setEditMask(conditions::DateMaskFor(dateKind, separator));
    auto* list = placed<controls::TSelectPanel>(this, "splTA007", 350);
    list->setCanOpenWin(false);
    list->setStyle(controls::sp_Discrete);
    auto* choice = placed<controls::TSelectPanel>(this, "splTA008", 400);
    choice->setCanOpenWin(false);
    choice->setStyle(controls::sp_UserChoice);
    auto* combo = placed<platform::ComboBox>(this, "cboKind", 450);
    combo->setStyle(platform::csDropDown);
    combo->setItems({QStringLiteral("射出模"), QStringLiteral("沖壓模"), QStringLiteral("12")});
    placed<controls::TBitCheckBox>(this, "bcPrinted", 500);
    placed<controls::TKTCheckBox>(this, "chkSent", 550);
    auto* grid = placed<platform::StringGrid>(this, "grdMolds", 600);
    grid->setColCount(2);
    grid->setRowCount(4);
}

// The thirteen names in the order the constructor places them; a control added or renamed there
// needs the same change here.
QStringList ConditionSetForm::fieldNames() {
    return {"edtTA001", "medTA003", "rgTA005", "rbTA006",   "seCopies", "splTA002", "splTA004",
            "splTA007", "splTA008", "cboKind", "bcPrinted", "chkSent",  "grdMolds"};
}
