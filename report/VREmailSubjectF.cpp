/*
 * Builds a modal dialog with a subject line, a body memo and an OK button, and hands the typed
 * text over through two string members. SetSubject fills the edit box beforehand, and the click on
 * OK copies both controls into Subject and Body. The caller should read those members, not the
 * controls, after the dialog has ended with mrOk.
 */
#include "report/VREmailSubjectF.h"

#include "platform/components/Button.h"
#include "platform/components/Edit.h"
#include "platform/components/Label.h"
#include "platform/components/Memo.h"
#include "platform/components/Panel.h"

TfrmEmailSubject::TfrmEmailSubject(platform::Component* owner) : conversion::TKTForm(owner) {
    setName(QStringLiteral("frmEmailSubject"));
    setCaption(QStringLiteral("E-Mail 主旨"));
    setBorderStyle(platform::BorderStyle::Dialog);
    setStayOnTop(true);
    setPosition(platform::FormPosition::ScreenCenter);
    setBounds(left(), top(), 403, 250);

    Panel1 = new platform::Panel(this);
    Panel1->setName(QStringLiteral("Panel1"));
    Panel1->setParentControl(this);
    Panel1->setAlign(platform::Align::Client);

    // Places every caption in the same left column: 16 + 72 ends at 88, leaving 8 pixels before
    // the fields at 96. A top 4 pixels below the field's centres a 16 pixel label on the 24 pixel
    // edit box, 14 + (24 - 16) / 2 = 18.
    auto label = [this](const char* name, const QString& caption, int top) {
        auto* l = new platform::Label(this);
        l->setName(QString::fromLatin1(name));
        l->setParentControl(Panel1);
        l->setCaption(caption);
        l->setBounds(16, top, 72, 16);
        return l;
    };
    lblSubject = label("lblSubject", QStringLiteral("E-Mail主旨"), 18);
    edtSubject = new platform::Edit(this);
    edtSubject->setName(QStringLiteral("edtSubject"));
    edtSubject->setParentControl(Panel1);
    edtSubject->setBounds(96, 14, 285, 24);

    lblBody = label("lblBody", QStringLiteral("E-Mail內文"), 52);
    mmBody = new platform::Memo(this);
    mmBody->setName(QStringLiteral("mmBody"));
    mmBody->setParentControl(Panel1);
    mmBody->setBounds(96, 48, 285, 119);

    Panel2 = new platform::Panel(this);
    Panel2->setName(QStringLiteral("Panel2"));
    Panel2->setParentControl(this);
    Panel2->setAlign(platform::Align::Bottom);
    Panel2->setHeight(48);

    BitBtn1 = new platform::Button(this);
    BitBtn1->setName(QStringLiteral("BitBtn1"));
    BitBtn1->setParentControl(Panel2);
    BitBtn1->setCaption(QStringLiteral("確定"));
    // Centred in the form's width, (403 - 75) / 2 = 164, and in the panel's height, (48 - 28) / 2
    // = 10.
    BitBtn1->setBounds(164, 10, 75, 28);
    BitBtn1->setDefault(true);
    BitBtn1->setModalResult(platform::mrOk);
    BitBtn1->OnClick =
        platform::NotifyEvent::bind(this, &TfrmEmailSubject::BitBtn1Click, QStringLiteral("BitBtn1Click"));
}

// Changes only the edit box; Subject keeps its value until OK is clicked.
void TfrmEmailSubject::SetSubject(const QString& text) {
    edtSubject->setText(text);
}

void TfrmEmailSubject::BitBtn1Click(platform::Component*) {
    Subject = edtSubject->text();
    Body = mmBody->text();
}

const platform::PropertyTable& TfrmEmailSubject::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TfrmEmailSubject"),
                                               &conversion::TKTForm::staticProperties());
    return table;
}
