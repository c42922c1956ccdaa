#pragma once

#include "conversion/KTForm.h"
#include "report/QRPreviewControl.h"

namespace platform {
class Panel;
class PopupMenu;
class Report;
class SpeedButton;
} // namespace platform

// The preview window of a layout: the generated pages in the engine's preview control, with the
// e-mail and fax buttons and the menu of fax servers that the layout fills.
class TfrmVRPreview : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmVRPreview(platform::Component* owner);

    platform::Panel* ToolBar1;
    platform::SpeedButton* btnEmail;
    platform::SpeedButton* btnFax;
    platform::PopupMenu* PopupMenuSendFax;
    TQRPreview* QRPreview;

    platform::Report* Report = nullptr; // the layout's report

    // Shows the zoom when it differs from the control's.
    void SetZoom(int zoom);
    // Shows the page, clamped to the pages there are (1 for anything below 1).
    void GoToPage(int page);
    // Detaches the preview control from the report's printer.
    void DetachPrinter();

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void FormClose(platform::Component* sender, platform::CloseAction& action);
    void FormDestroy(platform::Component* sender);
};
