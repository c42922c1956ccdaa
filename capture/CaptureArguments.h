#pragma once

#include "capture/CaptureData.h"
#include "capture/CaptureInterface.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Component;
class Form;
} // namespace platform

namespace capture {

// The three arguments of the converter library's entry, as plain data that lives as long as
// this object (see CaptureInterface.h).
class CaptureArguments {
public:
    CaptureArguments(const platform::Component* button, const QList<platform::Form*>& windows,
                     const QStringList& keys, const std::optional<CaptureContent>& content);
    CaptureArguments(const CaptureArguments&) = delete;
    CaptureArguments& operator=(const CaptureArguments&) = delete;

    const CaptureButton* button() const { return &m_button; }
    const CaptureFormList* forms() const { return &m_forms; }
    // Null when the content could not be collected.
    const CaptureData* data() const { return m_hasData ? &m_data : nullptr; }

private:
    const char* keep(const QString& text);

    std::deque<std::string> m_texts; // stable addresses
    std::vector<CaptureWindow> m_windows;
    std::vector<std::vector<const char*>> m_rowPointers;
    std::vector<CaptureGrid> m_grids;
    std::vector<CaptureBackground> m_backgrounds;
    CaptureButton m_button{};
    CaptureFormList m_forms{};
    CaptureData m_data{};
    bool m_hasData = false;
};

} // namespace capture
