#pragma once

#include "platform/automation/AutomationObject.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

namespace platform {

// Maps ProgIDs ("AnvorWorkCenter.Manager") to factories. Stand-ins and tests register what they
// provide; creating an unregistered ProgID fails as a missing registration does on the desktop.
class ProgIdRegistry {
public:
    using Factory = std::function<AutomationPtr()>;

    static ProgIdRegistry& instance();

    void add(const QString& progId, Factory factory); // replaces an earlier registration
    void remove(const QString& progId);
    bool contains(const QString& progId) const;
    QStringList progIds() const;
    AutomationPtr create(const QString& progId) const;

private:
    mutable QMutex m_mutex;
    QHash<QString, Factory> m_factories;
};

// CreateOleObject: raises AutomationError("Invalid class string") for an unknown ProgID.
AutomationPtr CreateAutomationObject(const QString& progId);

} // namespace platform
