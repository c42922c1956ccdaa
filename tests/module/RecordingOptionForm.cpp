// A test module: the real controller with an option form that records what it is asked.
#include "module/ClassVariables.h"
#include "report/VRBaseOptF.h"

#include <QStringList>

using platform::Variant;

namespace {

QStringList& log() {
    static QStringList entries;
    return entries;
}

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

class RecordingOptionForm : public TfrmVRBaseOpt {
public:
    explicit RecordingOptionForm(platform::Component* owner) : TfrmVRBaseOpt(owner) {
        setName(QStringLiteral("frmRecording"));
        OnShow = platform::NotifyEvent([](platform::Component*) { log() << QStringLiteral("form OnShow"); },
                                       this, QStringLiteral("FormShow"));
        OnHide = platform::NotifyEvent([](platform::Component*) { log() << QStringLiteral("form OnHide"); },
                                       this, QStringLiteral("FormHide"));
        OnDestroy = platform::NotifyEvent(
            [this](platform::Component*) {
                log() << QStringLiteral("form OnDestroy");
                // Too late to be seen: the controller copied the code before this handler ran.
                ReturnCode = -99;
            },
            this, QStringLiteral("FormDestroy"));
        OnClose = platform::CloseEvent(
            [](platform::Component*, platform::CloseAction& a) { a = platform::CloseAction::Free; }, this,
            QStringLiteral("FormClose"));
        log() << QStringLiteral("form created");
    }

    bool OpenWithParams(const Variant& params) override {
        log() << QStringLiteral("OpenWithParams ") + describe(params);
        m_user = params.at(0).toText();
        m_company = params.count() > 1 ? params.at(1).toText() : QString();
        ReturnCode = m_user == QLatin1String("code7") ? 7 : 0;
        return m_user != QLatin1String("fail");
    }
    void ApplyRunRequest(const Variant& request) override {
        log() << QStringLiteral("ApplyRunRequest ") + describe(request);
        if (request.at(1).toText() == QLatin1String("raise"))
            throw std::runtime_error("bad request");
    }
    bool PrintByConditions(bool preview) override {
        log() << QStringLiteral("PrintByConditions %1").arg(preview);
        return true;
    }
    bool PrintVoucher(const Variant& key, bool preview) override {
        log() << QStringLiteral("PrintVoucher %1 %2").arg(describe(key)).arg(preview);
        return true;
    }
    bool ExportVoucherPictures(const Variant& key, int kind, int resolution, const QString& prefix,
                               const QString& ignored) override {
        log() << QStringLiteral("ExportVoucherPictures %1 %2 %3 %4 '%5'")
                     .arg(describe(key))
                     .arg(kind)
                     .arg(resolution)
                     .arg(prefix, ignored);
        return true;
    }
    void EndDesign() override { log() << QStringLiteral("EndDesign"); }
    QString FormVersion() const override { return QStringLiteral("870401-0.00.00"); }
    QString UserID() const override { return m_user; }
    QString CompanyID() const override { return m_company; }
    QString ProgramID() const override { return QStringLiteral("ZEZE02"); }
    // Tells the host program's tests whether it handed over its services object.
    QString ProgramName() const override {
        return HostServices.isObject() ? QStringLiteral("test program with host services")
                                       : QStringLiteral("test program");
    }

private:
    QString m_user;
    QString m_company;
};

TfrmVRBaseOpt* createRecordingForm(platform::Component* owner) {
    return new RecordingOptionForm(owner);
}

const bool mainBlock = [] {
    frmVRBaseOptClass = &createRecordingForm;
    return true;
}();

} // namespace

extern "C" __attribute__((visibility("default"))) QStringList* RecordingFormLog() {
    return &log();
}
