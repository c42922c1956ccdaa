#pragma once

#include "marks/CanvasPanel.h"
#include "marks/KtEpsF_01.h"
#include "marks/MyEntity.h"

#include "platform/components/Form.h"
#include "platform/components/MessageDialog.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace marktest {

// Messages the editor showed, answered without a window.
struct Messages {
    QList<platform::MessageDialogRequest> shown;
    int answer = platform::mrOk;
    Messages() {
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            shown.append(r);
            return answer;
        });
    }
    ~Messages() { platform::setMessageDialogResponder(nullptr); }
    QStringList texts() const {
        QStringList out;
        for (const auto& r : shown)
            out << r.text;
        return out;
    }
};

// An editor on the screen, with its settings, loading without pauses.
struct Editor {
    Messages messages;
    std::unique_ptr<marks::TfrmKTEpsF_01> form;

    explicit Editor(const QStringList& settings = {}) {
        form = std::make_unique<marks::TfrmKTEpsF_01>(nullptr, settings);
        form->SetLoadPauses(0, 0);
        form->show();
        QApplication::setActiveWindow(form->widget());
    }
    bool ready() const { return QTest::qWaitForWindowExposed(form->widget()); }
    marks::TCanvasPanel* page() const { return form->Page(); }
    QWidget* pageWidget() const { return page()->widget(); }
    marks::TMyEntity* shape(const QRect& bounds) const {
        page()->SetEntityKind(marks::osShape);
        return page()->CreateEntity(bounds.top(), bounds.left(), false, bounds.width(), bounds.height());
    }
    // What the page looks like on the screen.
    QImage picture() const {
        QApplication::processEvents();
        return pageWidget()->grab().toImage();
    }
};

// Runs action on the next modal form that opens (a dialog the code under test shows).
inline void onNextDialog(std::function<void(platform::Form*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* w = QApplication::activeModalWidget();
        auto* form =
            w ? qobject_cast<platform::Form*>(w->property("platform.control").value<QObject*>()) : nullptr;
        if (!form || !form->isModal())
            return;
        timer->stop();
        timer->deleteLater();
        action(form);
    });
    timer->start();
}

// A drag that starts at a point of a widget and moves the mouse by delta, in steps, as a hand
// would; the widget keeps the mouse even when it moves under it (a handle does).
inline void press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(w, button, {}, at);
}
inline void moveBy(QWidget* w, QPoint startGlobal, QPoint delta, int steps = 4) {
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(w, w->mapFromGlobal(startGlobal + delta * i / steps));
}
inline void release(QWidget* w, QPoint global, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(w, button, {}, w->mapFromGlobal(global));
    QApplication::processEvents();
}
inline void drag(QWidget* w, QPoint from, QPoint delta, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint start = w->mapToGlobal(from);
    press(w, from, button);
    moveBy(w, start, delta);
    release(w, start + delta, button);
}

inline bool near(QRgb a, QColor b, int tolerance = 10) {
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance &&
           qAbs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace marktest
