#pragma once

#include <QString>

#include <stdexcept>

namespace host {

// Raised by the database wrapper; the text names the file or statement and SQLite's own message.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace host
