/*
 * Runs the dialog in which a condition set gets its code, name and shared mark before saving. The
 * caller fills SuperUserMark and ExistingSets before showing it, as FormShow() reads both to build
 * the combo box. Picking an entry there fills the edit fields through UserCbo01Change(). The OK
 * handler checks the fields and puts the answer in UserDefResult, while cancelling leaves that
 * value untouched, so the caller can judge the outcome by it alone.
 */
#include "conditions/UserDefOptCF.h"

#include "controls/BtChkBox.h"
#include "platform/components/Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/GroupBox.h"
#include "platform/components/Label.h"
#include "platform/components/MessageDialog.h"

using namespace platform;

namespace {

constexpr TColor EditColor = 0xAFFFFF;

} // namespace

TfrmUserDefOpt::TfrmUserDefOpt(Component* owner) : conversion::TKTForm(owner) {
    // The controls must exist before FormCreate() runs, because it sets the colour of both edit
    // fields.
    createControls();
    OnShow = NotifyEvent::bind(this, &TfrmUserDefOpt::FormShow, QStringLiteral("FormShow"));
    FormCreate(this);
}

void TfrmUserDefOpt::createControls() {
    setName(QStringLiteral("frmUserDefOpt"));
    setCaption(QStringLiteral("使用者自訂條件"));
    setBounds(0, 0, 350, 235);
    setBorderStyle(BorderStyle::Dialog);
    setPosition(FormPosition::ScreenCenter);

    auto label = [this](const QString& name, Control* parent, const QString& caption, int left, int top) {
        auto* l = new Label(this);
        l->setName(name);
        l->setParentControl(parent);
        l->setCaption(caption);
        l->setLeft(left);
        l->setTop(top);
        return l;
    };
    Userlbl01 = label(QStringLiteral("Userlbl01"), this, QStringLiteral("自訂代號"), 33, 16);

    UserCbo01 = new ComboBox(this);
    UserCbo01->setName(QStringLiteral("UserCbo01"));
    UserCbo01->setParentControl(this);
    // A drop-down list takes no typed text, so a new code is entered in Usered01 and the combo box
    // just selects.
    UserCbo01->setStyle(csDropDownList);
    UserCbo01->setBounds(101, 11, 220, 24);
    UserCbo01->OnChange =
        NotifyEvent::bind(this, &TfrmUserDefOpt::UserCbo01Change, QStringLiteral("UserCbo01Change"));

    GroupBox1 = new GroupBox(this);
    GroupBox1->setName(QStringLiteral("GroupBox1"));
    GroupBox1->setParentControl(this);
    GroupBox1->setCaption(QStringLiteral("請輸入"));
    GroupBox1->setBounds(24, 48, 297, 113);

    Label1 = label(QStringLiteral("Label1"), GroupBox1, QStringLiteral("自訂代號"), 20, 30);
    Usered01 = new Edit(this);
    Usered01->setName(QStringLiteral("Usered01"));
    Usered01->setParentControl(GroupBox1);
    Usered01->setBounds(103, 24, 177, 24);
    Usered01->setMaxLength(20);

    Userlbl02 = label(QStringLiteral("Userlbl02"), GroupBox1, QStringLiteral("自訂名稱"), 22, 63);
    Usered02 = new Edit(this);
    Usered02->setName(QStringLiteral("Usered02"));
    Usered02->setParentControl(GroupBox1);
    Usered02->setBounds(103, 58, 177, 24);
    Usered02->setMaxLength(30);

    UserChk01 = new controls::TBitCheckBox(this);
    UserChk01->setName(QStringLiteral("UserChk01"));
    UserChk01->setParentControl(GroupBox1);
    UserChk01->setCaption(QStringLiteral("共用"));
    UserChk01->setLeft(103);
    UserChk01->setTop(89);

    UserbtnOk = new Button(this);
    UserbtnOk->setName(QStringLiteral("UserbtnOk"));
    UserbtnOk->setParentControl(this);
    UserbtnOk->setCaption(QStringLiteral("確定"));
    UserbtnOk->setBounds(90, 173, 75, 25);
    UserbtnOk->OnClick =
        NotifyEvent::bind(this, &TfrmUserDefOpt::UserbtnOkClick, QStringLiteral("UserbtnOkClick"));

    UserbtnCancel = new Button(this);
    UserbtnCancel->setName(QStringLiteral("UserbtnCancel"));
    UserbtnCancel->setParentControl(this);
    UserbtnCancel->setCaption(QStringLiteral("取消"));
    UserbtnCancel->setBounds(185, 173, 75, 25);
    UserbtnCancel->setCancel(true);
    UserbtnCancel->OnClick =
        NotifyEvent::bind(this, &TfrmUserDefOpt::UserbtnCancelClick, QStringLiteral("UserbtnCancelClick"));
}

void TfrmUserDefOpt::FormCreate(Component*) {
    Usered01->setColor(EditColor);
    Usered02->setColor(EditColor);
}

// Gives the sets in their stored order, or none when the value is no one-dimensional array.
// FormShow() and UserCbo01Change() both read through here, so their positions agree.
QList<Variant> TfrmUserDefOpt::existingSets() const {
    const Variant& sets = ExistingSets.deref();
    if (!sets.isArray() || sets.dimensions() != 1)
        return {};
    return sets.elements();
}

void TfrmUserDefOpt::FormShow(Component*) {
    // The entry for a new set must come first: index 0 stands for "new" in UserCbo01Change().
    // Entries are added without emptying the combo box, so a dialog instance is meant to be shown
    // once; USERF201Click() creates a new one each time.
    UserCbo01->addItem(QStringLiteral("[新增]"));
    ConvertOnce();
    // Sharing is open to the super user role alone; for others the box is disabled and keeps its
    // state.
    UserChk01->setEnabled(SuperUserMark == SuperUserRole());
    UserCbo01->setItemIndex(0);
    const QList<Variant> sets = existingSets();
    if (sets.isEmpty()) {
        Usered01->setFocus();
        return;
    }
    for (const Variant& set : sets) {
        const Variant& s = set.deref();
        // Each set adds exactly one entry, even when it is a bare text instead of a [code, name]
        // row. Skipping one would shift the later entries against their sets.
        UserCbo01->addItem(s.isArray() && s.count() > 0 ? platform::ScalarText(s.at(s.lowBound()))
                                                        : platform::ScalarText(s));
    }
}

void TfrmUserDefOpt::UserCbo01Change(Component*) {
    const int i = UserCbo01->itemIndex();
    // Covers the "new" entry at 0 as well as no selection at -1. The code field is enabled before
    // it gets the focus, since a disabled field cannot take it.
    if (i <= 0) {
        Usered01->setEnabled(true);
        Usered01->setFocus();
        Usered01->setText(QString());
        Usered02->setText(QString());
        return;
    }
    // The code of an existing set identifies what will be overwritten, so it is locked and just
    // the name can be changed.
    Usered01->setEnabled(false);
    Usered01->setText(UserCbo01->items().value(i));
    const QList<Variant> sets = existingSets();
    QString name;
    if (i - 1 < sets.size()) {
        // Combo entry 0 is the "new" entry, so entry 2 belongs to sets[1]. A set without a second
        // element leaves the name empty.
        const Variant& s = sets[i - 1].deref();
        if (s.isArray() && s.count() > 1)
            name = platform::ScalarText(s.at(s.lowBound() + 1));
    }
    Usered02->setText(name);
    Usered02->setFocus();
}

QString TfrmUserDefOpt::display(const QString& text) {
    return KtConverter->ToDisplay(Variant(text)).toText();
}

void TfrmUserDefOpt::UserbtnOkClick(Component*) {
    // Trimming is used for the test alone: a field of blanks is refused, but an accepted text is
    // passed on as typed. After a refusal the dialog stays open with the focus on the field
    // concerned.
    if (Usered01->text().trimmed().isEmpty()) {
        MessageDialog(display(QStringLiteral("[自訂代號] 欄位不可空白 !")), mtError, mbOK);
        Usered01->setFocus();
        return;
    }
    if (Usered02->text().trimmed().isEmpty()) {
        MessageDialog(display(QStringLiteral("[自訂名稱] 欄位不可空白 !")), mtError, mbOK);
        Usered02->setFocus();
        return;
    }
    // The result is set after both checks have passed and before the dialog closes, in the order
    // the caller reads it: code, name, shared flag.
    UserDefResult = Variant(QList<Variant>{Usered01->text(), Usered02->text(),
                                           UserChk01->checked() ? QStringLiteral("Y") : QStringLiteral("N")});
    setModalResult(mrOk);
    close();
}

void TfrmUserDefOpt::UserbtnCancelClick(Component*) {
    // UserDefResult stays unassigned here, which USERF201Click() takes as a cancelled save.
    close();
}
