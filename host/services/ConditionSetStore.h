#pragma once

#include "platform/variant/Variant.h"

#include <QString>

namespace host {

class SqlConnection;

// The saved condition sets behind the server functions GETUSERDEFOPTION, INSERTUSERDEFOPTION and
// DELUSERDEFOPTION. A set's key is company, owner, code and program.
// Rights are checked here, for the signed-in user: a set is stored or deleted only by its owner or
// by a super user (role "000000" in the set's company); only a super user stores a shared set;
// another owner's rows are read only when the set is shared. With no signed-in user nothing is changed. A
// refused call raises AutomationError naming the reason, and nothing is stored, deleted or answered.
// The same store serves the host's own database file and the application server's database.
class ConditionSetStore {
public:
    ConditionSetStore(SqlConnection& db, QString signedInUser) : m_db(db), m_user(std::move(signedInUser)) {}

    // The server function `function` (any case) with its parameters; raises AutomationError for
    // an unknown function.
    platform::Variant call(const QString& function, const platform::Variant& params);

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
    bool isSuperUser(const QString& company);
    void requireChangeRight(const char* function, const QString& company, const QString& owner);

    SqlConnection& m_db;
    QString m_user;
};

} // namespace host
