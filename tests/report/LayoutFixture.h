#pragma once

#include "report/VRBaseFmtF.h"
#include "report/VRBaseOptF.h"
#include "report/VRLayoutOwner.h"
#include "runtime/AlertLog.h"
#include "tests/conversion/ConversionFixture.h"

#include "platform/automation/AutomationObject.h"
#include "platform/report/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportText.h"
#include "platform/system/NativePath.h"

#include <QDir>
#include <QtTest>

#include <functional>

// The report option form a layout is created by, with the end of design the layout reports
// counted.
class TestOwnerForm : public TfrmVRBaseOpt {
public:
    TestOwnerForm() : TfrmVRBaseOpt(nullptr) { setName(QStringLiteral("frmZezTest")); }

    using TfrmBaseGene::SetProgramCaption;
    using TfrmBaseGene::SetSysInfo;
    using TfrmVRBaseOpt::SetCompanyLines;
    void setUserGroup(const QString& group) {
        // The group is element 3 of the application server's rights answer.
        ParsePowerData(platform::Variant(QList<platform::Variant>{{}, {}, {}, group}));
    }
    void EndDesign() override {
        ++endDesignCalls;
        if (onEndDesign)
            onEndDesign();
        TfrmVRBaseOpt::EndDesign();
    }

    int endDesignCalls = 0;
    std::function<void()> onEndDesign; // what happens to the layout then, e.g. it is closed
};

// An application server that records the calls a layout makes and answers a fixed count.
class RecordingAppServer : public platform::DispatchObject {
public:
    RecordingAppServer() : platform::DispatchObject(QStringLiteral("RecordingAppServer")) {
        for (const QString& name : {QStringLiteral("UpdatePrintCount"), QStringLiteral("RunFreeSQL")}) {
            addMethod(name, [this, name](platform::VariantArgs& args) {
                calls << name;
                arguments << args.value(0).deref();
                return platform::Variant(answer);
            });
        }
    }
    QStringList calls;
    QList<platform::Variant> arguments;
    int answer = 3;
};

// A layout of one page per row: a detail band as high as the printable page (half of it in
// half-page style) with a black box whose left edge tells the page: 40 + 20 * row.
class TfrmTestFmt : public TfrmVRBaseFmt {
public:
    explicit TfrmTestFmt(platform::Component* owner, int rows = 3,
                         platform::PageStyle style = platform::PageStyle::None)
        : TfrmVRBaseFmt(owner) {
        setName(QStringLiteral("frmTestFmt"));
        QuickRep1->setPageStyle(style);
        Detail = new platform::ReportBand(this, platform::BandType::Detail, QuickRep1);
        Detail->setName(QStringLiteral("Detail"));
        Detail->setHeight(style == platform::PageStyle::HalfPage ? 440 : 900);
        Box = new platform::ReportLabel(this);
        Box->setName(QStringLiteral("Box"));
        Box->setBand(Detail);
        Box->setBounds(40, 10, 12, 12);
        Box->setColor(platform::clBlack);
        Detail->OnBeforePrint = platform::BandBeforePrintEvent(
            [this](platform::ReportBand*, bool&) { Box->setLeft(BoxLeft(ClientDataSet1->recNo())); });
        QList<QList<platform::Variant>> data;
        for (int i = 1; i <= rows; ++i)
            data << QList<platform::Variant>{QStringLiteral("R%1").arg(i)};
        ClientDataSet1->setData({{QStringLiteral("NAME")}}, data);
    }
    static int BoxLeft(int row) { return 40 + 20 * row; }

    using TfrmVRBaseFmt::SetGroupKeyText;
    using TfrmVRBaseFmt::SetSendModes;

    platform::ReportBand* Detail;
    platform::ReportLabel* Box;

    static const platform::PropertyTable& staticProperties() {
        static const platform::PropertyTable table(QStringLiteral("TfrmTestFmt"),
                                                   &TfrmVRBaseFmt::staticProperties());
        return table;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }
};

// Hands a layout the demo's login as the option form does, attaches it to the server and runs
// the query.
inline void signInAndOpen(TfrmVRBaseFmt& layout, const QString& query) {
    layout.ProgramID = QStringLiteral("ZEZE02");
    layout.CompanyID = QStringLiteral("SDTest");
    layout.UserID = QStringLiteral("KT");
    layout.DBName = QStringLiteral("SDTest");
    layout.DateKind = 1;
    layout.DateSeparator = QStringLiteral("/");
    layout.InitData();
    const int opened = layout.OpenReportData(platform::Variant(query));
    if (opened != 1)
        qWarning("the report's rows did not open: %d", opened);
}

// The lines of today's alert log of that name, without their time stamps.
inline QStringList alertLogLines(const QString& name) {
    QFile f(runtime::AlertLogFileName(name, QStringLiteral("D"), QDateTime::currentDateTime()));
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.mid(line.indexOf(QStringLiteral("] ")) + 2).trimmed();
    return lines;
}

// A client installation at C:\ERP (a temporary folder), showing Traditional Chinese unless told.
struct LayoutInstallation : CodePageInstallation {
    explicit LayoutInstallation(const QString& uiCodePage = QStringLiteral("950"),
                                const QString& dbCodePage = QStringLiteral("950"))
        : CodePageInstallation(uiCodePage, dbCodePage, QStringLiteral("950")) {
        TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
    }
    static QString clientPath() { return QStringLiteral("C:\\ERP\\"); }
    static QString native(const QString& windowsPath) { return platform::nativePath(windowsPath); }
};
