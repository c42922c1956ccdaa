#pragma once

#include "platform/components/Event.h"

#include <QList>
#include <QPair>
#include <QString>

namespace conditions {

// Controls' own event handlers kept by the form while its checks stand in front of them, keyed
// by control name and event ("edDate.OnExit"); names compare without regard to case.
class HandlerStore {
public:
    // Keeps the handler under the key, replacing an earlier one; an empty handler removes the key.
    void store(const QString& key, const platform::NotifyEvent& handler);
    platform::NotifyEvent find(const QString& key) const; // empty when missing
    bool contains(const QString& key) const;
    void clear() { m_entries.clear(); }
    int count() const { return int(m_entries.size()); }

private:
    QList<QPair<QString, platform::NotifyEvent>> m_entries;
};

} // namespace conditions
