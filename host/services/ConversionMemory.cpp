/*
 * Keeps a hash for lookup and a queue for age, tied together by the stamp given to each remembered
 * text.
 */
#include "host/services/ConversionMemory.h"

namespace host {

void ConversionMemory::remember(const QString& produced, const QString& original) {
    const quint64 stamp = ++m_stamp;
    m_originals.insert(produced, Original{original, stamp});
    m_order.emplace_back(produced, stamp);
    // With capacity 2, remembering a, a, b queues three entries; the front one, a with stamp 1,
    // goes, but the hash holds a with stamp 2 and keeps it.
    while (m_order.size() > size_t(m_capacity)) {
        // An entry renewed since keeps its newer stamp and stays.
        const auto& [oldest, oldStamp] = m_order.front();
        const auto it = m_originals.constFind(oldest);
        if (it != m_originals.constEnd() && it->stamp == oldStamp)
            m_originals.erase(it);
        // Popped last, because oldest refers into this entry.
        m_order.pop_front();
    }
}

std::optional<QString> ConversionMemory::originalOf(const QString& produced) const {
    const auto it = m_originals.constFind(produced);
    if (it == m_originals.constEnd())
        return std::nullopt;
    return it->text;
}

} // namespace host
