/*
 * Builds a small progress window in code and turns its button into a stop request. The constructor
 * creates the bar, the labels and the button as components owned by the form, and the click
 * handler sets a flag on the form's owner. The window neither stops the work nor closes itself, so
 * the code doing the conversion must read that flag.
 */
#include "report/VRConvPicF.h"

#include "report/VRBaseFmtF.h"

#include "platform/components/Button.h"
#include "platform/components/Label.h"
#include "platform/components/ProgressBar.h"

TfrmVRConvPic::TfrmVRConvPic(platform::Component* owner) : conversion::TKTForm(owner) {
    setName(QStringLiteral("frmVRConvPic"));
    setCaption(QStringLiteral("轉圖檔中"));
    setBorderStyle(platform::BorderStyle::Dialog);
    setStayOnTop(true);
    setPosition(platform::FormPosition::ScreenCenter);
    setBounds(left(), top(), 290, 124);
    platform::Font font(QStringLiteral("細明體"), 9, platform::CHINESEBIG5_CHARSET);
    // Nine points at 96 dots per inch are 9 * 96 / 72 = 12 pixels, which agrees with this height.
    font.setHeight(-12);
    setFont(font);

    ProgressBar = new platform::ProgressBar(this);
    ProgressBar->setName(QStringLiteral("ProgressBar"));
    ProgressBar->setParentControl(this);
    ProgressBar->setBounds(16, 12, 257, 17);

    Label1 = new platform::Label(this);
    Label1->setName(QStringLiteral("Label1"));
    Label1->setParentControl(this);
    Label1->setCaption(QStringLiteral("目前頁數:"));
    Label1->setBounds(16, 46, 60, 12);

    lblState = new platform::Label(this);
    lblState->setName(QStringLiteral("lblState"));
    lblState->setParentControl(this);
    // Automatic sizing is off so the label keeps its 181 pixel width and the text is centred in
    // that space, whatever its length.
    lblState->setAutoSize(false);
    lblState->setAlignment(platform::taCenter);
    lblState->setBounds(84, 42, 181, 21);

    btnCancel = new platform::Button(this);
    btnCancel->setName(QStringLiteral("btnCancel"));
    btnCancel->setParentControl(this);
    btnCancel->setCaption(QStringLiteral("取消"));
    btnCancel->setBounds(108, 80, 75, 25);
    btnCancel->OnClick =
        platform::NotifyEvent::bind(this, &TfrmVRConvPic::btnCancelClick, QStringLiteral("btnCancelClick"));
}

// Only an owner that is a TfrmVRBaseFmt has the flag; with another owner, or none, the cast gives
// null and the click does nothing.
void TfrmVRConvPic::btnCancelClick(platform::Component*) {
    if (auto* layout = dynamic_cast<TfrmVRBaseFmt*>(owner()))
        layout->Cancelled = true;
}

const platform::PropertyTable& TfrmVRConvPic::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TfrmVRConvPic"),
                                               &conversion::TKTForm::staticProperties());
    return table;
}
