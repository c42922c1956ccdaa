/*
 * Reads the server's database settings from its installation and turns database names into files.
 * fromConfiguration() resolves the path of the main file, and fileForDatabase() works from that
 * path, looking for other databases only in the same folder. Both raise AutomationError instead of
 * answering a partly filled or guessed result.
 */
#include "host/appserver/AppServerSettings.h"

#include "platform/automation/AutomationObject.h"
#include "platform/system/IniFile.h"
#include "platform/system/InstallationFiles.h"
#include "platform/system/NativePath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace host {

AppServerSettings AppServerSettings::fromConfiguration() {
    const platform::InstallationFiles files =
        platform::LocateInstallationFiles(QStringLiteral("ServerPath"), QStringLiteral("CorvaneS.ini"));
    if (!files.keyFound || files.basePath.isEmpty())
        throw platform::AutomationError(
            QStringLiteral("The application server has no installation (%1)")
                .arg(files.keyFound ? QStringLiteral("no ServerPath") : QStringLiteral("E;000015")));
    const platform::IniFile ini(files.iniFileName);
    const QString dbe = QStringLiteral("DBE Setting");
    AppServerSettings s;
    // A missing MainDBType reads as MSSQL and is therefore refused below; SQLITE has to be written
    // out, in upper or lower case.
    s.databaseType =
        ini.ReadString(dbe, QStringLiteral("MainDBType"), QStringLiteral("MSSQL")).trimmed().toUpper();
    s.databaseName = ini.ReadString(dbe, QStringLiteral("MainDBName"), QString()).trimmed();
    if (s.databaseType != QLatin1String("SQLITE"))
        throw platform::AutomationError(
            QStringLiteral("MainDBType %1 is not served by the in-process application server; use SQLITE")
                .arg(s.databaseType));
    if (s.databaseName.isEmpty())
        throw platform::AutomationError(QStringLiteral("CorvaneS.ini names no MainDBName"));
    s.databaseFile = platform::nativePath(platform::ResolveWorkPath(s.databaseName, files.basePath));
    // Any number other than 1 counts as 0.
    s.sqlType = ini.ReadInteger(dbe, QStringLiteral("SQLType"), 0) == 1 ? 1 : 0;
    return s;
}

// With the main file /srv/Main.db, "main.db" and "MAIN" answer that file, and "Archive" answers
// /srv/Archive.db.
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
        // The file must already exist, so a mistyped name ends in the error below.
        if (QFileInfo(sibling).isFile())
            return sibling;
    }
    throw platform::AutomationError(QStringLiteral("Unknown database \"%1\"").arg(name));
}

} // namespace host
