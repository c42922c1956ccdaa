#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Raised by the report's output machinery: a page spool that cannot be written or read, a
// picture file that cannot be loaded, an export that cannot write its files.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace platform
