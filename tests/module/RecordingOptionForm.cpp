// A test module: the real controller with a minimal report option form. The form is the real
// condition and report option form; only what a concrete report adds is written here, and it
// records what it is asked. Its outputs count into the return code the host gets back.
#include "module/ClassVariables.h"
#include "report/VRBaseOptF.h"

#include <QStringList>

using platform::Variant;

namespace {

// A local static is built on first use, so the log is ready for any caller, even one that runs
// during static initialisation.
QStringList& log() {
    static QStringList entries;
    return entries;
}

// Arrays are written recursively in brackets, from low bound to high bound inclusive, so a nested
// array such as 1, (null, 2) becomes [1,[null,2]].
QString describe(const Variant& v) {
    if (v.isArray()) {
        QStringList parts;
        for (int i = v.lowBound(); i <= v.highBound(); ++i)
            parts << describe(v.at(i));
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (v.isNull())
        return QStringLiteral("null");
    return v.toText();
}

// Most overrides log first and then call the base class, so the log shows the order in which the
// controller makes its calls.
class RecordingOptionForm : public TfrmVRBaseOpt {
public:
    explicit RecordingOptionForm(platform::Component* owner) : TfrmVRBaseOpt(owner) {
        setName(QStringLiteral("frmZezRecording"));
        // The form's own handlers come first in the chain the controller puts itself behind.
        OnShow = platform::NotifyEvent(
            [this](platform::Component* sender) {
                log() << QStringLiteral("form OnShow");
                FormShow(sender);
            },
            this, QStringLiteral("FormShow"));
        OnHide = platform::NotifyEvent([](platform::Component*) { log() << QStringLiteral("form OnHide"); },
                                       this, QStringLiteral("FormHide"));
        OnDestroy = platform::NotifyEvent(
            [this](platform::Component* sender) {
                log() << QStringLiteral("form OnDestroy");
                FormDestroy(sender);
                // Too late to be seen: the controller copied the result before this handler ran.
                SetReturnCode(-99);
            },
            this, QStringLiteral("FormDestroy"));
        log() << QStringLiteral("form created");
    }

    bool OpenWithParams(const Variant& params) override {
        log() << QStringLiteral("OpenWithParams ") + describe(params);
        return TfrmVRBaseOpt::OpenWithParams(params);
    }

    void ApplyRunRequest(const Variant& request) override {
        log() << QStringLiteral("ApplyRunRequest ") + describe(request);
        // A request whose element 1 reads "raise" throws before the base class sees it, which lets
        // a test follow an exception out of the form. The count is checked first so that shorter
        // requests pass.
        if (request.isArray() && request.count() > 1 && describe(request.at(1)) == QLatin1String("raise"))
            throw std::runtime_error("bad request");
        TfrmVRBaseOpt::ApplyRunRequest(request);
    }

    // The base class is not called: the export is logged and reported as done, and no picture is
    // produced here.
    bool ExportVoucherPictures(const Variant& key, int kind, int resolution, const QString& prefix,
                               const QString& extra) override {
        log() << QStringLiteral("ExportVoucherPictures %1 %2 %3 %4 '%5'")
                     .arg(describe(key))
                     .arg(kind)
                     .arg(resolution)
                     .arg(prefix, extra);
        return true;
    }

    void EndDesign() override {
        log() << QStringLiteral("EndDesign");
        TfrmVRBaseOpt::EndDesign();
    }

protected:
    void LoadSystemOptions() override {
        // The base class goes first so that its defaults cannot overwrite the program and table
        // names set after it.
        TfrmVRBaseOpt::LoadSystemOptions();
        SetProgram(QStringLiteral("ZEZE02"));
        SetMainTable(QStringLiteral("MTMTA"));
    }

    void BuildQuery(int mode, const Variant& values, Variant& query) override {
        log() << QStringLiteral("BuildQuery %1 %2").arg(mode).arg(describe(values));
        SetSelectText(QStringLiteral("TA001, TA002"));
        SetFromText(QStringLiteral("$$MTMTA"));
        // Mode 1 with two values selects one voucher: A and B give TA001 = 'A' and TA002 = 'B'.
        // Everything else uses the last value as an upper limit for TA003.
        if (mode == 1 && values.isArray() && values.count() == 2)
            SetWhereText(
                QStringLiteral("Where TA001 = '%1' and TA002 = '%2'")
                    .arg(values.at(values.lowBound()).toText(), values.at(values.lowBound() + 1).toText()));
        else
            SetWhereText(QStringLiteral("Where TA003 <= '%1'").arg(values.at(values.highBound()).toText()));
        // Left null here; ComposeQuery() builds the query from the three stored texts.
        query = Variant();
    }

    void ComposeQuery(Variant& query) override {
        TfrmVRBaseOpt::ComposeQuery(query);
        // Replaces what the base class composed with the three parts joined as they stand.
        query = SelectText() + FromText() + WhereText();
    }

    bool PreviewOrPrint(const QString& query, bool preview) override {
        log() << QStringLiteral("PreviewOrPrint %1 %2").arg(preview).arg(query);
        // Each preview or print adds one, so the code the host receives counts the outputs, while
        // the return value holds the query of the latest.
        SetReturnCode(ReturnCode() + 1);
        SetReturnValue(Variant(query));
        return true;
    }
};

TfrmVRBaseOpt* createRecordingForm(platform::Component* owner) {
    return new RecordingOptionForm(owner);
}

// The initialiser runs when the module is loaded, so the form class is assigned before the host
// can call into the module.
const bool mainBlock = [] {
    frmVRBaseOptClass = &createRecordingForm;
    return true;
}();

} // namespace

// C linkage keeps the symbol name plain for a lookup by name. The list belongs to the module, so
// the pointer is valid just while the module stays loaded.
extern "C" __attribute__((visibility("default"))) QStringList* RecordingFormLog() {
    return &log();
}
