#pragma once

#include "host/services/ServiceContext.h"
#include "platform/automation/AutomationObject.h"

namespace host {

// GetCounter(function name, parameters by reference, [company, database]) runs a server
// function: "GETUSERDEFOPTION", "INSERTUSERDEFOPTION", "DELUSERDEFOPTION" (any case; see
// ConditionSetStore for their parameters and answers). An unknown function, or one that fails,
// answers empty.
class Counter : public platform::DispatchObject {
public:
    explicit Counter(ServiceContextPtr context);

private:
    ServiceContextPtr m_context;
};

} // namespace host
