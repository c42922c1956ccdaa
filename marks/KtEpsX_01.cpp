/*
 * Builds the text dialog in its constructor. The caller fills cboInputCaption with the fixed texts
 * and the current text, runs the dialog and reads the combo box afterwards.
 */
#include "marks/KtEpsX_01.h"

#include "marks/FormBuilder.h"

namespace marks {

using namespace platform;

TfrmKTEpsX_01::TfrmKTEpsX_01(Component* owner) : Form(owner) {
    setName(QStringLiteral("frmKTEpsx"));
    setCaption(QStringLiteral("文字"));
    setBorderStyle(BorderStyle::Dialog);
    setPosition(FormPosition::ScreenCenter);
    setBounds(0, 0, 300, 110);
    lblPrompt = makeControl<Label>(this, this, QStringLiteral("lblPrompt"), 12, 10, 120, 16);
    lblPrompt->setCaption(QStringLiteral("請輸入文字"));
    cboInputCaption = makeControl<ComboBox>(this, this, QStringLiteral("cboInputCaption"), 12, 30, 274, 22);
    cboInputCaption->setSorted(true);
    makeDialogButtons(this, 286, 72, btnOk, btnCancel);
}

} // namespace marks
