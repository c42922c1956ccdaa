#pragma once

#include "conversion/KTForm.h"
#include "platform/variant/Variant.h"

namespace platform {
class Button;
class ComboBox;
class Edit;
class GroupBox;
class Label;
} // namespace platform

namespace controls {
class TBitCheckBox;
}

// The dialog that names a condition set before it is saved: a new code, or one of the existing
// sets to overwrite, its name, and whether it is shared (only a super user may share).
class TfrmUserDefOpt : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmUserDefOpt(platform::Component* owner);

    platform::Label* Userlbl01;
    platform::ComboBox* UserCbo01;
    platform::GroupBox* GroupBox1;
    platform::Label* Label1;
    platform::Edit* Usered01;
    platform::Label* Userlbl02;
    platform::Edit* Usered02;
    controls::TBitCheckBox* UserChk01;
    platform::Button* UserbtnOk;
    platform::Button* UserbtnCancel;

    // In: the user's role; the existing sets as [code, name] rows (may be empty).
    QString SuperUserMark;
    platform::Variant ExistingSets;
    // Out: [code, name, shared flag] when accepted, else empty.
    platform::Variant UserDefResult;

    void FormCreate(platform::Component* sender);
    void FormShow(platform::Component* sender);
    void UserCbo01Change(platform::Component* sender);
    void UserbtnOkClick(platform::Component* sender);
    void UserbtnCancelClick(platform::Component* sender);

    static QString SuperUserRole() { return QStringLiteral("000000"); }

private:
    void createControls();
    QList<platform::Variant> existingSets() const;
    QString display(const QString& text);
};
