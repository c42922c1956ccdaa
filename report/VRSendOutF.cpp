#include "report/VRSendOutF.h"

#include "report/VRBaseFmtF.h"

#include "platform/components/Button.h"
#include "platform/components/Label.h"
#include "platform/components/Panel.h"
#include "platform/components/ProgressBar.h"

TfrmVRSendOut::TfrmVRSendOut(platform::Component* owner) : conversion::TKTForm(owner) {
    setName(QStringLiteral("frmVRSendOut"));
    setCaption(QStringLiteral("傳送"));
    setBorderStyle(platform::BorderStyle::Dialog);
    // Keeps the progress and the cancel button in view above other windows while the run goes on.
    setStayOnTop(true);
    setPosition(platform::FormPosition::ScreenCenter);
    setBounds(left(), top(), 346, 174);
    platform::Font font(QStringLiteral("細明體"), 9, platform::CHINESEBIG5_CHARSET);
    font.setHeight(-12);
    setFont(font);

    ProgressBar1 = new platform::ProgressBar(this);
    ProgressBar1->setName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setParentControl(this);
    ProgressBar1->setBounds(16, 12, 313, 17);

    // Labels share the left edge and size, so only the top differs. Each top is 4 below that of
    // its sunken text, which centres the 12 pixel label on the 20 pixel field: 48 against 44.
    auto label = [this](const char* name, const QString& caption, int top) {
        auto* l = new platform::Label(this);
        l->setName(QString::fromLatin1(name));
        l->setParentControl(this);
        l->setCaption(caption);
        l->setBounds(16, top, 64, 12);
        return l;
    };
    // Sunken texts of a fixed size: long receiver keys are cut, not laid over the window.
    auto sunken = [this](const char* name, int left, int top, int width) {
        auto* t = new platform::Panel(this);
        t->setName(QString::fromLatin1(name));
        t->setParentControl(this);
        t->setCaption(QString());
        t->setBevelOuter(platform::bvLowered);
        t->setAlignment(platform::taLeftJustify);
        t->setBounds(left, top, width, 20);
        return t;
    };
    Label2 = label("Label2", QStringLiteral("接收者:"), 48);
    txtReceiver = sunken("txtReceiver", 84, 44, 160);
    txtReceiveCnt = sunken("txtReceiveCnt", 252, 44, 77);
    Label1 = label("Label1", QStringLiteral("轉換頁數:"), 84);
    txtPageCnt = sunken("txtPageCnt", 84, 80, 160);

    btnCancel = new platform::Button(this);
    btnCancel->setName(QStringLiteral("btnCancel"));
    btnCancel->setParentControl(this);
    btnCancel->setCaption(QStringLiteral("取消"));
    btnCancel->setBounds(136, 124, 75, 25);
    btnCancel->OnClick =
        platform::NotifyEvent::bind(this, &TfrmVRSendOut::btnCancelClick, QStringLiteral("btnCancelClick"));
}

void TfrmVRSendOut::btnCancelClick(platform::Component*) {
    if (auto* layout = dynamic_cast<TfrmVRBaseFmt*>(owner())) {
        layout->Cancelled = true;
        layout->CancelHandOver();
    }
}

const platform::PropertyTable& TfrmVRSendOut::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TfrmVRSendOut"),
                                               &conversion::TKTForm::staticProperties());
    return table;
}
