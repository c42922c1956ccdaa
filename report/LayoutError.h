#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// An error of the layout form with a text fit for the user: a refused style name, a temporary
// folder that cannot be made.
class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace report
