/*
 * Keeps one handler per case-insensitive key in a small list searched from the front.
 */
#include "conditions/HandlerStore.h"

namespace conditions {

void HandlerStore::store(const QString& key, const platform::NotifyEvent& handler) {
    // Removing the old entry first keeps keys unique, so stopping at the first match is enough
    // here and in find.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].first.compare(key, Qt::CaseInsensitive) == 0) {
            m_entries.removeAt(i);
            break;
        }
    }
    // An empty handler is never stored, which lets contains rely on find alone.
    if (handler)
        m_entries.append({key, handler});
}

platform::NotifyEvent HandlerStore::find(const QString& key) const {
    for (const auto& e : m_entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return e.second;
    return {};
}

bool HandlerStore::contains(const QString& key) const {
    return bool(find(key));
}

} // namespace conditions
