#include "report/VRPreviewF.h"

#include "platform/components/Panel.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/SpeedButton.h"

TfrmVRPreview::TfrmVRPreview(platform::Component* owner) : conversion::TKTForm(owner) {
    setName(QStringLiteral("frmVRPreview"));
    setCaption(QStringLiteral("憑證預覽"));
    setBounds(left(), top(), 551, 459);
    platform::Font font(QStringLiteral("新細明體"), 12, platform::CHINESEBIG5_CHARSET);
    font.setHeight(-16);
    setFont(font);
    setShowHint(true);

    ToolBar1 = new platform::Panel(this);
    ToolBar1->setName(QStringLiteral("ToolBar1"));
    ToolBar1->setParentControl(this);
    ToolBar1->setAlign(platform::Align::Top);
    ToolBar1->setHeight(29);

    PopupMenuSendFax = new platform::PopupMenu(this);
    PopupMenuSendFax->setName(QStringLiteral("PopupMenuSendFax"));

    auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new platform::SpeedButton(this);
        b->setName(QString::fromLatin1(name));
        b->setParentControl(ToolBar1);
        b->setCaption(caption);
        b->setHint(caption);
        b->setFlat(true);
        b->setBounds(left, 2, 50, 25);
        return b;
    };
    btnEmail = button("btnEmail", QStringLiteral("Email"), 2);
    btnFax = button("btnFax", QStringLiteral("Fax"), 54);
    btnFax->setPopupMenu(PopupMenuSendFax);

    QRPreview = new TQRPreview(this);
    QRPreview->setName(QStringLiteral("QRPreview"));
    QRPreview->setParentControl(this);
    QRPreview->setAlign(platform::Align::Client);

    OnClose = platform::CloseEvent::bind(this, &TfrmVRPreview::FormClose, QStringLiteral("FormClose"));
    OnDestroy = platform::NotifyEvent::bind(this, &TfrmVRPreview::FormDestroy, QStringLiteral("FormDestroy"));
    SetZoom(100);
    GoToPage(0);
    setWindowState(platform::WindowState::Maximized);
}

void TfrmVRPreview::SetZoom(int zoom) {
    if (zoom != QRPreview->zoom())
        QRPreview->setZoom(zoom);
}

void TfrmVRPreview::GoToPage(int page) {
    if (QRPreview->pageCount() > 0)
        QRPreview->setPageNumber(std::clamp(page, 1, QRPreview->pageCount()));
}

void TfrmVRPreview::DetachPrinter() {
    QRPreview->setPrinter(nullptr);
}

void TfrmVRPreview::FormClose(platform::Component*, platform::CloseAction& action) {
    action = platform::CloseAction::Free;
}

void TfrmVRPreview::FormDestroy(platform::Component*) {
    DetachPrinter();
}

const platform::PropertyTable& TfrmVRPreview::staticProperties() {
    static const platform::PropertyTable table(QStringLiteral("TfrmVRPreview"),
                                               &conversion::TKTForm::staticProperties());
    return table;
}
