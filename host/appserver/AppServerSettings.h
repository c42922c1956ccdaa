#pragma once

#include <QString>

namespace host {

// What the application server reads from its installation ("CorvaneS.ini" of the installation's ServerPath).
struct AppServerSettings {
    QString databaseType = QStringLiteral("SQLITE"); // "DBE Setting" MainDBType, upper case
    QString databaseName;                            // MainDBName as written
    QString databaseFile;                            // native path of the main database file
    int sqlType = 0;                                 // "DBE Setting" SQLType: 1 asks for the second dialect

    // Reads the server configuration; raises AutomationError when the installation is missing or
    // names a database this server cannot open.
    static AppServerSettings fromConfiguration();

    // The database file that serves a database name given at connect: the main file when the
    // name is the main database's (with or without extension, any case), else a file of that
    // name plus ".db" beside it. Raises AutomationError for a name that is neither.
    QString fileForDatabase(const QString& name) const;
};

} // namespace host
