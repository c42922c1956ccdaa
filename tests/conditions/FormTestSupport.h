#pragma once

#include "platform/components/Form.h"

#include <QApplication>
#include <QtTest>

namespace formtest {

// Shows the form as the active window, so focus changes really happen offscreen.
inline bool showActive(platform::Form* f) {
    f->show();
    QApplication::setActiveWindow(f->widget());
    return QTest::qWaitForWindowActive(f->widget());
}

// Lets the queued messages (posted closes, deferred frees, queued editor commits) run.
inline void drain() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace formtest
