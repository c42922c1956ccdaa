/*
 * Disables the program's open windows and hands back just those it changed, as guarded pointers,
 * so that enabling them later leaves windows that were already disabled alone.
 */
#include "platform/components/TaskWindows.h"

#include <QApplication>

namespace platform {

TaskWindowList DisableTaskWindows(QWidget* keep) {
    TaskWindowList disabled;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == keep || !w->isWindow() || !w->isVisible() || !w->isEnabled())
            continue;
        w->setEnabled(false);
        disabled << w;
    }
    return disabled;
}

void EnableTaskWindows(const TaskWindowList& windows) {
    for (const QPointer<QWidget>& w : windows) {
        if (w)
            w->setEnabled(true);
    }
}

} // namespace platform
