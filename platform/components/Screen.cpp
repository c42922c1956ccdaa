/*
 * Finds the form that owns the active window and announces each change of it, and answers
 * questions about fonts and resolution. Qt's focus signal leads to activeWindowChanged, which
 * climbs from the active window to a form and fires the event only when that form differs from the
 * stored one.
 */
#include "platform/components/Screen.h"

#include "platform/components/Form.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {
// The search begins at w itself, so a form's own window matches; a null w gives null.
Form* formOfWidget(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        // Control widgets carry their control (see Control).
        if (auto* f = qobject_cast<Form*>(w->property("platform.control").value<QObject*>()))
            return f;
    }
    return nullptr;
}
} // namespace

Screen& Screen::instance() {
    static Screen* screen = new Screen;
    return *screen;
}

Screen::Screen() {
    // The connection is tried only here, so the application object must exist before the first
    // call of instance().
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, [this] { activeWindowChanged(); });
}

void Screen::activeWindowChanged() {
    Form* now = formOfWidget(QApplication::activeWindow());
    if (now == m_activeForm)
        return;
    // Stored before the event runs, so a handler that reads activeForm() gets the new form.
    m_activeForm = now;
    OnActiveFormChange(now);
}

QStringList Screen::fonts() const {
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    return families;
}

int Screen::pixelsPerInch() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInchY()) : 96;
}

} // namespace platform
