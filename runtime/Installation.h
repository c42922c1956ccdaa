#pragma once

#include <QString>

namespace runtime {

// ClientPath of the installation's registry key, or ServerPath when that is empty or the key is
// missing; may be empty. Windows-style, as stored.
QString GetInstallPath();

// True only for the exact text "127.0.0.1".
bool IsLocalHost(const QString& address);

} // namespace runtime
