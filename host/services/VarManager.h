#pragma once

#include "host/services/ServiceContext.h"
#include "platform/automation/AutomationObject.h"

namespace host {

class SqlConnection;

// GetSysInfo(company) -> 2 x n array, bounds [0..1, 0..n-1]: row 0 the keys, row 1 the values
// (texts), in the company's stored order. Empty when the company has none or the database
// cannot be read. With an application server to ask, its database answers; a server that cannot
// be reached raises NetworkError.
class VarManager : public platform::DispatchObject {
public:
    explicit VarManager(ServiceContextPtr context);

private:
    ServiceContextPtr m_context;
};

// The system information of `company` in the answer's form of GetSysInfo; empty when there is
// none. Raises DatabaseError when the database cannot answer.
platform::Variant systemInformation(SqlConnection& db, const QString& company);

} // namespace host
