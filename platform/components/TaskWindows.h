#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

// The top-level windows that DisableTaskWindows turned off, to be turned on again.
using TaskWindowList = QList<QPointer<QWidget>>;

// Disables every visible, enabled top-level window of the program except `keep` (which may be
// null) and answers the windows it disabled, so a long task can run while only its own windows
// take input.
TaskWindowList DisableTaskWindows(QWidget* keep);
// Enables the windows again; those closed meanwhile are skipped.
void EnableTaskWindows(const TaskWindowList& windows);

// Disables the task windows for the lifetime of the object, also when an error leaves the scope.
class TaskWindowsDisabled {
public:
    explicit TaskWindowsDisabled(QWidget* keep) : m_windows(DisableTaskWindows(keep)) {}
    ~TaskWindowsDisabled() { EnableTaskWindows(m_windows); }
    TaskWindowsDisabled(const TaskWindowsDisabled&) = delete;
    TaskWindowsDisabled& operator=(const TaskWindowsDisabled&) = delete;

private:
    TaskWindowList m_windows;
};

} // namespace platform
