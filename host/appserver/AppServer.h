#pragma once

#include "host/appserver/AppServerSession.h"

#include "platform/automation/AutomationObject.h"

#include <functional>

namespace host {

// The application server "VazeruvI.Class1" as an automation object, one per client connection.
// Members (as the module calls them):
//   Connect([program ID, user ID, company ID, database name, main table])
//   PowerData() -> [data-rights condition, "role,user,company,letters,program,table", name, group]
//   SQLType() -> 0 or 1
//   AS_DataRequest(provider, SQL text) -> data packet; providers "Provider1" and "Provider2"
//   RunFreeSQL(statement) -> rows of a query, or rows changed
//   UpdatePrintCount([table, field, condition]) -> rows changed
//   GetTSData(request text) -> sign-off answer
//   GetCounter(server function, parameters) -> the condition-set function's answer, with the rights
//     of the user connected (see ConditionSetStore); a refusal raises
//   GetSysInfo(company) -> 2 x n array of the company's system information, empty when it has none
//   UserID (property) -> the user connected, empty before Connect
class AppServer : public platform::DispatchObject {
public:
    static constexpr const char* ProgId = "VazeruvI.Class1";

    // `signedInUser`: see AppServerSession; empty in-process.
    explicit AppServer(AppServerSettings settings, AppServerOptions options = {}, QString signedInUser = {});
    AppServerSession& session() { return m_session; }

private:
    AppServerSession m_session;
};

// Registers the factory of "VazeruvI.Class1"; each object made reads its settings through
// `settings` and `options` (the server's configuration file unless a caller gives another source).
void registerAppServer(std::function<AppServerSettings()> settings = &AppServerSettings::fromConfiguration,
                       std::function<AppServerOptions()> options = &AppServerOptions::fromConfiguration);

} // namespace host
