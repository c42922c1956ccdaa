#pragma once

#include "host/services/ServiceContext.h"
#include "platform/automation/AutomationObject.h"

namespace host {

// CheckValue / QueryData (table code, query number, database name, parameters, result by
// reference) -> true with result = the record (zero-based array, in the query's column order),
// or false with result emptied for an unknown table code or query number or no row. A database
// that cannot answer (unreadable, a table missing) raises AutomationError naming the query and the
// database's message, with result emptied.
class Validator : public platform::DispatchObject {
public:
    explicit Validator(ServiceContextPtr context);

private:
    platform::Variant check(platform::VariantArgs& args, const QString& op);
    ServiceContextPtr m_context;
};

} // namespace host
