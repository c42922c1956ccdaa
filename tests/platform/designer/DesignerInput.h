#pragma once

// Mouse and key input on a designer's surface and its dialogs, as a user gives it.

#include "platform/designer/RuntimeDesigner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

struct DesignerInput {
    platform::RuntimeDesigner* designer = nullptr;

    QWidget* canvas() const { return designer->surface(); }
    QPoint centre(const platform::Component* o) const { return designer->designRect(o).center(); }
    void click(const platform::Component* o, Qt::KeyboardModifiers m = {}) {
        QTest::mouseClick(canvas(), Qt::LeftButton, m, centre(o));
    }
    void drag(const QPoint& from, const QPoint& to) {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), from + (to - from) / 2);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(canvas(), k, m); }
    // Press, release, double click, release: what a mouse sends.
    void doubleClick(const platform::Component* o) {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, centre(o));
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, centre(o));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, centre(o));
    }
};

// Runs the actions on the modal dialog once it is open; a dialog they leave open is cancelled.
inline void whenModal(std::function<void(QWidget*)> actions) {
    QTimer::singleShot(0, [actions] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        actions(dialog);
        if (dialog->isVisible())
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
}

inline void press(QWidget* dialog, const QString& name) {
    // On the indicator: a radio button takes clicks on its indicator and text only.
    if (auto* b = dialog->findChild<QAbstractButton*>(name))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

inline void pressOkOrCancel(QWidget* dialog, bool ok) {
    auto* box = dialog->findChild<QDialogButtonBox*>();
    QAbstractButton* b = box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}
