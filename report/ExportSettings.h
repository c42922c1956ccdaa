#pragma once

#include <QtGlobal>

namespace report {

// How many bytes the pictures of one export may hold at once: [Export] MemoryBudget of the
// installation's CorvaneC.ini, in megabytes (512 when the key is missing or not a positive number).
inline constexpr qint64 DefaultExportMemoryMB = 512;
qint64 ReadExportMemoryBudget();

} // namespace report
