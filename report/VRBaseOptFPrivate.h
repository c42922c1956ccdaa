#pragma once

// The report option form's state, shared by the files that implement TfrmVRBaseOpt.

#include "report/OutputFailures.h"
#include "report/VRBaseOptF.h"

#include "platform/components/MessageDialog.h"
#include "platform/report/PrintOptions.h"

#include <QPointer>

#include <array>

namespace platform {
class Form;
}

// Frees a layout form when its output is done, whatever happened.
class LayoutFreed {
public:
    explicit LayoutFreed(TfrmVRBaseFmt* layout);
    ~LayoutFreed();
    LayoutFreed(const LayoutFreed&) = delete;
    LayoutFreed& operator=(const LayoutFreed&) = delete;

private:
    QPointer<TfrmVRBaseFmt> m_layout;
};

struct TfrmVRBaseOpt::Private {
    static constexpr int MaxSubLayouts = 5;

    // Controls
    platform::Memo* moPaperSize = nullptr;
    platform::Memo* moUnits = nullptr;
    platform::Label* lblFormStyleName = nullptr;
    platform::ComboBox* cboFormStyleName = nullptr;
    platform::Label* lblDateType = nullptr;
    platform::ComboBox* cboDateType = nullptr;
    platform::Button* btnPreview = nullptr;
    platform::Button* btnDesign = nullptr;
    platform::Button* btnPrintSetup = nullptr;
    platform::Button* btnPaperSize = nullptr;
    platform::Button* btnPreviewHAND = nullptr;

    TVRLayoutClass LayoutClass;
    QList<TVRLayoutClass> SubLayouts;
    std::array<QString, MaxSubLayouts> SubWhereTexts;
    QPointer<TfrmVRBaseFmt> DesignLayout;
    QStringList CompanyLines;
    QString MainTable;
    int PrinterIndex = -1;
    platform::PrintOptions PrintSetup; // copies, pages, paper and file of the print set-up
    QString SelectText;
    QString FromText;
    QString WhereText;
    quint8 SQLType = 0;
    platform::Variant PowerData;
    QString WorkPath;
    QString ClientPath;
    QString RTBuilderDataPath;

    report::THostOutput Host;

    bool ShippingMarks = false;
    QPointer<platform::Form> MarkEditor;
    // The layout being made only goes forward through its rows, and whether its run is sent
    // (createForwardOnlyLayout).
    bool ForwardOnlyRun = false;
    bool ForwardOnlySends = false;
};

// A request from a button of the form: what fails in it is told to the user, and the form stays.
template <class F> void TfrmVRBaseOpt::reportingFailures(F step) {
    if (const std::optional<QString> failure = report::FailureOf(step))
        ShowMessageText(*failure, platform::mtError, platform::mbOK);
}
