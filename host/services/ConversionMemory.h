#pragma once

#include <QHash>
#include <QString>

#include <deque>
#include <optional>

namespace host {

// The texts a conversion produced, each with the text it came from, so that a converted text sent
// back is the original again. Holds at most `capacity` texts and forgets the oldest first; a text
// produced again takes the newer original.
class ConversionMemory {
public:
    explicit ConversionMemory(int capacity) : m_capacity(capacity) {}

    void remember(const QString& produced, const QString& original);
    std::optional<QString> originalOf(const QString& produced) const;
    int size() const { return int(m_originals.size()); }

private:
    struct Original {
        QString text;
        quint64 stamp;
    };
    int m_capacity;
    QHash<QString, Original> m_originals;
    std::deque<std::pair<QString, quint64>> m_order; // oldest first
    quint64 m_stamp = 0;
};

} // namespace host
