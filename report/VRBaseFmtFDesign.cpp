// Design mode: the run-time designer over the layout, its menu and the layout-style files.
#include "report/VRBaseFmtF.h"

#include "report/LayoutError.h"

#include "platform/components/MessageDialog.h"
#include "platform/designer/RuntimeDesigner.h"
#include "platform/designer/StyleStorage.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/system/NativePath.h"
#include "platform/system/ShellExecute.h"

#include <QFileInfo>

#include <exception>

void TfrmVRBaseFmt::SetDesignMode(bool active) {
    if (active)
        setWindowState(platform::WindowState::Maximized);
    DreamDesigner1->setActive(active);
}

void TfrmVRBaseFmt::DreamDesigner1ActiveChanged(platform::RuntimeDesigner* designer) {
    if (!designer->active())
        m_owner.endDesign();
}

void TfrmVRBaseFmt::DreamDesigner1KeyDown(platform::RuntimeDesigner*, int& key, platform::ShiftState shift) {
    // Copy and paste of layout objects are not offered.
    if ((key == 67 || key == 99 || key == 86 || key == 118) && shift == int(platform::ShiftFlag::Ctrl))
        key = 7;
}

void TfrmVRBaseFmt::DreamDesigner1LoadChanges(platform::RuntimeDesigner*, bool& handled) {
    handled = true;
    // A style or background that cannot be loaded leaves the layout as the class designs it; a
    // refused style name is said, since the user typed it.
    try {
        if (m_uiConversion == 1) {
            m_chsPictureFile = report::ChsBackgroundFileName(m_clientPath, className(), backgroundStyle());
            const QString picture = platform::nativePath(m_chsPictureFile);
            // An EMF picture stays a vector picture; one that cannot be read leaves the
            // background as the class designs it, and the style still loads.
            if (QFileInfo::exists(picture)) {
                try {
                    QuickRep1->loadBackground(picture);
                } catch (const platform::ReportError&) {
                }
            }
        }
        platform::LoadMyFormFromFile(this, GetStyleFileName(StyleName));
        hide();
    } catch (const report::LayoutError& e) {
        showError(e.text());
    } catch (const std::exception&) {
    }
}

void TfrmVRBaseFmt::DreamDesigner1SaveChanges(platform::RuntimeDesigner*, bool& handled, bool& failed) {
    handled = true;
    const QString question = KtConverter->ToDisplay(QStringLiteral("你是否想要存檔呢?")).toText();
    if (KtConverter->MessageDialog(question, platform::mtWarning, platform::mbYes | platform::mbNo) !=
        platform::mrYes)
        return;
    hide();
    // A style that cannot be written keeps the design open, so the user can try again or leave it
    // without saving.
    QString path;
    try {
        path = GetStyleFileName(StyleName);
    } catch (const report::LayoutError& e) {
        showError(e.text());
        failed = true;
        return;
    }
    platform::StyleFileError error;
    if (!platform::SaveMyFormToFile(this, path, &error)) {
        showError(QStringLiteral("The layout style could not be saved to %1: %2").arg(path, error.message));
        failed = true;
    }
}

void TfrmVRBaseFmt::ShowObjectInsp1Click(platform::Component*) {
    DreamDesigner1->showInspector();
}

void TfrmVRBaseFmt::mnuDOCtoEMFClick(platform::Component*) {
    const QString folder = m_clientPath + QStringLiteral("C_KTBIN\\");
    const QString tool = QStringLiteral("doc2emf.exe");
    // The tool lives in the working folder; a copy on the program path serves as well.
    const QString inFolder = folder + tool;
    const QString program = !platform::resolveProgram(inFolder).isEmpty() ? inFolder
                            : !platform::resolveProgram(tool).isEmpty()   ? tool
                                                                          : QString();
    if (program.isEmpty()) {
        showError(
            QStringLiteral("The document-to-picture tool %1 is not installed in %2.").arg(tool, folder));
        return;
    }
    QString error;
    if (!platform::shellExecute(QStringLiteral("open"), program, {}, folder, &error))
        showError(error);
}

void TfrmVRBaseFmt::nuAlignToGridClick(platform::Component*) {
    DreamDesigner1->alignToGrid();
}

void TfrmVRBaseFmt::nuBringToFrontClick(platform::Component*) {
    DreamDesigner1->bringToFront();
}

void TfrmVRBaseFmt::nuSendToBackClick(platform::Component*) {
    DreamDesigner1->sendToBack();
}

void TfrmVRBaseFmt::nuAlignSelectedClick(platform::Component*) {
    platform::AlignChoice choice;
    if (DreamDesigner1->execAlignDialog(choice))
        DreamDesigner1->alignSelection(choice);
}

void TfrmVRBaseFmt::nuSizeClick(platform::Component*) {
    platform::SizeChoice choice;
    if (DreamDesigner1->execSizeDialog(choice))
        DreamDesigner1->applySize(choice);
}
