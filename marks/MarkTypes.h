#pragma once

#include <QStringList>

namespace marks {

enum TObjStyle { osShape = 0, osLabel = 1, osDbLabel = 2 };
enum TEntityState { esIdle = 0, esActiving = 1, esMove = 2, esResizing = 3, esWaiting = 4 };

inline const QStringList& objStyleNames() {
    static const QStringList n{"osShape", "osLabel", "osDbLabel"};
    return n;
}
inline const QStringList& entityStateNames() {
    static const QStringList n{"esIdle", "esActiving", "esMove", "esResizing", "esWaiting"};
    return n;
}

// The message that tells the editor window its drawing changed.
constexpr int WM_MARK_MODIFIED = 0x4C7;

} // namespace marks
