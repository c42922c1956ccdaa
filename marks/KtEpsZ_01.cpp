/*
 * Builds the data-source dialog, which closes with OK as soon as the user picks a row. The caller
 * fills the list, preselects a row and reads the row number after the dialog ends.
 */
#include "marks/KtEpsZ_01.h"

#include "marks/FormBuilder.h"

#include <QComboBox>

namespace marks {

using namespace platform;

TfrmKTEpsZ_01::TfrmKTEpsZ_01(Component* owner) : Form(owner) {
    setName(QStringLiteral("frmKTEpsZ"));
    setCaption(QStringLiteral("資料來源"));
    setBorderStyle(BorderStyle::Dialog);
    setPosition(FormPosition::ScreenCenter);
    setBounds(0, 0, 300, 110);
    lblDataField = makeControl<Label>(this, this, QStringLiteral("lblDataField"), 12, 10, 120, 16);
    lblDataField->setCaption(QStringLiteral("資料來源"));
    cboDataField = makeControl<ComboBox>(this, this, QStringLiteral("cboDataField"), 12, 30, 274, 22);
    cboDataField->setStyle(csDropDownList);
    // Picking a source is the answer, even the one already shown.
    cboDataField->OnSelect =
        NotifyEvent([this](Component*) { setModalResult(mrOk); }, this, QStringLiteral("cboDataFieldClick"));
    // Qt sends activated only for a user's pick, so preselecting a row from code does not close
    // the dialog through this connection.
    connect(cboDataField->comboBox(), &QComboBox::activated, this, [this] { setModalResult(mrOk); });
    makeDialogButtons(this, 286, 72, btnOk, btnCancel);
}

} // namespace marks
