#pragma once

#include "platform/components/Form.h"

#include <QPointer>

namespace report {

// A long loop of a layout: the layout is disabled while it runs, and afterwards its enabled state
// comes back and the loop's progress window is freed, also when a step raises.
class ProgressScope {
public:
    ProgressScope(platform::Control* layout, platform::Form* window) : m_layout(layout), m_window(window) {
        m_wasEnabled = layout->enabled();
        layout->setEnabled(false);
    }
    ~ProgressScope() {
        if (m_window)
            m_window->free();
        m_layout->setEnabled(m_wasEnabled);
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    platform::Control* m_layout;
    QPointer<platform::Form> m_window;
    bool m_wasEnabled = true;
};

} // namespace report
