#pragma once

#include "host/services/ServiceContext.h"
#include "platform/automation/AutomationObject.h"

namespace host {

// F2GetData(request) opens the lookup window for the request's table code and query number.
// request (13 elements): 0 table, 1 query number, 2 parameters (array or one value), 3 multiple
// choice, 4 current value (its row starts selected), 5 company, 6 database, 7 window handle,
// 8 and 9 unused, 10 and 11 lookup rights, 12 version tag.
// Answer: zero-based array of the chosen rows, each a zero-based array [code, name, ...] in the
// lookup's column order; empty when cancelled, when nothing was chosen or for an unknown lookup.
// A database that cannot answer raises AutomationError naming the lookup and the database's message.
class F2Window : public platform::DispatchObject {
public:
    explicit F2Window(ServiceContextPtr context);

private:
    platform::Variant getData(platform::VariantArgs& args);
    ServiceContextPtr m_context;
};

} // namespace host
