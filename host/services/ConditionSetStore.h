#pragma once

#include "platform/variant/Variant.h"

namespace host {

class Database;

// The saved condition sets behind the server functions GETUSERDEFOPTION, INSERTUSERDEFOPTION and
// DELUSERDEFOPTION. A set's key is company, owner, code and program.
class ConditionSetStore {
public:
    explicit ConditionSetStore(Database& db) : m_db(db) {}

    // params ["1", company, user, program]: [n, [code, name, shared, owner], ...]: the user's own
    //   sets, then the shared sets of other users, each group by code.
    // params ["2", company, owner, program, code]: [n, [control, value, kind, flag], ...]; [0]
    //   when the set does not exist.
    platform::Variant get(const platform::Variant& params);
    // params [company, user, code, name, program, data, shared]: stores or replaces the set.
    // Answers true; raises AutomationError for a set without company, user, code or program.
    platform::Variant insert(const platform::Variant& params);
    // params [company, owner, code, program]: answers true when a set was deleted.
    platform::Variant remove(const platform::Variant& params);

private:
    Database& m_db;
};

} // namespace host
