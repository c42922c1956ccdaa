#pragma once

#include "report/VRBaseOptF.h"

namespace platform {
class Edit;
class GroupBox;
} // namespace platform

namespace controls {
class TBitCheckBox;
}

// The option form of voucher prints: three note lines and three sign-in lines, picked by code from
// the host's master data or typed, printed on the last page of each voucher or on every page, and
// the settings of the voucher type (or, failing those, of the program): which note and sign-in
// codes to preset, whether the user may change them, the layout style and the title printed on the
// voucher. A host request for one voucher loads that voucher's type first. Before output it hands
// all of this to the voucher layout.
class TfrmVROpt : public TfrmVRBaseOpt {
    Q_OBJECT
public:
    explicit TfrmVROpt(platform::Component* owner);
    ~TfrmVROpt() override;

    bool OpenWithParams(const platform::Variant& params) override;
    // Loads the voucher type of the key ([type, number]) without restricting it to the form's
    // voucher kind; false when it is not found.
    bool PrintVoucher(const platform::Variant& voucherKey, bool preview) override;
    bool ExportVoucherPictures(const platform::Variant& voucherKey, int pictureKind, int resolution,
                               const QString& pathPrefix, const QString& extra) override;

protected:
    void LoadSystemOptions() override;
    void PrepareLayout(TfrmVRBaseFmt* layout) override;
    void F2Pressed(int key, platform::Control* control) override;

    // The note (or sign-in) code and its three lines from the master data; an empty code empties
    // them. A code not found empties them too and, with show, is told and answers false.
    bool LoadNote(const QString& code, bool show);
    bool LoadSignIn(const QString& code, bool show);
    // The settings of a voucher type, or the program's with an empty type, into the note and
    // sign-in groups, the every-page boxes, the style and the title. record is the voucher type
    // record (the program's with an empty type); empty when the type is not found.
    void LoadVoucherType(const QString& type, bool show, platform::Variant& record);

    // The voucher kind the voucher type lookup is restricted to ("F1" for mold orders).
    void SetVoucherKind(const QString& kind);
    const QString& VoucherKind() const;
    const QString& VoucherTitle() const;
    bool ByVoucherKey() const;
    const QString& CurrentVoucherType() const;

    // The window's controls
    platform::GroupBox* grpNote() const;
    platform::Edit* edtNoteID() const;
    platform::Edit* edtNote(int line) const; // 1..3
    platform::GroupBox* grpSignIn() const;
    platform::Edit* edtSignInID() const;
    platform::Edit* edtSignIn(int line) const; // 1..3
    controls::TBitCheckBox* chkNoteEPPrint() const;
    controls::TBitCheckBox* chkSignInEPPrint() const;
    controls::TBitCheckBox* chkTotalPrint() const;

    // Event handlers of the code edits
    void edtNoteIDEnter(platform::Component* sender);
    void edtNoteIDExit(platform::Component* sender);
    void edtSignInIDEnter(platform::Component* sender);
    void edtSignInIDExit(platform::Component* sender);

private:
    struct Private;
    std::unique_ptr<Private> d;
    struct CodeGroup;

    void createControls();
    bool loadLines(CodeGroup& group, const QString& code, bool show);
    void lookUpLines(CodeGroup& group);
    void leaveCode(CodeGroup& group);
    void colourGroup(CodeGroup& group);
    platform::Variant programRecord();
    void applyTypeRecord(const platform::Variant& record, const platform::Variant& program, bool show);
    void applyProgramRecord(const platform::Variant& program, bool show);
    void applyStyle(const QString& style, bool changeable);
    bool voucherTypeOfKey(const platform::Variant& voucherKey, bool show);
};
