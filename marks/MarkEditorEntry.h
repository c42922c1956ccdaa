#pragma once

#include <QStringList>

namespace platform {
class Component;
}

namespace marks {

class TfrmKTEpsF_01;

// Opens the shipping-mark editor, owned by owner (freed with it), shown maximized. settings are
// the editor's name=value lines: "_Filter1=table|mark file|page size|filter", "_Filter2=lead=field|...",
// "_ExePath=path whose folder holds Marks.ini".
TfrmKTEpsF_01* OpenMarkEditor(platform::Component* owner, const QStringList& settings);

} // namespace marks
