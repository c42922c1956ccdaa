#include "host/appserver/AppServerSettings.h"

#include "platform/automation/AutomationObject.h"
#include "platform/system/IniFile.h"
#include "platform/system/NativePath.h"
#include "runtime/CorvaneIniS.h"
#include "runtime/CorvaneIniShared.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace host {

AppServerSettings AppServerSettings::fromConfiguration() {
    const runtime::TCorvaneIniS ini;
    if (!ini.ErrorCode.isEmpty() || ini.ServerPath.isEmpty())
        throw platform::AutomationError(
            QStringLiteral("The application server has no installation (%1)")
                .arg(ini.ErrorCode.isEmpty() ? QStringLiteral("no ServerPath") : ini.ErrorCode));
    AppServerSettings s;
    s.databaseType = ini.DBSettings.at(0, 3).toText().trimmed().toUpper();
    s.databaseName = ini.DBSettings.at(0, 4).toText().trimmed();
    if (s.databaseType != QLatin1String("SQLITE"))
        throw platform::AutomationError(
            QStringLiteral("MainDBType %1 is not served by the in-process application server; use SQLITE")
                .arg(s.databaseType));
    if (s.databaseName.isEmpty())
        throw platform::AutomationError(QStringLiteral("CorvaneS.ini names no MainDBName"));
    s.databaseFile = platform::nativePath(
        runtime::ResolveWorkPath(s.databaseName, runtime::WithTrailingBackslash(ini.ServerPath)));
    const platform::IniFile file(ini.IniFileName);
    s.sqlType = file.ReadInteger(QStringLiteral("DBE Setting"), QStringLiteral("SQLType"), 0) == 1 ? 1 : 0;
    return s;
}

QString AppServerSettings::fileForDatabase(const QString& name) const {
    const QFileInfo main(databaseFile);
    const QString n = name.trimmed();
    if (n.compare(main.fileName(), Qt::CaseInsensitive) == 0 ||
        n.compare(main.completeBaseName(), Qt::CaseInsensitive) == 0 ||
        n.compare(databaseName, Qt::CaseInsensitive) == 0)
        return databaseFile;
    // A plain name only: a caller's text never becomes a path outside the database folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    if (plain.match(n).hasMatch()) {
        const QString sibling = main.dir().filePath(n + QStringLiteral(".db"));
        if (QFileInfo(sibling).isFile())
            return sibling;
    }
    throw platform::AutomationError(QStringLiteral("Unknown database \"%1\"").arg(name));
}

} // namespace host
