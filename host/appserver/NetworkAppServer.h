#pragma once

#include "host/appserver/AppServerOptions.h"
#include "host/appserver/AppServerSettings.h"

#include "platform/network/ObjectServer.h"

#include <memory>

namespace host {

// The application server on the network: every connection gets its own "VazeruvI.Class1" object
// on the given database settings, behind the shared key, frame limit and timeouts of `options`.
std::unique_ptr<platform::ObjectServer> makeNetworkAppServer(const AppServerSettings& settings,
                                                             const AppServerOptions& options,
                                                             platform::ObjectServer::Log log);

} // namespace host
