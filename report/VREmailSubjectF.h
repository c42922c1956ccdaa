#pragma once

#include "conversion/KTForm.h"

namespace platform {
class Button;
class Edit;
class Label;
class Memo;
class Panel;
} // namespace platform

// Asks for the subject and body of the mails of one e-mail run. OK copies both into Subject and
// Body; a dialog closed otherwise leaves them empty.
class TfrmEmailSubject : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmEmailSubject(platform::Component* owner);

    platform::Panel* Panel1;
    platform::Label* lblSubject;
    platform::Edit* edtSubject;
    platform::Label* lblBody;
    platform::Memo* mmBody;
    platform::Panel* Panel2;
    platform::Button* BitBtn1;

    QString Subject;
    QString Body;

    void SetSubject(const QString& text);

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void BitBtn1Click(platform::Component* sender);
};
