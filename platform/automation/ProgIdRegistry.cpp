/*
 * Creates automation objects through factories registered under a ProgID. IDs are put in lower
 * case both when stored and when looked up, so case does not matter, and the mutex guards the
 * table against use from several threads.
 */
#include "platform/automation/ProgIdRegistry.h"

#include <QMutexLocker>

namespace platform {

ProgIdRegistry& ProgIdRegistry::instance() {
    // Built on first use, so static initialisers can register factories in whatever order they
    // run.
    static ProgIdRegistry registry;
    return registry;
}

void ProgIdRegistry::add(const QString& progId, Factory factory) {
    QMutexLocker lock(&m_mutex);
    m_factories.insert(progId.toLower(), std::move(factory));
}

void ProgIdRegistry::remove(const QString& progId) {
    QMutexLocker lock(&m_mutex);
    m_factories.remove(progId.toLower());
}

bool ProgIdRegistry::contains(const QString& progId) const {
    QMutexLocker lock(&m_mutex);
    return m_factories.contains(progId.toLower());
}

QStringList ProgIdRegistry::progIds() const {
    QMutexLocker lock(&m_mutex);
    // The IDs come back in lower case and in no fixed order.
    return m_factories.keys();
}

AutomationPtr ProgIdRegistry::create(const QString& progId) const {
    // The factory is copied under the lock but run after its release. QMutex is not recursive, so
    // a factory that used the registry itself would otherwise deadlock.
    Factory factory;
    {
        QMutexLocker lock(&m_mutex);
        factory = m_factories.value(progId.toLower());
    }
    if (!factory)
        throw AutomationError(QStringLiteral("Invalid class string"));
    AutomationPtr object = factory();
    if (!object)
        throw AutomationError(QStringLiteral("Invalid class string"));
    return object;
}

AutomationPtr CreateAutomationObject(const QString& progId) {
    return ProgIdRegistry::instance().create(progId);
}

} // namespace platform
