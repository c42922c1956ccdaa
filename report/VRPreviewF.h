#pragma once

#include "conversion/KTForm.h"
#include "report/QRPreviewControl.h"

namespace platform {
class ComboBox;
class Edit;
class Label;
class Memo;
class MenuItem;
class Panel;
class PopupMenu;
class Report;
class SpeedButton;
class StatusBar;
} // namespace platform

// The preview window of a layout: the generated pages in the engine's preview control, paged and
// zoomed from its tool bar, printed through the print set-up, and sent by e-mail or fax through the
// layout that owns it. The layout fills the menu of fax servers.
class TfrmVRPreview : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmVRPreview(platform::Component* owner);

    TQRPreview* QRPreview;
    platform::Memo* moPaperSize;
    platform::Memo* moUnits;
    platform::Panel* ToolBar1;
    platform::SpeedButton* btnZoomToPage;
    platform::SpeedButton* btnZoomToWidth;
    platform::Label* lblScale;
    platform::ComboBox* cboZoom;
    platform::Panel* ToolButton1;
    platform::SpeedButton* btnPrint;
    platform::Panel* ToolButton2;
    platform::SpeedButton* btnFirstPage;
    platform::SpeedButton* btnPreviousPage;
    platform::Label* lblPageNo;
    platform::Edit* edtPageNo;
    platform::SpeedButton* btnNextPage;
    platform::SpeedButton* btnLastPage;
    platform::Panel* ToolButton3;
    platform::SpeedButton* btnExit;
    platform::SpeedButton* btnEmail;
    platform::SpeedButton* btnFax;
    platform::StatusBar* StatusBar;
    platform::PopupMenu* PopupMenuSendFax;

    platform::Report* Report = nullptr; // the layout's report

    // Selects the zoom item of that number (none when there is none) and shows the zoom when it
    // differs from the control's.
    void SetZoom(int zoom);
    // Shows the page, clamped to 1..page count; with no pages the page box shows "0".
    void GoToPage(int page);
    // The page box, zoom box, page position and navigation buttons as the shown page has them.
    void UpdatePageState();
    // Appends the report's paper and size in its units to the paper panel of the status bar.
    void ShowPaperInfo();
    // Detaches the preview control from the report's printer.
    void DetachPrinter();

    // The click of one of the fax server items the layout adds to PopupMenuSendFax.
    void FaxServerItemClick(platform::Component* sender);

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void FormCreate(platform::Component* sender);
    void FormShow(platform::Component* sender);
    void FormClose(platform::Component* sender, platform::CloseAction& action);
    void FormDestroy(platform::Component* sender);
    void btnZoomToPageClick(platform::Component* sender);
    void btnZoomToWidthClick(platform::Component* sender);
    void btnFirstPageClick(platform::Component* sender);
    void btnPreviousPageClick(platform::Component* sender);
    void btnNextPageClick(platform::Component* sender);
    void btnLastPageClick(platform::Component* sender);
    void QRPreviewPageAvailable(int page);
    void cboZoomClick(platform::Component* sender);
    void cboZoomExit(platform::Component* sender);
    void cboZoomKeyPress(platform::Component* sender, QChar& key);
    void edtPageNoExit(platform::Component* sender);
    void edtPageNoKeyPress(platform::Component* sender, QChar& key);
    void btnPrintClick(platform::Component* sender);
    void btnEmailClick(platform::Component* sender);
    void btnFaxClick(platform::Component* sender);
    void btnExitClick(platform::Component* sender);

private:
    void createToolBar();
    void createStatusBar();
    void createHiddenLists();
    void selectZoomItem(int zoom);
    void showPage(int page);
    void sendByFax(const QString& serverCaption);

    bool m_paperShown = false;
};
