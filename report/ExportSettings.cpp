#include "report/ExportSettings.h"

#include "platform/system/IniFile.h"
#include "runtime/CorvaneIniC.h"

namespace report {

qint64 ReadExportMemoryBudget() {
    const runtime::TCorvaneIniC ini;
    QString iniName = ini.WorkPath + QStringLiteral("\\CorvaneC.ini");
    while (iniName.contains(QStringLiteral("\\\\")))
        iniName.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    const platform::IniFile file(iniName);
    const qint64 mb =
        file.ReadInteger(QStringLiteral("Export"), QStringLiteral("MemoryBudget"), DefaultExportMemoryMB);
    return (mb > 0 && mb <= (qint64(1) << 30) ? mb : DefaultExportMemoryMB) * 1024 * 1024;
}

} // namespace report
