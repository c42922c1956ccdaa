// Opening the condition form: host services, program identity, application server.
#include "conditions/BaseGene.h"

#include "conditions/ProgramIdentity.h"
#include "conditions/UserRights.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/MaskEdit.h"
#include "runtime/CorvaneIniC.h"
#include "runtime/Installation.h"

using namespace platform;

namespace {

// Runs one step of attaching a service; a failure leaves its slot as it was.
template <class F> void guarded(F step) {
    try {
        step();
    } catch (...) {
    }
}

QString asText(const Variant& v) {
    try {
        return IsNullValue(v) ? QString() : v.toText();
    } catch (const VariantError&) {
        return QString();
    }
}

} // namespace

bool TfrmBaseGene::OpenWithParams(const Variant& params) {
    if (!CompanyID.isEmpty())
        return false;
    try {
        SysInfo.clear();
        PageEndControls.clear();
        VarManager = F2Window = DatePicker = Validator = Counter = Phrase = AppServer = Variant();
        SysItemCount = 1;
        ErrorCodes.clear();
        ErrorTexts.clear();
        edPrintDate->setText(QString());
        RunRequest = Variant::null();
        ByNames = true;
        AutoRun = false;
        UserDefEnabled = true;

        const Variant& p = params.deref();
        const bool isArray = p.isArray() && p.dimensions() == 1;
        auto element = [&](int i) -> Variant {
            return isArray && i >= p.lowBound() && i <= p.highBound() ? p.at(i) : Variant();
        };
        HostWindow = 0;
        if (isArray && p.highBound() >= 3) {
            try {
                HostWindow = quintptr(element(3).toInteger());
            } catch (const VariantError&) {
            }
        }

        hide();
        UserID = asText(element(0));
        CompanyID = asText(element(1));
        DBName = asText(element(2));

        ConnectHost();

        if (RequiredDBVersion > DBVersion) {
            ReportCode(QStringLiteral("E;000438;") + RequiredDBVersion);
            postMessage(WM_CLOSE);
        }

        if (name().mid(3, 3).compare(ProgramID.left(3), Qt::CaseInsensitive) != 0) {
            ReportCode(QStringLiteral("E;000036"));
            postMessage(WM_CLOSE);
            return false;
        } else {
            MainMidas->close();
            if (ConfigureConnection()) {
                BeforeServerConnect(MainMidas);
                if (!MainMidas->ServerName.isEmpty())
                    ConnectAppServer();
            }
            if (IsNullValue(AppServer)) {
                ReportCode(QStringLiteral("E;000006"));
                postMessage(WM_CLOSE);
                return false;
            }
        }

        UserDefFields.clear();
        return true;
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
}

void TfrmBaseGene::ConnectHost() {
    SavedColors.clear();
    SaveColors(this);
    AttachHostServices();
    RequiredDBVersion = QStringLiteral("QMDB7.2.0000");
    LoadSystemOptions();
    AttachOptionalServices();
}

void TfrmBaseGene::AttachHostServices() {
    if (IsStandAlone()) {
        HostServices = Variant();
        guarded([&] {
            HostServices = Variant(CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
        });
    }
    SetConverterService(HostServices);
    guarded([&] { VarManager = invoke(HostServices, QStringLiteral("Com_VarManager")); });
    guarded([&] { GetSysInfoValue(QString()); });
    guarded([&] { CaptionSuffix = GetSysInfoValue(QStringLiteral("NRV002")); });
    guarded([&] { Validator = invoke(HostServices, QStringLiteral("Com_Validator")); });
}

void TfrmBaseGene::AttachOptionalServices() {
    if (ServiceFlags & 4) {
        guarded([&] { F2Window = invoke(HostServices, QStringLiteral("Com_F2Window")); });
        guarded([&] { DatePicker = Variant(CreateAutomationObject(QStringLiteral("RidevUvaR.Class1"))); });
    }
    if (ServiceFlags & 1)
        guarded([&] { Counter = invoke(HostServices, QStringLiteral("Com_Counter")); });
    if (ServiceFlags & 8)
        guarded([&] { Phrase = invoke(HostServices, QStringLiteral("Com_Phrase")); });
}

QString TfrmBaseGene::GetSysInfoValue(const QString& key) {
    if (key.isEmpty()) {
        SysInfo.clear();
        Variant info = invoke(VarManager, QStringLiteral("GetSysInfo"), {CompanyID});
        info = info.deref();
        if (info.isArray() && info.dimensions() == 2) {
            const ArrayBounds rows = info.bounds(1);
            const ArrayBounds cols = info.bounds(2);
            if (rows.count() >= 2)
                for (int i = cols.low; i <= cols.high; ++i)
                    SysInfo << asText(info.at(rows.low, i)) + QLatin1Char('=') +
                                   asText(info.at(rows.low + 1, i));
        }
        return QString();
    }
    QString value;
    for (const QString& line : SysInfo) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0) {
            value = line.mid(eq + 1);
            break;
        }
    }
    try {
        return asText(fromDatabaseIfConverted(Variant(value)));
    } catch (...) {
        return value;
    }
}

int TfrmBaseGene::DateKind() {
    bool ok = false;
    const int kind = GetSysInfoValue(QStringLiteral("Sys001")).trimmed().toInt(&ok);
    return ok ? kind : 1;
}

QString TfrmBaseGene::DateSeparator() {
    const QString s = GetSysInfoValue(QStringLiteral("Sys002"));
    return s.isEmpty() ? QStringLiteral("/") : s;
}

void TfrmBaseGene::LoadSystemOptions() {
    RunKind = QStringLiteral("R");
    EnvCount = 9;
    ServiceFlags = 0;
    const QString module = ModuleFileName();
    ProgramID = conditions::ProgramIdFromModule(module, conditions::IsStandAloneModule(module));

    DBVersion = QStringLiteral("QMDB7.2.0000");
    try {
        Variant result;
        if (CheckData(QStringLiteral("NRVME"), QStringLiteral("01"), false, result,
                      Variant(QList<Variant>{"QM", DBName}))) {
            const Variant& r = result.deref();
            const QString v = r.isArray() && r.count() > 0 ? asText(r.at(r.lowBound())) : asText(r);
            if (!v.isEmpty())
                DBVersion = v;
        }
    } catch (...) {
    }

    DateFields.clear();
    SetDateFields(QStringLiteral("edPrintDate"));
    SetProgram(ProgramID);
    SetConditionCount(0);
}

void TfrmBaseGene::SetProgram(const QString& programId) {
    ProgramID = programId.toUpper();
    ServerClass = ProgramID + QStringLiteral("S.Class1");
    try {
        Variant result;
        if (CheckData(QStringLiteral("ADMMB"), QStringLiteral("01"), false, result,
                      Variant(QList<Variant>{ProgramID}))) {
            const Variant& r = result.deref();
            ProgramName = r.isArray() && r.count() > 0 ? asText(r.at(r.lowBound())) : asText(r);
        } else {
            ProgramName.clear();
        }
    } catch (...) {
        ProgramName = ProgramID;
    }
    ProgramCaption = ProgramName;
    if (IsStandAlone())
        ProgramCaption += QStringLiteral("[您現在執行的是Exe版本!]");
    setCaption(ProgramCaption + QLatin1Char('[') + CaptionSuffix + QLatin1Char(']'));
}

void TfrmBaseGene::SetConditionCount(int n) {
    ConditionCount = ConditionCount > SysItemCount ? n : n + SysItemCount;
}

bool TfrmBaseGene::ConfigureConnection() {
    try {
        MainMidas->close();
        runtime::TCorvaneIniC ini;
        // Codes already recorded were reported when they were recorded; the step fails without
        // repeating them, and the caller reports the server unavailable.
        if (!ini.ErrorCode.isEmpty() && !ErrorCodes.contains(ini.ErrorCode + QStringLiteral("; ")))
            ReportCode(ini.ErrorCode);
        if (!ErrorCodes.isEmpty())
            return false;
        const Variant& list = ini.ServerList;
        if (list.isArray() && list.dimensions() == 2 && list.bounds(2).count() > 0) {
            const int col = list.bounds(2).low;
            const int row = list.bounds(1).low;
            MainMidas->Address = asText(list.at(row, col));
            MainMidas->ObjectBroker = nullptr;
            MainMidas->Port = int(list.at(row + 1, col).toInteger());
            MainMidas->SupportCallbacks = ini.SupportCallBack;
        }
        return ErrorTexts.isEmpty();
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
}

bool TfrmBaseGene::ConnectAppServer() {
    AppServer = Variant();
    try {
        if (MainMidas->connected())
            MainMidas->close();
        LocalServer = runtime::IsLocalHost(MainMidas->Address);
        if (LocalServer) {
            AppServer = Variant(CreateAutomationObject(MainMidas->ServerName));
        } else {
            MainMidas->open();
            if (MainMidas->connected())
                AppServer = MainMidas->appServer();
        }
        return !IsNullValue(AppServer);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
}

void TfrmBaseGene::BeforeServerConnect(conditions::TSocketConnection*) {}

void TfrmBaseGene::ParsePowerData(const Variant& powerData) {
    const conditions::UserRights r = conditions::ParseUserRights(powerData);
    UserRole = r.userRole;
    Permissions = r.permissions;
    UserGroup = r.userGroup;
    LookupRight7 = r.lookupRight7;
    LookupRight8 = r.lookupRight8;
    ApplyRights();
}

void TfrmBaseGene::ApplyRights() {}

bool TfrmBaseGene::ApplyRunValues(const Variant&) {
    return false;
}
