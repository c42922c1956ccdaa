// Opening the condition form: host services, program identity, application server.
#include "conditions/BaseGenePrivate.h"

#include "conditions/ProgramIdentity.h"
#include "conditions/SocketConnection.h"
#include "conditions/UserRights.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/components/MaskEdit.h"
#include "runtime/CorvaneIniC.h"
#include "runtime/Installation.h"

using namespace platform;

namespace {

// Runs one step of attaching a service; a failure leaves its slot as it was.
template <class F> void guarded(F step) {
    // Just AutomationError is held back; other exceptions go on to the caller.
    try {
        step();
    } catch (const AutomationError&) {
    }
}

} // namespace

// Opens the form once: a company ID already set means it is open, and a second call returns false
// without touching anything. Parameters 0 to 3 are user, company, database and host window.
bool TfrmBaseGene::OpenWithParams(const Variant& params) {
    if (!d->CompanyID.isEmpty())
        return false;
    try {
        d->SysInfo.clear();
        d->PageEndControls.clear();
        d->VarManager = d->F2Window = d->DatePicker = d->Validator = d->Counter = d->Phrase = d->AppServer =
            Variant();
        // SetConditionCount adds this number to the count it is given, so it must be set before
        // ConnectHost.
        d->SysItemCount = 1;
        d->ErrorCodes.clear();
        d->ErrorTexts.clear();
        d->edPrintDate->setText(QString());
        d->RunRequest = Variant::null();
        d->ByNames = true;
        d->AutoRun = false;
        d->UserDefEnabled = true;

        const Variant& p = params.deref();
        const bool isArray = p.isArray() && p.dimensions() == 1;
        auto element = [&](int i) -> Variant {
            // An index outside the bounds, or a parameter that is no one-dimensional array, gives
            // an empty value instead of an exception.
            return isArray && i >= p.lowBound() && i <= p.highBound() ? p.at(i) : Variant();
        };
        d->HostWindow = 0;
        if (isArray && p.highBound() >= 3) {
            try {
                // A handle that cannot be read as a number leaves the 0 set above.
                d->HostWindow = quintptr(element(3).toInteger());
            } catch (const VariantError&) {
            }
        }

        hide();
        // These three must be set before ConnectHost, whose calls pass the company and the
        // database to the host's services.
        d->UserID = ScalarText(element(0));
        d->CompanyID = ScalarText(element(1));
        d->DBName = ScalarText(element(2));

        ConnectHost();

        // The versions are compared as text, character by character: "QMDB7.1.0000" is below
        // "QMDB7.2.0000". The close is just posted, so the code below still runs; the recorded
        // error then makes ConfigureConnection fail.
        if (d->RequiredDBVersion > d->DBVersion) {
            ReportCode(QStringLiteral("E;000438;") + d->RequiredDBVersion);
            postMessage(WM_CLOSE);
        }

        // Characters 4 to 6 of the form's name must equal the first three of the program ID: a
        // form named "frmABC" fits a program "ABC01", whatever the case.
        if (name().mid(3, 3).compare(d->ProgramID.left(3), Qt::CaseInsensitive) != 0) {
            ReportCode(QStringLiteral("E;000036"));
            postMessage(WM_CLOSE);
            return false;
        } else {
            d->MainMidas->close();
            if (ConfigureConnection()) {
                // Called after the address is set and before the server name is tested, so a name
                // given here still counts. With an empty name no connection is tried and the error
                // below is reported.
                BeforeServerConnect(d->MainMidas);
                if (!d->MainMidas->ServerName.isEmpty())
                    ConnectAppServer();
            }
            if (IsNullValue(d->AppServer)) {
                ReportCode(QStringLiteral("E;000006"));
                postMessage(WM_CLOSE);
                return false;
            }
        }

        d->UserDefFields.clear();
        return true;
    } catch (const std::exception& e) {
        // The failure is recorded without a dialog; the caller learns of it through false.
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
}

// The order matters. The colours are saved before fields are painted, the host comes before
// LoadSystemOptions because that queries the validator, and the optional services come last
// because they depend on ServiceFlags set there.
void TfrmBaseGene::ConnectHost() {
    d->SavedColors.clear();
    SaveColors(this);
    AttachHostServices();
    d->RequiredDBVersion = QStringLiteral("QMDB7.2.0000");
    LoadSystemOptions();
    AttachOptionalServices();
}

// Steps run one by one, so a service that fails does not stop the next. GetSysInfoValue with an
// empty key needs VarManager, and the caption suffix is then read from the list it filled.
void TfrmBaseGene::AttachHostServices() {
    // Standing alone, the form creates the manager itself; otherwise it uses the host services it
    // already holds.
    if (IsStandAlone()) {
        d->HostServices = Variant();
        guarded([&] {
            d->HostServices = Variant(CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
        });
    }
    SetConverterService(d->HostServices);
    guarded([&] { d->VarManager = invoke(d->HostServices, QStringLiteral("Com_VarManager")); });
    guarded([&] { GetSysInfoValue(QString()); });
    guarded([&] { d->CaptionSuffix = GetSysInfoValue(QStringLiteral("NRV002")); });
    guarded([&] { d->Validator = invoke(d->HostServices, QStringLiteral("Com_Validator")); });
}

void TfrmBaseGene::AttachOptionalServices() {
    // ServiceFlags is a set of bits: 4 asks for the lookup window and the date picker, 1 for the
    // counter and 8 for the phrases. A value of 5 attaches the first two and the counter.
    if (d->ServiceFlags & 4) {
        guarded([&] { d->F2Window = invoke(d->HostServices, QStringLiteral("Com_F2Window")); });
        guarded([&] { d->DatePicker = Variant(CreateAutomationObject(QStringLiteral("RidevUvaR.Class1"))); });
    }
    if (d->ServiceFlags & 1)
        guarded([&] { d->Counter = invoke(d->HostServices, QStringLiteral("Com_Counter")); });
    if (d->ServiceFlags & 8)
        guarded([&] { d->Phrase = invoke(d->HostServices, QStringLiteral("Com_Phrase")); });
}

// An empty key reloads the list from the host and returns an empty string; another key is looked
// up in the loaded list without asking the host. A key that is not found gives an empty string.
QString TfrmBaseGene::GetSysInfoValue(const QString& key) {
    if (key.isEmpty()) {
        d->SysInfo.clear();
        Variant info = invoke(d->VarManager, QStringLiteral("GetSysInfo"), {d->CompanyID});
        info = info.deref();
        if (info.isArray() && info.dimensions() == 2) {
            const ArrayBounds rows = info.bounds(1);
            const ArrayBounds cols = info.bounds(2);
            // The first row holds the keys and the second the values, one pair to a column, stored
            // as "key=value" lines.
            if (rows.count() >= 2)
                for (int i = cols.low; i <= cols.high; ++i)
                    d->SysInfo << ScalarText(info.at(rows.low, i)) + QLatin1Char('=') +
                                      ScalarText(info.at(rows.low + 1, i));
        }
        return QString();
    }
    QString value;
    for (const QString& line : d->SysInfo) {
        // The split is at the first "=", so a value may contain further ones.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0) {
            value = line.mid(eq + 1);
            break;
        }
    }
    try {
        return ScalarText(fromDatabaseIfConverted(Variant(value)));
    } catch (const AutomationError&) {
        // When the conversion fails the value is returned as it was stored.
        return value;
    }
}

// A missing or non-numeric setting gives kind 1; a number is returned as it stands, so callers
// must allow for values outside their range, as hookDateField does.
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
    d->RunKind = QStringLiteral("R");
    d->EnvCount = 9;
    d->ServiceFlags = 0;
    const QString module = ModuleFileName();
    d->ProgramID = conditions::ProgramIdFromModule(module, conditions::IsStandAloneModule(module));

    // The version the form needs stands in when the check finds nothing or fails.
    d->DBVersion = QStringLiteral("QMDB7.2.0000");
    try {
        Variant result;
        if (CheckData(QStringLiteral("NRVME"), QStringLiteral("01"), false, result,
                      Variant(QList<Variant>{"QM", d->DBName}))) {
            const Variant& r = result.deref();
            // The answer may be an array or a single value; for an array the first element counts.
            const QString v = r.isArray() && r.count() > 0 ? ScalarText(r.at(r.lowBound())) : ScalarText(r);
            if (!v.isEmpty())
                d->DBVersion = v;
        }
    } catch (const AutomationError&) {
    }

    // The list is emptied so that SetDateFields neither returns early nor adds names from before.
    // The controls may still be hooked, and hookDateField then keeps the handler stored earlier.
    d->DateFields.clear();
    SetDateFields(QStringLiteral("edPrintDate"));
    SetProgram(d->ProgramID);
    SetConditionCount(0);
}

// The program code is put in capitals first, since the server class and the name lookup are built
// from it: "abc01" gives the class "ABC01S.Class1". The lookup goes through CheckData, so a
// missing validator counts as not found and leaves the name empty.
void TfrmBaseGene::SetProgram(const QString& programId) {
    d->ProgramID = programId.toUpper();
    d->ServerClass = d->ProgramID + QStringLiteral("S.Class1");
    try {
        Variant result;
        if (CheckData(QStringLiteral("ADMMB"), QStringLiteral("01"), false, result,
                      Variant(QList<Variant>{d->ProgramID}))) {
            const Variant& r = result.deref();
            d->ProgramName = r.isArray() && r.count() > 0 ? ScalarText(r.at(r.lowBound())) : ScalarText(r);
        } else {
            d->ProgramName.clear();
        }
    } catch (const AutomationError&) {
        // Not "not found": the name is unknown, the program code stands in.
        d->ProgramName = d->ProgramID;
    }
    d->ProgramCaption = d->ProgramName;
    if (IsStandAlone())
        d->ProgramCaption += QStringLiteral("[您現在執行的是Exe版本!]");
    // The title has the form "name[suffix]", with the suffix AttachHostServices read from the
    // system information.
    setCaption(d->ProgramCaption + QLatin1Char('[') + d->CaptionSuffix + QLatin1Char(']'));
}

void TfrmBaseGene::SetProgramCaption(const QString& caption) {
    d->ProgramCaption = caption;
}

// The system items are added until the count has risen above them. With SysItemCount 1 and the
// count at 1, a call with 3 gives 4; a further call with 5 then sets 5 as it stands.
void TfrmBaseGene::SetConditionCount(int n) {
    d->ConditionCount = d->ConditionCount > d->SysItemCount ? n : n + d->SysItemCount;
}

// Takes the server's address and port from the configuration. A true result means that no error is
// on record, not that a server was reached; ConnectAppServer tries that next.
bool TfrmBaseGene::ConfigureConnection() {
    try {
        d->MainMidas->close();
        runtime::TCorvaneIniC ini;
        // Codes already recorded were reported when they were recorded; the step fails without
        // repeating them, and the caller reports the server unavailable.
        if (!ini.ErrorCode.isEmpty() && !d->ErrorCodes.contains(ini.ErrorCode + QStringLiteral("; ")))
            ReportCode(ini.ErrorCode);
        // An error recorded earlier during opening stops the step too, even when the configuration
        // itself is in order.
        if (!d->ErrorCodes.isEmpty())
            return false;
        const Variant& list = ini.ServerList;
        if (list.isArray() && list.dimensions() == 2 && list.bounds(2).count() > 0) {
            const int col = list.bounds(2).low;
            // The first column is used: its first row holds the address and the next one the port.
            // An empty list leaves the connection's settings as they were.
            const int row = list.bounds(1).low;
            d->MainMidas->Address = ScalarText(list.at(row, col));
            d->MainMidas->ObjectBroker = nullptr;
            d->MainMidas->Port = int(list.at(row + 1, col).toInteger());
            d->MainMidas->SupportCallbacks = ini.SupportCallBack;
        }
        return d->ErrorTexts.isEmpty();
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
}

// On the local machine the server object is created directly; otherwise it comes through the
// socket connection. A failure is recorded and leaves AppServer empty, which OpenWithParams tests
// instead of the return value.
bool TfrmBaseGene::ConnectAppServer() {
    d->AppServer = Variant();
    try {
        if (d->MainMidas->connected())
            d->MainMidas->close();
        d->LocalServer = runtime::IsLocalHost(d->MainMidas->Address);
        if (d->LocalServer) {
            d->AppServer = Variant(CreateAutomationObject(d->MainMidas->ServerName));
        } else {
            d->MainMidas->open();
            if (d->MainMidas->connected())
                d->AppServer = d->MainMidas->appServer();
        }
        return !IsNullValue(d->AppServer);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
}

// Does nothing here; OpenWithParams calls it between configuring and connecting.
void TfrmBaseGene::BeforeServerConnect(conditions::TSocketConnection*) {}

// The rights are copied into the form before ApplyRights runs, so that it can work with the new
// values. OpenLookup passes the two lookup rights on with its request.
void TfrmBaseGene::ParsePowerData(const Variant& powerData) {
    const conditions::UserRights r = conditions::ParseUserRights(powerData);
    d->UserRole = r.userRole;
    d->Permissions = r.permissions;
    d->UserGroup = r.userGroup;
    d->LookupRight7 = r.lookupRight7;
    d->LookupRight8 = r.lookupRight8;
    ApplyRights();
}

void TfrmBaseGene::ApplyRights() {}

// Sets nothing and returns false, so with this body a request by position ends in ApplyRunRequest
// showing the form instead of running.
bool TfrmBaseGene::ApplyRunValues(const Variant&) {
    return false;
}
