#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Raised for a local table that cannot be opened or read: a missing database file or table, a
// filter that does not parse or names no column, a field that is not there.
class TableError : public std::runtime_error {
public:
    explicit TableError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace platform
