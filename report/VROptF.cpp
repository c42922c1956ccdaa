/*
 * Builds the option page for voucher prints and hands the choices made there to the layout. One
 * lambda creates the note group and the sign-in group alike, and both live with the current type,
 * title and flags in the private object d. Starting the form loads the program's settings through
 * LoadVoucherType, while a request for a single voucher loads that voucher's type first.
 * PrepareLayout then reads d and the controls as they stand, including what the user typed, so the
 * settings must be loaded before it runs.
 */
#include "report/VROptFPrivate.h"

#include "report/VRBaseFmtF.h"
#include "report/VRVoucherLayout.h"

#include "controls/BtChkBox.h"
#include "controls/F2Button.h"
#include "platform/components/Button.h"
#include "platform/components/Edit.h"
#include "platform/components/GroupBox.h"
#include "platform/components/Label.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/TabSheet.h"

using platform::Variant;

namespace {

// Where a group's controls stand inside it.
struct GroupPlaces {
    // Positions are relative to the group box, the parent of these controls. Both lists need three
    // entries, because createControls indexes them from 0 to 2.
    QPoint label, edit, button;
    QList<QPoint> lineLabels, lineEdits;
};

} // namespace

QStringList TfrmVROpt::CodeGroup::texts() const {
    QStringList out;
    for (const platform::Edit* e : lines)
        out << e->text();
    return out;
}

// Private has to exist before createControls runs, which stores the controls it makes in d.
TfrmVROpt::TfrmVROpt(platform::Component* owner) : TfrmVRBaseOpt(owner), d(std::make_unique<Private>()) {
    createControls();
}

// Defaulted here and not in the header, where Private is only declared: the unique_ptr needs the
// complete type to delete it.
TfrmVROpt::~TfrmVROpt() = default;

void TfrmVROpt::createControls() {
    setBounds(left(), top(), 672, 426);
    btnOk()->setHint(QStringLiteral("列印"));
    btnPreview()->setHint(QStringLiteral("預覽"));
    btnDesign()->setHint(QStringLiteral("設計憑證"));
    btnPrintSetup()->setHint(QStringLiteral("設定印表機"));

    // These boxes have the option page as their parent, even the two that belong to a group, so
    // colourGroup switches the every-page boxes separately.
    auto checkBox = [this](const QString& name, const QString& caption, const QRect& r) {
        auto* c = new controls::TBitCheckBox(this);
        c->setName(name);
        c->setParentControl(tsOption2());
        c->setCaption(caption);
        c->setBounds(r.x(), r.y(), r.width(), r.height());
        return c;
    };
    d->chkTotalPrint =
        checkBox(QStringLiteral("chkTotalPrint"), QStringLiteral("每頁列印合計"), {8, 40, 185, 17});

    // The suffix forms the component names: Note gives grpNote, lblNoteID, edtNoteID, btnNote,
    // lblNote1 to lblNote3 and edtNote1 to edtNote3. TVRLayoutOwner::controlProperty finds
    // components by name, so a changed suffix also changes what a layout has to ask for.
    auto group = [this](CodeGroup& g, const QString& suffix, const QString& caption, const QRect& r,
                        const QString& lookupName, const GroupPlaces& at) {
        g.box = new platform::GroupBox(this);
        g.box->setName(QStringLiteral("grp") + suffix);
        g.box->setParentControl(tsOption2());
        g.box->setCaption(caption);
        g.box->setBounds(r.x(), r.y(), r.width(), r.height());
        auto label = [&](const QString& name, const QString& text, const QPoint& p) {
            auto* l = new platform::Label(this);
            l->setName(name);
            l->setParentControl(g.box);
            l->setCaption(text);
            l->setLeft(p.x());
            l->setTop(p.y());
            return l;
        };
        auto edit = [&](const QString& name, const QPoint& p, int width) {
            auto* e = new platform::Edit(this);
            e->setName(name);
            e->setParentControl(g.box);
            e->setBounds(p.x(), p.y(), width, 20);
            return e;
        };
        g.lblID =
            label(QStringLiteral("lbl") + suffix + QStringLiteral("ID"), QStringLiteral("代號"), at.label);
        g.edtID = edit(QStringLiteral("edt") + suffix + QStringLiteral("ID"), at.edit, 65);
        g.edtID->setMaxLength(6);
        g.edtID->setHint(QStringLiteral("[F2]") + lookupName);
        g.edtID->setShowHint(true);
        g.button = new controls::TF2Button(this);
        g.button->setName(QStringLiteral("btn") + suffix);
        g.button->setParentControl(g.box);
        g.button->setBounds(at.button.x(), at.button.y(), 20, 20);
        g.button->setHint(lookupName);
        g.button->setShowHint(true);
        g.button->setFlat(true);
        g.button->setGlyphIndex(81);
        // F2Pressed tells the two groups apart by this same edit.
        g.button->setF2Control(g.edtID);
        g.button->setGap(2);
        const QStringList numbers = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(i + 1);
            g.labels << label(QStringLiteral("lbl") + suffix + n, caption + numbers[i], at.lineLabels[i]);
            g.lines << edit(QStringLiteral("edt") + suffix + n, at.lineEdits[i], 500);
        }
    };
    // kind is the first key value when loadLines searches CMSMS, and lookUpLines passes it to the
    // lookup; messageId fetches the group's name for the message about a code not found. Swapping
    // the two kinds would fill each group with the other's records.
    d->note.kind = QStringLiteral("1");
    d->note.messageId = QStringLiteral("100235");
    group(d->note, QStringLiteral("Note"), QStringLiteral("註記"), {1, 64, 569, 130},
          QStringLiteral("註記資料查詢"),
          {{22, 24}, {62, 24}, {129, 24}, {{8, 57}, {8, 78}, {8, 103}}, {{62, 54}, {62, 77}, {62, 101}}});
    d->signIn.kind = QStringLiteral("2");
    d->signIn.messageId = QStringLiteral("100236");
    group(d->signIn, QStringLiteral("SignIn"), QStringLiteral("簽核"), {0, 200, 569, 129},
          QStringLiteral("簽核資料查詢"),
          {{23, 26}, {63, 26}, {130, 26}, {{12, 60}, {11, 82}, {12, 105}}, {{63, 56}, {63, 79}, {63, 101}}});
    // Over their groups, on the page.
    d->note.everyPage =
        checkBox(QStringLiteral("chkNoteEPPrint"), QStringLiteral("每頁列印註記"), {296, 93, 129, 17});
    d->signIn.everyPage =
        checkBox(QStringLiteral("chkSignInEPPrint"), QStringLiteral("每頁列印簽核"), {296, 230, 129, 17});

    // Entering a code edit remembers its text and leaving it compares, so both handlers of a group
    // are needed for leaveCode to notice a change.
    d->note.edtID->OnEnter =
        platform::NotifyEvent::bind(this, &TfrmVROpt::edtNoteIDEnter, QStringLiteral("edtNoteIDEnter"));
    d->note.edtID->OnExit =
        platform::NotifyEvent::bind(this, &TfrmVROpt::edtNoteIDExit, QStringLiteral("edtNoteIDExit"));
    d->signIn.edtID->OnEnter =
        platform::NotifyEvent::bind(this, &TfrmVROpt::edtSignInIDEnter, QStringLiteral("edtSignInIDEnter"));
    d->signIn.edtID->OnExit =
        platform::NotifyEvent::bind(this, &TfrmVROpt::edtSignInIDExit, QStringLiteral("edtSignInIDExit"));
}

void TfrmVROpt::LoadSystemOptions() {
    TfrmVRBaseOpt::LoadSystemOptions();
    for (CodeGroup* g : {&d->note, &d->signIn})
        for (platform::Edit* e : g->lines)
            e->setMaxLength(255);
    // LoadVoucherType reads this flag only for a non-empty type, so the load below does not depend
    // on it. Later type lookups are restricted to the form's voucher kind until voucherTypeOfKey
    // sets the flag.
    d->ByVoucherKey = false;
    Variant record;
    LoadVoucherType(QString(), false, record);
}

bool TfrmVROpt::OpenWithParams(const Variant& params) {
    // With a company ID already set the call is refused before the base class or the controls are
    // touched.
    if (!CompanyID().isEmpty())
        return false;
    const bool opened = TfrmVRBaseOpt::OpenWithParams(params);
    // The program's defaults win over the default style the start set.
    Variant record;
    // Runs whatever the base class answered; only that answer is returned.
    LoadVoucherType(QString(), false, record);
    return opened;
}

void TfrmVROpt::PrepareLayout(TfrmVRBaseFmt* layout) {
    TfrmVRBaseOpt::PrepareLayout(layout);
    // A layout of another kind gets the base preparation only.
    auto* voucher = dynamic_cast<TVRVoucherLayout*>(layout);
    if (!voucher)
        return;
    // The type goes in before FetchSignOffData, which decides from it whether sign-off applies:
    // outside an export, an empty type turns sign-off off.
    voucher->SetVoucherType(d->CurrentVoucherType);
    voucher->FetchSignOffData();
    voucher->SetHeaderText(0, d->VoucherTitle);
    voucher->SetHeaderText(1, NormalizeDate(edPrintDate()->text()));
    voucher->SetEveryPage(d->signIn.everyPage->checked(), d->note.everyPage->checked(),
                          d->chkTotalPrint->checked());
    voucher->SetNotes(d->note.texts());
    // The same lines are handed over twice because loadSignOffLines replaces the first set with a
    // voucher's sign-off lines and needs the second to return to the typed ones for a voucher
    // without any.
    voucher->SetSignInLines(d->signIn.texts());
    voucher->SetTypedSignInLines(d->signIn.texts());
}

// Takes the type from the first element of the key, at its low bound, which need not be 0. A key
// that is no array or has no elements gives an empty type and so loads the program's settings. An
// array in record means that settings were found.
bool TfrmVROpt::voucherTypeOfKey(const Variant& voucherKey, bool show) {
    d->ByVoucherKey = true;
    const Variant& key = voucherKey.deref();
    const QString type =
        key.isArray() && key.count() > 0 ? platform::ScalarText(key.at(key.lowBound())) : QString();
    Variant record;
    LoadVoucherType(type, show, record);
    return record.isArray() || !platform::ScalarText(record).isEmpty();
}

bool TfrmVROpt::PrintVoucher(const Variant& voucherKey, bool preview) {
    if (!voucherTypeOfKey(voucherKey, true))
        return false;
    return TfrmVRBaseOpt::PrintVoucher(voucherKey, preview);
}

bool TfrmVROpt::ExportVoucherPictures(const Variant& voucherKey, int pictureKind, int resolution,
                                      const QString& pathPrefix, const QString& extra) {
    // Without show, a missing note or sign-in code raises no message during an export;
    // LoadVoucherType still reports an unknown voucher type.
    if (!voucherTypeOfKey(voucherKey, false))
        return false;
    return TfrmVRBaseOpt::ExportVoucherPictures(voucherKey, pictureKind, resolution, pathPrefix, extra);
}

// Takes effect at the next type lookup that does not come from a voucher key; nothing is reloaded
// here.
void TfrmVROpt::SetVoucherKind(const QString& kind) {
    d->VoucherKind = kind;
}
const QString& TfrmVROpt::VoucherKind() const {
    return d->VoucherKind;
}
const QString& TfrmVROpt::VoucherTitle() const {
    return d->VoucherTitle;
}
bool TfrmVROpt::ByVoucherKey() const {
    return d->ByVoucherKey;
}
const QString& TfrmVROpt::CurrentVoucherType() const {
    return d->CurrentVoucherType;
}

platform::GroupBox* TfrmVROpt::grpNote() const {
    return d->note.box;
}
platform::Edit* TfrmVROpt::edtNoteID() const {
    return d->note.edtID;
}
// Lines count from 1: edtNote(1) is the first edit, while 0 or 4 gives a null pointer, since
// value() answers a default outside the list.
platform::Edit* TfrmVROpt::edtNote(int line) const {
    return d->note.lines.value(line - 1);
}
platform::GroupBox* TfrmVROpt::grpSignIn() const {
    return d->signIn.box;
}
platform::Edit* TfrmVROpt::edtSignInID() const {
    return d->signIn.edtID;
}
// Counts from 1 and answers null outside 1 to 3, as edtNote does.
platform::Edit* TfrmVROpt::edtSignIn(int line) const {
    return d->signIn.lines.value(line - 1);
}
controls::TBitCheckBox* TfrmVROpt::chkNoteEPPrint() const {
    return d->note.everyPage;
}
controls::TBitCheckBox* TfrmVROpt::chkSignInEPPrint() const {
    return d->signIn.everyPage;
}
controls::TBitCheckBox* TfrmVROpt::chkTotalPrint() const {
    return d->chkTotalPrint;
}
