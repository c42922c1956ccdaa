/*
 * Keeps a failure count and the time of the last failure per key, guarded by one mutex, and works
 * out from the count how long an answer should wait; the waiting itself is left to the caller.
 */
#include "platform/network/SignInThrottle.h"

#include <QDateTime>

namespace platform {

namespace {
// The table of counts stays small whatever a peer tries: the oldest go first.
constexpr qsizetype MaxEntries = 65536;
} // namespace

// Called with m_mutex already held; the mutex is not recursive, so locking here would deadlock.
void SignInThrottle::forgetOld(qint64 nowMs) {
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = nowMs - it->lastMs > m_limits.forgetAfterMs ? m_entries.erase(it) : std::next(it);
    while (m_entries.size() >= MaxEntries)
        m_entries.erase(m_entries.begin());
}

int SignInThrottle::failed(const QString& key, int* delayMs) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(key);
    if (it != m_entries.end() && now - it->lastMs > m_limits.forgetAfterMs)
        it->failures = 0;
    if (it == m_entries.end()) {
        if (m_entries.size() >= MaxEntries / 2)
            forgetOld(now);
        it = m_entries.insert(key, Entry());
    }
    ++it->failures;
    it->lastMs = now;
    // The defaults give 250, 500, 1000, 2000 and 4000 ms for failures one to five, then stay at
    // 4000; stopping at the limit also keeps the doubling from overflowing.
    qint64 delay = m_limits.firstDelayMs;
    for (int i = 1; i < it->failures && delay < m_limits.maxDelayMs; ++i)
        delay *= 2;
    *delayMs = int(std::min<qint64>(delay, m_limits.maxDelayMs));
    return it->failures;
}

void SignInThrottle::succeeded(const QString& key) {
    QMutexLocker lock(&m_mutex);
    m_entries.remove(key);
}

int SignInThrottle::failures(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    return m_entries.value(key).failures;
}

} // namespace platform
