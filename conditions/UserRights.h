#pragma once

#include "platform/variant/Variant.h"

#include <QString>

namespace conditions {

// The user's rights as the application server's PowerData answers them:
// [data-rights condition, "role,user,company,letters,program,table", name, group].
struct UserRights {
    QString userRole;
    QString permissions;
    QString userGroup;
    bool lookupRight7 = true;
    bool lookupRight8 = true;
};

// Missing elements or fields read as empty; a missing permission letter is not "N".
UserRights ParseUserRights(const platform::Variant& powerData);

} // namespace conditions
