#pragma once

#include "host/services/ServiceContext.h"
#include "platform/automation/AutomationObject.h"

namespace host {

// GetCounter(function name, parameters by reference, [company, database]) runs a server
// function: "GETUSERDEFOPTION", "INSERTUSERDEFOPTION", "DELUSERDEFOPTION" (any case; see
// ConditionSetStore for their parameters and answers). An unknown function, or one that fails,
// answers empty. With an application server to ask, the sets are the ones in its database and the
// server checks the rights of the user the services are signed in as; a server that cannot be
// reached raises NetworkError with a coded message instead of answering empty.
class Counter : public platform::DispatchObject {
public:
    explicit Counter(ServiceContextPtr context);

private:
    ServiceContextPtr m_context;
};

} // namespace host
