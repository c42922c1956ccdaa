/*
 * Flattens Qt strings and lists into the C structures the converter library reads. Texts are
 * copied into a deque owned by the object and the structures point at them, so each array is
 * filled before its address is taken. The content comes last because it is optional.
 */
#include "capture/CaptureArguments.h"

#include "platform/components/Button.h"
#include "platform/components/Form.h"

namespace capture {

CaptureArguments::CaptureArguments(const platform::Component* button, const QList<platform::Form*>& windows,
                                   const QStringList& keys, const std::optional<CaptureContent>& content) {
    m_windows.reserve(windows.size());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const platform::Form* w = windows[i];
        m_windows.push_back(CaptureWindow{keep(keys.value(i)), keep(w->className()), keep(w->name()),
                                          keep(w->caption()), quint64(w->handle())});
    }
    m_forms = CaptureFormList{CAPTURE_INTERFACE_VERSION, m_windows.size(), m_windows.data()};

    const auto* control = qobject_cast<const platform::Control*>(button);
    // An owner that is second in windows gives 1; one outside the list gives -1, which becomes
    // CAPTURE_NO_WINDOW below.
    const qsizetype window = button ? windows.indexOf(button->owner()) : -1;
    m_button = CaptureButton{CAPTURE_INTERFACE_VERSION, keep(button ? button->name() : QString()),
                             keep(control ? control->text() : QString()),
                             window < 0 ? CAPTURE_NO_WINDOW : size_t(window)};

    // Leaves m_hasData false, so data() returns null rather than an empty structure.
    if (!content)
        return;
    m_rowPointers.reserve(content->grids.size());
    for (const CapturedGrid& g : content->grids) {
        std::vector<const char*>& rows = m_rowPointers.emplace_back();
        for (const QString& r : g.rows)
            rows.push_back(keep(r));
        m_grids.push_back(CaptureGrid{size_t(g.window), keep(g.name), rows.size(), rows.data()});
    }
    for (const SavedBackground& b : content->backgrounds)
        m_backgrounds.push_back(CaptureBackground{size_t(b.window), keep(b.reportName), keep(b.fileName)});
    m_data = CaptureData{CAPTURE_INTERFACE_VERSION, m_grids.size(), m_grids.data(), m_backgrounds.size(),
                         m_backgrounds.data()};
    m_hasData = true;
}

const char* CaptureArguments::keep(const QString& text) {
    // Appending to a deque leaves its elements in place. In a growing vector, short strings would
    // move together with their characters.
    return m_texts.emplace_back(text.toStdString()).c_str();
}

} // namespace capture
