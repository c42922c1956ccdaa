#pragma once

#include <QString>

namespace platform {

// The signed-in user's name: $CORVANE_USER when set (installations and tests), else the account
// name of the effective user id, else $USER.
QString userName();

// The temporary folder, ending in "/".
QString tempFolder();

// Full name of the shared object or executable that contains the given address (pass the address of
// a function or static inside the caller's own library). Empty when it cannot be found.
QString moduleFileName(const void* addressInModule);

// Full name of the running program.
QString executableFileName();

} // namespace platform
