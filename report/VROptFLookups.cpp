// Notes, sign-in lines and voucher type settings from the host's master data, and the code edits
// with their lookups.
#include "report/VROptFPrivate.h"

#include "report/RecordFields.h"

#include "controls/BtChkBox.h"
#include "controls/F2Button.h"
#include "platform/components/ComboBox.h"
#include "platform/components/Edit.h"
#include "platform/components/GroupBox.h"

using platform::Variant;
using report::RecordFlag;
using report::RecordText;

namespace {

// Elements of the voucher type record.
enum TypeElement {
    // The numbers are positions in the record and must follow its layout. Gaps, such as 5 and 6,
    // are elements not read here.
    TypeNote = 1,
    TypeNoteChangeable = 2,
    TypeSignIn = 3,
    TypeSignInChangeable = 4,
    TypeNotesEveryPage = 7,
    TypeSignInEveryPage = 8,
    TypeStyle = 9,
    TypeStyleChangeable = 10,
    TypeTitle = 11,
    TypeTotalsEveryPage = 12
};

// Elements of the program's print settings record.
enum ProgramElement {
    // The positions differ from those of the type record: the sign-in code is element 6 here and
    // element 3 there, so each enum fits only its own record.
    ProgramNote = 0,
    ProgramNoteChangeable = 1,
    ProgramSignIn = 6,
    ProgramSignInChangeable = 7,
    ProgramStyle = 12,
    ProgramStyleChangeable = 13,
    ProgramTotalsEveryPage = 14,
    ProgramNotesEveryPage = 15,
    ProgramSignInEveryPage = 16
};

// A row chosen in the lookup window has the code at 0 and the three lines at 2 to 4, whereas the
// record loadLines reads has its lines at 1 to 3.
constexpr int LookupCode = 0;
constexpr int LookupFirstLine = 2;

} // namespace

bool TfrmVROpt::LoadNote(const QString& code, bool show) {
    return loadLines(d->note, code, show);
}

bool TfrmVROpt::LoadSignIn(const QString& code, bool show) {
    return loadLines(d->signIn, code, show);
}

// Empties the group before searching, so an empty or unknown code cannot leave the lines of the
// previous one standing. The code returns to its edit only once the record is found.
bool TfrmVROpt::loadLines(CodeGroup& group, const QString& code, bool show) {
    group.edtID->setText(QString());
    for (platform::Edit* e : group.lines)
        e->setText(QString());
    if (code.isEmpty())
        return true;
    Variant record;
    if (CheckData(QStringLiteral("CMSMS"), QStringLiteral("01"), false, record,
                  Variant(QList<Variant>{group.kind, code}))) {
        const Variant r = DisplayedRecord(record);
        group.edtID->setText(code);
        for (int i = 0; i < group.lines.size(); ++i)
            group.lines[i]->setText(RecordText(r, i + 1));
        return true;
    }
    // A caller that wants no message gets true for an unknown code as well, so the result tells
    // found from not found only with show.
    if (!show)
        return true;
    const QString name = GetMessageText(QStringLiteral("R"), group.messageId);
    ShowCodeMessage(QStringLiteral("W"), QStringLiteral("000004"), 0, {name});
    return false;
}

// Answers an empty Variant when the program has no settings record; LoadVoucherType tests for an
// array before applying it.
Variant TfrmVROpt::programRecord() {
    Variant record;
    if (!CheckData(QStringLiteral("CMSMT"), QStringLiteral("01"), false, record,
                   Variant(QList<Variant>{ProgramID()})))
        return {};
    return DisplayedRecord(record);
}

void TfrmVROpt::applyStyle(const QString& style, bool changeable) {
    cboFormStyleName()->setText(style);
    cboFormStyleName()->setEnabled(changeable);
}

// Fills the controls from the type's record, with the program's as a fallback, or from the
// program's alone when type is empty. record is reset first so that a failed search cannot hand
// back what the caller passed in.
void TfrmVROpt::LoadVoucherType(const QString& type, bool show, Variant& record) {
    d->CurrentVoucherType = type;
    record = Variant();
    if (!type.isEmpty()) {
        Variant found;
        // A type taken from a voucher key is searched by itself; otherwise the form's voucher kind
        // must match too.
        const bool known = d->ByVoucherKey ? CheckData(QStringLiteral("CMSMQ"), QStringLiteral("08"), false,
                                                       found, Variant(QList<Variant>{type}))
                                           : CheckData(QStringLiteral("CMSMQ"), QStringLiteral("38"), false,
                                                       found, Variant(QList<Variant>{type, d->VoucherKind}));
        // Reported even without show. record stays empty, from which voucherTypeOfKey learns that
        // printing must not go on.
        if (!known) {
            ShowCodeMessage(QStringLiteral("E"), QStringLiteral("100007"), 0, {});
        } else {
            record = DisplayedRecord(found);
            applyTypeRecord(record, programRecord(), show);
        }
    } else {
        // Start from unlocked, empty groups, which is how they stay when the program has no
        // settings record.
        d->note.box->setEnabled(true);
        d->signIn.box->setEnabled(true);
        LoadNote(QString(), show);
        LoadSignIn(QString(), show);
        d->chkTotalPrint->setEnabled(true);
        d->chkTotalPrint->setChecked(false);
        record = Variant(QString());
        const Variant program = programRecord();
        if (program.isArray()) {
            record = program;
            applyProgramRecord(program, show);
        }
    }
    // Comes last, because it copies the enabled state that the steps above gave the group boxes.
    colourGroup(d->note);
    colourGroup(d->signIn);
}

void TfrmVROpt::applyTypeRecord(const Variant& record, const Variant& program, bool show) {
    d->VoucherTitle = RecordText(record, TypeTitle);
    d->chkTotalPrint->setEnabled(true);
    d->chkTotalPrint->setChecked(RecordFlag(record, TypeTotalsEveryPage));
    applyStyle(RecordText(record, TypeStyle), RecordFlag(record, TypeStyleChangeable));
    // The style and the permission to change it move together: if the type's style is empty and
    // the program's is S1, the box shows S1 and is locked or open by the program's flag, not the
    // type's.
    if (cboFormStyleName()->text().isEmpty() && !RecordText(program, ProgramStyle).isEmpty())
        applyStyle(RecordText(program, ProgramStyle), RecordFlag(program, ProgramStyleChangeable));

    // A type without codes of its own takes the program's, and the program's leave to change them.
    d->note.everyPage->setChecked(RecordFlag(record, TypeNotesEveryPage));
    d->note.box->setEnabled(RecordFlag(record, TypeNoteChangeable));
    LoadNote(RecordText(record, TypeNote), show);
    // With no note code in the type and N1 in the program, N1 is loaded and the program's flag
    // replaces the one set above. If both codes are empty, the type's flag stands. The every-page
    // choice remains the type's in either case.
    if (RecordText(record, TypeNote).isEmpty() && !RecordText(program, ProgramNote).isEmpty()) {
        LoadNote(RecordText(program, ProgramNote), show);
        d->note.box->setEnabled(RecordFlag(program, ProgramNoteChangeable));
    }
    d->signIn.everyPage->setChecked(RecordFlag(record, TypeSignInEveryPage));
    d->signIn.box->setEnabled(RecordFlag(record, TypeSignInChangeable));
    LoadSignIn(RecordText(record, TypeSignIn), show);
    // Sign-in codes fall back independently of the notes, so a type may use its own note and the
    // program's sign-in lines.
    if (RecordText(record, TypeSignIn).isEmpty() && !RecordText(program, ProgramSignIn).isEmpty()) {
        LoadSignIn(RecordText(program, ProgramSignIn), show);
        d->signIn.box->setEnabled(RecordFlag(program, ProgramSignInChangeable));
    }
}

void TfrmVROpt::applyProgramRecord(const Variant& program, bool show) {
    d->chkTotalPrint->setChecked(RecordFlag(program, ProgramTotalsEveryPage));
    applyStyle(RecordText(program, ProgramStyle), RecordFlag(program, ProgramStyleChangeable));
    d->note.box->setEnabled(RecordFlag(program, ProgramNoteChangeable));
    d->note.everyPage->setChecked(RecordFlag(program, ProgramNotesEveryPage));
    // An empty code needs no load, since LoadVoucherType has already emptied both groups.
    if (!RecordText(program, ProgramNote).isEmpty())
        LoadNote(RecordText(program, ProgramNote), show);
    d->signIn.box->setEnabled(RecordFlag(program, ProgramSignInChangeable));
    d->signIn.everyPage->setChecked(RecordFlag(program, ProgramSignInEveryPage));
    if (!RecordText(program, ProgramSignIn).isEmpty())
        LoadSignIn(RecordText(program, ProgramSignIn), show);
}

// The group box's enabled state is the source for the whole group, so a change to it shows on
// these controls only after this call. The code edit itself only changes colour here.
void TfrmVROpt::colourGroup(CodeGroup& group) {
    const bool changeable = group.box->enabled();
    group.edtID->setColor(changeable ? platform::clWindow : platform::clBtnFace);
    group.button->setEnabled(changeable);
    for (platform::Edit* e : group.lines)
        e->setEnabled(changeable);
    group.everyPage->setEnabled(changeable);
}

void TfrmVROpt::F2Pressed(int key, platform::Control* control) {
    if (control == d->note.edtID)
        lookUpLines(d->note);
    else if (control == d->signIn.edtID)
        lookUpLines(d->signIn);
    else
        TfrmVRBaseOpt::F2Pressed(key, control);
}

void TfrmVROpt::lookUpLines(CodeGroup& group) {
    Variant result;
    OpenLookup(QStringLiteral("CMSMS"), QStringLiteral("01"), result, QStringLiteral("QMDB7.2.0000"), false,
               Variant(), Variant(group.kind));
    // No row chosen leaves the group as it was. Only the first row is used.
    const Variant& rows = result.deref();
    if (!rows.isArray() || rows.count() == 0)
        return;
    const Variant row = rows.at(rows.lowBound());
    group.edtID->setText(RecordText(row, LookupCode));
    // Counts the chosen code as already entered, so leaving the edit does not make leaveCode
    // search for it again.
    d->EnteredCode = group.edtID->text();
    for (int i = 0; i < group.lines.size(); ++i)
        group.lines[i]->setText(RecordText(row, LookupFirstLine + i));
}

// Lines edited by hand survive as long as the code is unchanged. A cleared code empties them and
// lets the focus move on; an unknown one is reported, emptied, and brings the focus back.
void TfrmVROpt::leaveCode(CodeGroup& group) {
    // A code left as it was entered is not looked up again.
    if (group.edtID->text() != d->EnteredCode && !loadLines(group, group.edtID->text(), true))
        group.edtID->setFocus();
}

// Both groups share EnteredCode, which is enough because only one edit has the focus at a time.
void TfrmVROpt::edtNoteIDEnter(platform::Component*) {
    d->EnteredCode = d->note.edtID->text();
}

void TfrmVROpt::edtNoteIDExit(platform::Component*) {
    leaveCode(d->note);
}

void TfrmVROpt::edtSignInIDEnter(platform::Component*) {
    d->EnteredCode = d->signIn.edtID->text();
}

void TfrmVROpt::edtSignInIDExit(platform::Component*) {
    leaveCode(d->signIn);
}
