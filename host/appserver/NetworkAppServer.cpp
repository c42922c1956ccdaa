/*
 * Builds the network server that makes an AppServer for a connection, and copies the key,
 * certificate, limits and timeouts into its options. The listening address and port are not passed
 * on here.
 */
#include "host/appserver/NetworkAppServer.h"

#include "host/appserver/AppServer.h"

namespace host {

std::unique_ptr<platform::ObjectServer> makeNetworkAppServer(const AppServerSettings& settings,
                                                             const AppServerOptions& options,
                                                             platform::ObjectServer::Log log) {
    platform::ObjectServerOptions o;
    o.progId = QString::fromLatin1(AppServer::ProgId);
    o.sharedKey = options.sharedKey;
    o.certificateFile = options.certificateFile;
    o.privateKeyFile = options.privateKeyFile;
    o.maxFrame = options.maxFrameSize;
    o.readTimeoutMs = options.readTimeoutMs;
    o.idleTimeoutMs = options.idleTimeoutMs;
    o.maxConnections = options.maxConnections;
    return std::make_unique<platform::ObjectServer>(
        o,
        [settings, options]() -> platform::AutomationPtr {
            // The captures are copies, because this runs for later connections, when the objects
            // passed by reference may be gone.
            return std::make_shared<AppServer>(settings, options);
        },
        std::move(log));
}

} // namespace host
