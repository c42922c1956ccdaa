// The layout styles of the report: the list of stored styles, the default style, the style name
// typed, and designing a style in the layout's designer.
#include "report/VRBaseOptFPrivate.h"

#include "report/StyleFiles.h"
#include "report/VRBaseFmtF.h"

#include "platform/components/ComboBox.h"
#include "platform/designer/RuntimeDesigner.h"

void TfrmVRBaseOpt::SetLayoutClass(const TVRLayoutClass& layoutClass) {
    d->LayoutClass = layoutClass;
    RefreshStyleList();
}

void TfrmVRBaseOpt::RefreshStyleList() {
    const QString typed = d->cboFormStyleName->text();
    d->cboFormStyleName->clear();
    if (d->LayoutClass.isSet()) {
        const QString folder = report::StyleFolder(d->RTBuilderDataPath, d->ClientPath);
        d->cboFormStyleName->setItems(
            report::StyleNames(folder, d->LayoutClass.name, KtConverter->UIConversion == 1));
    }
    d->cboFormStyleName->setText(typed);
}

void TfrmVRBaseOpt::cboFormStyleNameKeyPress(platform::Component*, QChar& key) {
    // "_" parts the class name from the style name in a style file's name.
    if (key != QLatin1Char('_'))
        return;
    key = QChar();
    ShowCodeMessage(QStringLiteral("E"), QStringLiteral("100319"), 0, {});
}

void TfrmVRBaseOpt::StartDesign() {
    if (d->DesignLayout || !styleNameAccepted(false))
        return;
    TfrmVRBaseFmt* layout = makeLayout(d->LayoutClass);
    d->DesignLayout = layout;
    layout->show();
    setEnabled(false);
    layout->SetDesignMode(true);
}

void TfrmVRBaseOpt::EndDesign() {
    TfrmVRBaseFmt* layout = d->DesignLayout;
    if (!layout)
        return;
    // The designer goes off first, offering unsaved changes for saving; going off reports the end
    // of design again, which closes the layout. Changes that could not be saved keep it in design.
    if (layout->DreamDesigner1->active()) {
        layout->SetDesignMode(false);
        return;
    }
    // Forgotten first: closing switches the designer off, which reports the end of design again.
    d->DesignLayout = nullptr;
    setEnabled(true);
    layout->close();
    RefreshStyleList();
    bringToFront();
}

TfrmVRBaseFmt* TfrmVRBaseOpt::DesignLayout() const {
    return d->DesignLayout;
}

void TfrmVRBaseOpt::btnDesignClick(platform::Component*) {
    reportingFailures([this] { StartDesign(); });
}
