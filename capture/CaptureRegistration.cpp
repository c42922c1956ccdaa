#include "capture/CaptureAddOn.h"
#include "capture/CaptureMessages.h"
#include "capture/CaptureState_p.h"
#include "capture/ToolFolder.h"

#include "platform/components/Button.h"
#include "platform/system/IniFile.h"

#include <QEvent>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <exception>

namespace capture {

using detail::CaptureState;
using detail::state;

namespace {

const QString kButtonCaption = QStringLiteral("開始擷取");

void showInitError(int step, const std::exception& e) {
    showCaptureMessage(kInitFailed + QString::number(step) + kErrorMessage + QString::fromUtf8(e.what()));
}

bool isCaptureButton(const platform::Component* c) {
    return c->name() == QLatin1String(kCaptureButtonName);
}

// The window's own child controls and components, without the add-on's button.
qsizetype ownControlCount(const platform::Form* window) {
    const QList<platform::Control*> controls = window->controls();
    return std::count_if(controls.begin(), controls.end(), [](auto* c) { return !isCaptureButton(c); });
}

qsizetype ownComponentCount(const platform::Form* window) {
    const QList<platform::Component*> components = window->components();
    return std::count_if(components.begin(), components.end(), [](auto* c) { return !isCaptureButton(c); });
}

QString joinKey(const QString& className, const QString& caption, qsizetype controls, qsizetype components) {
    return className + QLatin1Char(',') + caption + QLatin1Char(',') + QString::number(controls) +
           QLatin1Char(',') + QString::number(components);
}

// Drops the entries of windows that have been destroyed.
void forgetDestroyedWindows() {
    CaptureState& s = state();
    s.Pending.removeAll(QPointer<platform::Form>());
    if (!s.FormList)
        return;
    for (qsizetype i = s.FormList->size() - 1; i >= 0; --i) {
        if (!s.FormList->at(i)) {
            s.FormList->removeAt(i);
            s.FormKeys->removeAt(i);
        }
    }
}

// Steps 15 to 31 of the registration: the key and the button need the window as its own class
// built it, which is not yet the case while the base form's constructor registers it.
void completeRegistration(platform::Form* window) {
    CaptureState& s = state();
    int step = 15;
    try {
        if (!s.FormList)
            return;
        const QString className = window->className();
        step = 16;
        const QString caption = window->caption();
        step = 17;
        const qsizetype controls = ownControlCount(window);
        step = 18;
        const qsizetype components = ownComponentCount(window);
        step = 19;
        const QString key = joinKey(className, caption, controls, components);
        step = 20;
        const qsizetype i = s.FormKeys->indexOf(key);
        step = 21;
        if (i >= 0) {
            (*s.FormList)[i] = window;
        } else {
            s.FormList->append(window);
            s.FormKeys->append(key);
        }

        step = 22;
        auto* button = new platform::Button(window);
        step = 23;
        button->setParentControl(window);
        step = 24;
        button->setLeft(0);
        button->setTop(22);
        step = 25;
        button->setWidth(55);
        button->setHeight(20);
        step = 26;
        button->setCaption(kButtonCaption);
        step = 27;
        platform::Font font = button->font();
        font.setColor(platform::clRed);
        button->setFont(font);
        step = 28;
        button->setName(QString::fromLatin1(kCaptureButtonName));
        step = 29;
        button->OnClick = platform::NotifyEvent(&CaptureClick, nullptr, QStringLiteral("CaptureClick"));
        step = 30;
        // Above whatever the window's own controls cover that corner with.
        if (button->widget())
            button->widget()->raise();
        step = 31;
        button->setVisible(true);
    } catch (const std::exception& e) {
        showInitError(step, e);
    }
}

// Completes the registration when the window is first shown, should that come before the event
// loop runs: the button is then there from the first picture and converted with the window.
class CompleteOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            detail::completePendingRegistrations();
        return false;
    }
};

} // namespace

namespace detail {

void completePendingRegistrations() {
    forgetDestroyedWindows();
    CaptureState& s = state();
    while (!s.Pending.isEmpty()) {
        const QPointer<platform::Form> window = s.Pending.takeFirst();
        if (window)
            completeRegistration(window);
    }
}

} // namespace detail

QString WindowKey(const platform::Form* window) {
    return joinKey(window->className(), window->caption(), ownControlCount(window),
                   ownComponentCount(window));
}

void RegisterCaptureForm(platform::Form* window) {
    CaptureState& s = state();
    int step = 1;
    try {
        const QString tool = GetToolPath();
        if (tool.isEmpty())
            return;
        step = 2;
        const QString settings = settingsFile(tool);
        step = 3;
        if (!QFileInfo(settings).isFile())
            return;
        step = 4;
        const platform::IniFile ini(settings);
        step = 5;
        const QString enabled = ini.ReadString(QStringLiteral("CAPTURE SETTINGS"), QStringLiteral("ENABLED"),
                                               QStringLiteral("FALSE"));
        step = 6;
        if (enabled.toUpper() == QLatin1String("FALSE"))
            return;

        step = 7;
        if (s.FirstRegistration) {
            step = 8;
            s.FirstRegistration = false;
            step = 9;
            s.FormList.emplace();
            step = 10;
            s.FormKeys.emplace();
            step = 11;
            // The destroyed signal rather than the window's OnDestroy, so the window keeps its own
            // destroy handler and a derived window setting one later does not lose the release.
            QObject::connect(window, &QObject::destroyed, [] { ReleaseCapture(); });
            step = 12;
            const QString resource = resourceFolder(tool);
            step = 13;
            emptyFolder(resource);
        }
        step = 14;
        QObject::connect(window, &QObject::destroyed, [] { forgetDestroyedWindows(); });
        s.Pending.append(window);
        if (QWidget* widget = window->widget())
            widget->installEventFilter(new CompleteOnShow(widget));
        QMetaObject::invokeMethod(
            window, [] { detail::completePendingRegistrations(); }, Qt::QueuedConnection);
    } catch (const std::exception& e) {
        showInitError(step, e);
    }
}

} // namespace capture
