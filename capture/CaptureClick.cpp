#include "capture/CaptureAddOn.h"
#include "capture/CaptureArguments.h"
#include "capture/CaptureData.h"
#include "capture/CaptureInterface.h"
#include "capture/CaptureMessages.h"
#include "capture/CaptureState_p.h"
#include "capture/ToolFolder.h"

#include "platform/components/Control.h"

#include <QFile>

#include <dlfcn.h>

#include <exception>
#include <optional>

namespace capture {

using detail::CaptureState;
using detail::state;

namespace {

// The converter library while a press runs: the first of its files that loads, unloaded when
// this goes, whatever happened.
class ConverterLibrary {
public:
    ConverterLibrary() = default;
    ConverterLibrary(const ConverterLibrary&) = delete;
    ConverterLibrary& operator=(const ConverterLibrary&) = delete;
    ~ConverterLibrary() {
        if (m_handle)
            dlclose(m_handle);
    }
    bool load(const QStringList& files) {
        for (const QString& file : files) {
            m_handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
            if (m_handle)
                return true;
        }
        return false;
    }
    CaptureOnClickFunction onClick() const {
        return reinterpret_cast<CaptureOnClickFunction>(dlsym(m_handle, "MyOnClick"));
    }

private:
    void* m_handle = nullptr;
};

// What the library is handed besides the windows; none when collecting failed, after telling why.
std::optional<CaptureContent> collectOrTell(const QList<platform::Form*>& windows, const QString& tool) {
    try {
        return collectCaptureContent(windows, resourceFolder(tool));
    } catch (const std::exception& e) {
        showCaptureMessage(kCollectFailed + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

} // namespace

void CaptureClick(platform::Component* button) {
    CaptureState& s = state();
    if (s.CaptureUsed) {
        showCaptureMessage(kOnlyOnce);
        return;
    }
    s.CaptureUsed = true;
    // Out of the picture the tool takes.
    if (auto* control = qobject_cast<platform::Control*>(button))
        control->setBounds(control->left(), control->top(), 1, 1);

    ConverterLibrary library;
    try {
        const QString tool = GetToolPath();
        if (!library.load(converterLibraryFiles(tool))) {
            showCaptureMessage(kLibraryNotLoaded);
            return;
        }
        const CaptureOnClickFunction onClick = library.onClick();
        if (!onClick) {
            showCaptureMessage(kNoClickFunction);
            return;
        }
        detail::completePendingRegistrations();
        if (!s.FormList) {
            showCaptureMessage(kNoFormList);
            return;
        }
        const QList<platform::Form*> windows = RegisteredForms();
        const std::optional<CaptureContent> content = collectOrTell(windows, tool);
        const CaptureArguments arguments(button, windows, *s.FormKeys, content);
        onClick(arguments.button(), arguments.forms(), arguments.data());
    } catch (const std::exception& e) {
        showCaptureMessage(kClickFailed + QString::fromUtf8(e.what()));
    }
}

} // namespace capture
