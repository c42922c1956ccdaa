#pragma once

#include "host/appserver/AppServerOptions.h"
#include "host/appserver/AppServerSettings.h"

#include "platform/network/ObjectServer.h"

#include <memory>

namespace host {

// The application server on the network: every connection signs in as a user with the user's
// password (PasswordStore) and gets its own "VazeruvI.Class1" object for that user on the given
// database settings, behind the shared key, frame limit, timeouts and sign-in budget of `options`.
std::unique_ptr<platform::ObjectServer> makeNetworkAppServer(const AppServerSettings& settings,
                                                             const AppServerOptions& options,
                                                             platform::ObjectServer::Log log);

} // namespace host
