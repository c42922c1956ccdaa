/*
 * Builds the two option pages of the mold-order print form and keeps their controls consistent
 * while the user chooses between printing and sending. The constructor creates the controls into
 * the shared Private struct, and LoadSystemOptions later gives them their limits and starting
 * choices. From then on two handlers steer the form: the send type decides which controls are
 * open, and the send way decides whether a target has to be typed. Both also rewrite the required
 * fields and the page-end controls, so these follow the last choice made. Combo boxes and the
 * radio group are read by index, which ties the order of their items to the enums in the private
 * header.
 */
#include "vouchers/zeze02/Zeze02OptFPrivate.h"

#include "vouchers/zeze02/Zeze02LayoutClass.h"

#include "controls/F2Button.h"
#include "controls/KtRadioGroup.h"
#include "controls/SelectPnl.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Label.h"
#include "platform/components/PageControl.h"
#include "platform/components/TabSheet.h"

using namespace zeze02;

namespace {

// Starts from the default hints and replaces entries 1 to 4 with the date wording, so the default
// list must hold at least five entries. Entry 0 and whatever follows entry 4 keep their default
// text.
QStringList dateChildHints() {
    QStringList hints = controls::defaultChildHints();
    hints[1] = QStringLiteral("[F2]日期快手");
    hints[2] = QStringLiteral("日期快手");
    hints[3] = QStringLiteral("[F2]日期快手");
    hints[4] = QStringLiteral("日期快手");
    return hints;
}

} // namespace

// Private is allocated in the initializer list because both create methods store their controls
// through d. The base form is built before that, and its tsOption1 and pgOption serve as parents
// here.
TfrmZeze02::TfrmZeze02(platform::Component* owner) : TfrmVROpt(owner), d(std::make_unique<Private>()) {
    setName(QStringLiteral("frmZeze02"));
    createControls();
    createAdvancedPage();
}

// Defined here, where Private is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it. Private holds plain pointers and deletes no control itself:
// each control was created with the form as its owner.
TfrmZeze02::~TfrmZeze02() = default;

void TfrmZeze02::createControls() {
    d->rgSendType = new controls::TKtRadioGroup(this);
    d->rgSendType->setName(QStringLiteral("rgSendType"));
    d->rgSendType->setParentControl(tsOption1());
    d->rgSendType->setCaption(QStringLiteral("選擇傳送方式"));
    d->rgSendType->setColumns(2);
    // The item order must match SendType: index 0 prints, index 1 sends. LoadSystemOptions sets
    // the same two items again, so a change of wording has to be made in both places.
    d->rgSendType->setItems({QStringLiteral("列印"), QStringLiteral("FAX/Email")});
    d->rgSendType->setBounds(16, 16, 265, 57);
    d->rgSendType->OnClick =
        platform::NotifyEvent::bind(this, &TfrmZeze02::rgSendTypeClick, QStringLiteral("rgSendTypeClick"));

    d->lblTA001 = new platform::Label(this);
    d->lblTA001->setName(QStringLiteral("lblTA001"));
    d->lblTA001->setParentControl(tsOption1());
    d->lblTA001->setCaption(QStringLiteral("選擇訂單單別"));
    d->lblTA001->setLeft(16);
    d->lblTA001->setTop(96);

    d->edtTA001 = new platform::Edit(this);
    d->edtTA001->setName(QStringLiteral("edtTA001"));
    d->edtTA001->setParentControl(tsOption1());
    d->edtTA001->setBounds(115, 93, 65, 24);
    d->edtTA001->setHint(QStringLiteral("[F2]單據性質資料"));
    d->edtTA001->setShowHint(true);
    d->edtTA001->OnEnter =
        platform::NotifyEvent::bind(this, &TfrmZeze02::edtTA001Enter, QStringLiteral("edtTA001Enter"));
    d->edtTA001->OnExit =
        platform::NotifyEvent::bind(this, &TfrmZeze02::edtTA001Exit, QStringLiteral("edtTA001Exit"));

    d->btnTA001 = new controls::TF2Button(this);
    d->btnTA001->setName(QStringLiteral("btnTA001"));
    d->btnTA001->setParentControl(tsOption1());
    d->btnTA001->setBounds(182, 93, 24, 24);
    d->btnTA001->setHint(QStringLiteral("單據性質資料"));
    d->btnTA001->setShowHint(true);
    d->btnTA001->setFlat(true);
    d->btnTA001->setGlyphIndex(8);
    // Ties the button to the order type edit, which therefore has to be created first; otherwise a
    // null pointer would be passed. The row is laid out by hand: the edit ends at 115+65=180, the
    // button covers 182 to 206, and the type's name starts at 210.
    d->btnTA001->setF2Control(d->edtTA001);
    d->btnTA001->setGap(2);

    d->txtTA001 = new platform::Label(this);
    d->txtTA001->setName(QStringLiteral("txtTA001"));
    d->txtTA001->setParentControl(tsOption1());
    d->txtTA001->setCaption(QString());
    d->txtTA001->setLeft(210);
    d->txtTA001->setTop(96);

    // The three range panels differ only in name, caption, top, lookup, glyph and hints; the rest
    // is set once here so that they stay alike. Each is 45 high and they stand 56 apart (128, 184,
    // 240), which leaves 11 pixels between them.
    auto panel = [this](const QString& name, const QString& caption, int top, bool lookup, int glyph,
                        const QStringList& hints) {
        auto* p = new controls::TSelectPanel(this);
        p->setName(name);
        p->setParentControl(tsOption1());
        p->setBounds(16, top, 353, 45);
        p->setCaption(caption);
        p->setCanOpenWin(lookup);
        p->setGlyphIndex(glyph);
        p->setBeginWords({QStringLiteral("起")});
        p->setFinalWords({QStringLiteral("迄")});
        p->setDateSign(QStringLiteral("/"));
        p->setHintWord(QStringLiteral("區間選擇"));
        p->setOtherHeight(105);
        p->setOtherWidth(200);
        p->setStyle(controls::sp_Range);
        p->setUseDiscard(false);
        p->setUserChoice(true);
        p->setUseVertical(false);
        p->setValueType(controls::vt_String);
        p->setColumnsAutoSize(true);
        p->setShowColumnHeader(false);
        p->setChildHints(hints);
        return p;
    };
    // The order number panel is the only one that may not open a lookup window, and it keeps the
    // default hints. The two date panels may, and F2Pressed answers for their edits with the date
    // picker.
    d->splTA002 = panel(QStringLiteral("splTA002"), QStringLiteral("選擇訂單單號"), 128, false, 8,
                        controls::defaultChildHints());
    d->splTA003 =
        panel(QStringLiteral("splTA003"), QStringLiteral("選擇訂單日期"), 184, true, 9, dateChildHints());
    d->splTA004 =
        panel(QStringLiteral("splTA004"), QStringLiteral("選擇單據日期"), 240, true, 9, dateChildHints());
}

void TfrmZeze02::createAdvancedPage() {
    d->tsAdvanced = new platform::TabSheet(this);
    // The page's component name differs from the member that holds it, so a search by name has to
    // use tsOption3.
    d->tsAdvanced->setName(QStringLiteral("tsOption3"));
    d->tsAdvanced->setPageControl(pgOption());
    d->tsAdvanced->setCaption(QStringLiteral("進階選項"));

    auto label = [this](const QString& name, const QString& caption, int left, int top) {
        auto* l = new platform::Label(this);
        l->setName(name);
        l->setParentControl(d->tsAdvanced);
        l->setCaption(caption);
        l->setLeft(left);
        l->setTop(top);
        return l;
    };
    // A drop-down list takes no free text, so the index names one of the given items, or is -1
    // while nothing is chosen.
    auto combo = [this](const QString& name, int top, const QStringList& items) {
        auto* c = new platform::ComboBox(this);
        c->setName(name);
        c->setParentControl(d->tsAdvanced);
        c->setStyle(platform::csDropDownList);
        c->setItemHeight(16);
        c->setBounds(199, top, 170, 24);
        c->setItems(items);
        return c;
    };
    d->lblTA027 = label(QStringLiteral("lblTA027"), QStringLiteral("選擇確認狀態"), 94, 24);
    // The order follows the Confirmation enum and also the condition list in PutSystemData: index
    // 0 stands for ='Y', 1 for ='N', 2 for ='V' and 3 for no condition. Moving an item means
    // changing all three. The print and send status boxes below depend on their enums and lists in
    // the same way.
    d->cboTA027 = combo(
        QStringLiteral("cboTA027"), 21,
        {QStringLiteral("已確認"), QStringLiteral("未確認"), QStringLiteral("作廢"), QStringLiteral("全部")});
    d->lblPrintSts = label(QStringLiteral("lblPrintSts"), QStringLiteral("選擇列印狀態"), 94, 69);
    d->cboPrintSts = combo(QStringLiteral("cboPrintSts"), 64,
                           {QStringLiteral("已列印"), QStringLiteral("未列印"), QStringLiteral("全部")});
    d->lblSendStatus =
        label(QStringLiteral("lblSendStatus"), QStringLiteral("選擇FAX/Email傳送狀態"), 24, 112);
    d->cboSendStatus = combo(QStringLiteral("cboSendStatus"), 108,
                             {QStringLiteral("已傳送"), QStringLiteral("未傳送"), QStringLiteral("全部")});
    d->lblSendWay = label(QStringLiteral("lblSendWay"), QStringLiteral("選擇FAX/Email傳送方式"), 24, 152);
    d->cboSendWay = combo(QStringLiteral("cboSendWay"), 148,
                          {QStringLiteral("FAX To 客戶"), QStringLiteral("Email To 客戶"),
                           QStringLiteral("FAX To 自訂對象"), QStringLiteral("Email To 自訂對象")});
    d->cboSendWay->OnChange =
        platform::NotifyEvent::bind(this, &TfrmZeze02::cboSendWayChange, QStringLiteral("cboSendWayChange"));
    d->lblFaxEmail = label(QStringLiteral("lblFaxEmail"), QStringLiteral("FAX NO"), 24, 197);
    // The caption changes between a fax and an e-mail wording. With a fixed width and right
    // alignment it always ends at 24+166=190, just left of the edit at 199, whichever text it
    // shows.
    d->lblFaxEmail->setAutoSize(false);
    d->lblFaxEmail->setWidth(166);
    d->lblFaxEmail->setAlignment(platform::taRightJustify);
    d->edtFaxEmailData = new platform::Edit(this);
    d->edtFaxEmailData->setName(QStringLiteral("edtFaxEmailData"));
    d->edtFaxEmailData->setParentControl(d->tsAdvanced);
    d->edtFaxEmailData->setBounds(199, 192, 254, 24);

    // Shown once the form has started: sending is a choice of the running program.
    for (platform::Control* c : QList<platform::Control*>{d->lblSendStatus, d->cboSendStatus, d->lblSendWay,
                                                          d->cboSendWay, d->lblFaxEmail, d->edtFaxEmailData})
        c->setVisible(false);
}

// Runs after the constructor, since it sets values on controls created there. The base options are
// loaded first, so the settings made here come on top of them.
void TfrmZeze02::LoadSystemOptions() {
    TfrmVROpt::LoadSystemOptions();
    SetLayoutClass(Zeze02LayoutClass());
    // F2Pressed passes the same kind as a literal to the order type lookup; the two must change
    // together.
    SetVoucherKind(QStringLiteral("F1"));
    SetMainTable(QStringLiteral("MTMTA"));
    // One condition for each entry of the Item enum in the query code, whose last index is 7. A
    // new condition needs this count, the enum, the column list and PutSystemData to grow
    // together.
    SetConditionCount(7);
    // Required fields are given by component name, separated by commas, so renaming a control with
    // setName means changing these strings too.
    SetRequiredFields(QStringLiteral("edtTA001"));

    d->rgSendType->setItemIndex(SendPrint);
    d->edtTA001->setMaxLength(4);
    d->splTA002->edBegin->setMaxLength(11);
    d->splTA002->edFinal->setMaxLength(11);
    d->cboTA027->setItemIndex(Confirmed);
    d->cboPrintSts->setItemIndex(NotPrinted);
    SetDateFields(QStringLiteral("splTA003,splTA004"));
    AddPageEndControl(d->splTA004);

    d->rgSendType->setItems({QStringLiteral("列印"), QStringLiteral("FAX/Email")});
    // The index is chosen again because the items have just been replaced, and the rest of the
    // setup relies on printing being the starting choice.
    d->rgSendType->setItemIndex(SendPrint);
    d->rgSendType->setWidth(265);
    for (platform::Control* c : QList<platform::Control*>{d->lblSendStatus, d->cboSendStatus, d->lblSendWay,
                                                          d->cboSendWay, d->lblFaxEmail, d->edtFaxEmailData})
        c->setVisible(true);
    SetConditionCount(7);
    // Printing is the starting choice, so the sending controls are visible but closed until
    // rgSendTypeClick opens them.
    d->cboSendStatus->setEnabled(false);
    d->cboSendWay->setEnabled(false);
    d->edtFaxEmailData->setEnabled(false);
    d->cboSendStatus->setItemIndex(NotSent);
    d->cboSendWay->setItemIndex(FaxToCustomer);
    d->lblFaxEmail->setCaption(QStringLiteral("FAX NO"));
    AddPageEndControl(d->edtFaxEmailData);
}

// Puts the form into its sending or printing state. Each branch sets the enabled state of all five
// dependent controls, the required fields and the end control of the advanced page, so the result
// does not depend on the state before.
void TfrmZeze02::rgSendTypeClick(platform::Component*) {
    platform::Control* pageEnd = nullptr;
    if (d->rgSendType->itemIndex() == SendFaxOrEmail) {
        d->cboSendStatus->setEnabled(true);
        d->cboSendWay->setEnabled(true);
        // What goes out by fax or e-mail are confirmed vouchers, printed or not.
        d->cboTA027->setItemIndex(Confirmed);
        d->cboTA027->setEnabled(false);
        d->cboPrintSts->setItemIndex(AnyPrintStatus);
        d->cboPrintSts->setEnabled(false);
        // The send way outlives a switch to printing, so it is read again here. With way 2 or 3
        // the target edit opens, becomes required and ends the page; with way 0 or 1 it stays
        // closed and the send way box ends the page.
        const int way = d->cboSendWay->itemIndex();
        const bool typed = way == FaxToTyped || way == EmailToTyped;
        d->edtFaxEmailData->setEnabled(typed);
        SetRequiredFields(typed ? QStringLiteral("edtTA001,edtFaxEmailData") : QStringLiteral("edtTA001"));
        // The cast gives both arms a common type; pointers to an edit and to a combo box do not
        // convert to each other.
        pageEnd = typed ? static_cast<platform::Control*>(d->edtFaxEmailData) : d->cboSendWay;
    } else {
        d->cboSendStatus->setEnabled(false);
        d->cboSendWay->setEnabled(false);
        d->edtFaxEmailData->setEnabled(false);
        d->cboTA027->setEnabled(true);
        // Sending had set this box to all, so printing goes back to the not yet printed orders. A
        // print status chosen before the switch is not restored, while the confirmation status is
        // only opened again and keeps its value.
        d->cboPrintSts->setItemIndex(NotPrinted);
        d->cboPrintSts->setEnabled(true);
        SetRequiredFields(QStringLiteral("edtTA001"));
        pageEnd = d->cboPrintSts;
    }
    // Replaces the whole list: the first control lies on the first option page, the second on the
    // advanced page.
    SetPageEndControls({d->splTA004, pageEnd});
}

// For example, way 3 gives the e-mail caption and an open target edit, while way 1 gives the same
// caption with the edit closed. The caption matters beyond display, as PutSystemData names it in
// the message about a missing target.
void TfrmZeze02::cboSendWayChange(platform::Component*) {
    const int way = d->cboSendWay->itemIndex();
    const bool email = way == EmailToCustomer || way == EmailToTyped;
    d->lblFaxEmail->setCaption(email ? QStringLiteral("Email Address") : QStringLiteral("FAX NO"));
    setSendWayControls(way == FaxToTyped || way == EmailToTyped);
}

// Makes the same settings as the sending branch of rgSendTypeClick, for a change of send way
// alone. A rule about typed targets has to be changed in both.
void TfrmZeze02::setSendWayControls(bool typedTarget) {
    d->edtFaxEmailData->setEnabled(typedTarget);
    if (typedTarget) {
        SetRequiredFields(QStringLiteral("edtTA001,edtFaxEmailData"));
        SetPageEndControls({d->splTA004, d->edtFaxEmailData});
    } else {
        SetRequiredFields(QStringLiteral("edtTA001"));
        SetPageEndControls({d->splTA004, d->cboSendWay});
        // A target typed earlier is dropped once the customer is addressed. Changing between the
        // two typed ways, or switching to printing, leaves the text in place.
        d->edtFaxEmailData->setText(QString());
    }
}

controls::TKtRadioGroup* TfrmZeze02::rgSendType() const {
    return d->rgSendType;
}
platform::ComboBox* TfrmZeze02::cboSendWay() const {
    return d->cboSendWay;
}
platform::Edit* TfrmZeze02::edtFaxEmailData() const {
    return d->edtFaxEmailData;
}
platform::Label* TfrmZeze02::lblTA001() const {
    return d->lblTA001;
}
platform::Edit* TfrmZeze02::edtTA001() const {
    return d->edtTA001;
}
controls::TF2Button* TfrmZeze02::btnTA001() const {
    return d->btnTA001;
}
platform::Label* TfrmZeze02::txtTA001() const {
    return d->txtTA001;
}
controls::TSelectPanel* TfrmZeze02::splTA002() const {
    return d->splTA002;
}
controls::TSelectPanel* TfrmZeze02::splTA003() const {
    return d->splTA003;
}
controls::TSelectPanel* TfrmZeze02::splTA004() const {
    return d->splTA004;
}
platform::TabSheet* TfrmZeze02::tsAdvanced() const {
    return d->tsAdvanced;
}
platform::ComboBox* TfrmZeze02::cboTA027() const {
    return d->cboTA027;
}
platform::ComboBox* TfrmZeze02::cboPrintSts() const {
    return d->cboPrintSts;
}
platform::ComboBox* TfrmZeze02::cboSendStatus() const {
    return d->cboSendStatus;
}
platform::Label* TfrmZeze02::lblFaxEmail() const {
    return d->lblFaxEmail;
}
