#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

namespace platform {

// Failed sign-ins counted per key (an address, or a user at an address): each failure in a row
// makes the next answer to that key wait longer, so guessing a secret takes time while one
// mistyped password costs a moment. A success clears the key; an old count is forgotten.
class SignInThrottle {
public:
    struct Limits {
        int firstDelayMs = 250; // after the first failure
        int maxDelayMs = 4000;  // doubling up to this
        int forgetAfterMs = 900000;
    };

    SignInThrottle() = default;
    explicit SignInThrottle(Limits limits) : m_limits(limits) {}

    // Counts a failure; answers how many there are now in a row and, in *delayMs, how long the
    // answer to it waits.
    int failed(const QString& key, int* delayMs);
    void succeeded(const QString& key);
    int failures(const QString& key) const;

private:
    struct Entry {
        int failures = 0;
        qint64 lastMs = 0;
    };
    void forgetOld(qint64 nowMs);

    Limits m_limits;
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace platform
