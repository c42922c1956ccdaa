#pragma once

#include "host/services/ServiceContext.h"
#include "platform/automation/AutomationObject.h"

namespace host {

// GetSysInfo(company) -> 2 x n array, bounds [0..1, 0..n-1]: row 0 the keys, row 1 the values
// (texts), in the company's stored order. Empty when the company has none or the database
// cannot be read.
class VarManager : public platform::DispatchObject {
public:
    explicit VarManager(ServiceContextPtr context);

private:
    ServiceContextPtr m_context;
};

} // namespace host
