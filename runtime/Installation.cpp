/*
 * Finds the installation folder in the registry store and recognises the loopback address by plain
 * text comparison.
 */
#include "runtime/Installation.h"

#include "runtime/CorvaneIniShared.h"

#include "platform/system/RegistryStore.h"

namespace runtime {

QString GetInstallPath() {
    const platform::RegistryStore registry = platform::RegistryStore::open();
    const QString client = registry.readString(CorvaneRegistryKey, QStringLiteral("ClientPath"));
    if (!client.isEmpty())
        return client;
    return registry.readString(CorvaneRegistryKey, QStringLiteral("ServerPath"));
}

// Nothing is resolved, so "localhost" and "::1" give false.
bool IsLocalHost(const QString& address) {
    return address == QLatin1String("127.0.0.1");
}

} // namespace runtime
