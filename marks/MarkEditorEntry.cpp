/*
 * Creates the editor window for a host, maximizes it before showing it and returns it still open.
 */
#include "marks/MarkEditorEntry.h"

#include "marks/KtEpsF_01.h"

namespace marks {

TfrmKTEpsF_01* OpenMarkEditor(platform::Component* owner, const QStringList& settings) {
    auto* editor = new TfrmKTEpsF_01(owner, settings);
    editor->setWindowState(platform::WindowState::Maximized);
    editor->show();
    return editor;
}

} // namespace marks
