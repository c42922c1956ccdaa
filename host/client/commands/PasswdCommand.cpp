// corvane passwd USER: sets the password USER signs in to the networked application server with.
// An administrator (the database's owner, who can open the server's database) sets any user's; a
// user who is not one gives the old password first.
#include "host/client/Command.h"
#include "host/client/commands/SignInOptions.h"

#include "host/appserver/AppServerOptions.h"
#include "host/appserver/AppServerSettings.h"
#include "host/appserver/PasswordStore.h"
#include "host/data/DatabaseError.h"
#include "host/data/SqlConnection.h"

#include "platform/automation/AutomationObject.h"

namespace {

using corvane::err;
using corvane::out;

// Sets one user's password in the application server's database. The command reads its arguments,
// opens the configured database, makes sure the password table is there, and checks an old
// password when a file for it is given and the user already has one. Only then does it read the
// new password, test its length and store it. Bad usage ends with 2 and any later failure with 1.
const QString Usage = QStringLiteral("USER [--old-password-file FILE] [--password-file FILE]");

int passwd(const QStringList& args) {
    QString user, oldFile, newFile;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--old-password-file") || a == QLatin1String("--password-file")) {
            if (i + 1 >= args.size()) {
                err(QStringLiteral("corvane passwd: %1 needs a file name").arg(a));
                return 2;
            }
            (a == QLatin1String("--password-file") ? newFile : oldFile) = args[++i];
        } else if (a.startsWith(QLatin1String("--")) || !user.isEmpty()) {
            // One user is taken; a second name is refused just like an unknown option.
            err(QStringLiteral("corvane passwd: unexpected argument \"%1\" (usage: corvane passwd %2)")
                    .arg(a, Usage));
            return 2;
        } else {
            // A name of spaces alone is empty after trimming and counts as not given.
            user = a.trimmed();
        }
    }
    if (user.isEmpty()) {
        err(QStringLiteral("usage: corvane passwd %1").arg(Usage));
        return 2;
    }
    // The configuration, the database and the password store are all used inside this block, so an
    // error thrown by any of them becomes a message and exit status 1.
    try {
        const host::AppServerOptions options = host::AppServerOptions::fromConfiguration();
        // A database named in the server's options wins; the settings' database file is used only
        // when that name is empty.
        const QString target = options.database.isEmpty()
                                   ? host::AppServerSettings::fromConfiguration().databaseFile
                                   : options.database;
        const host::SqlConnectionPtr db = host::openSqlConnection(target);
        // Has to come before the password calls below, which work on this table.
        host::PasswordStore::ensureTable(*db);
        // Who opens the server's database is its administrator; a user changing their own password
        // through a copy of it must still know the old one.
        if (!oldFile.isEmpty() && host::PasswordStore::hasPassword(*db, user)) {
            QString old, error;
            if (!corvane::readPassword(oldFile, QString(), &old, &error)) {
                err(QStringLiteral("corvane passwd: %1").arg(error));
                return 1;
            }
            // Returns before the new password is read, so a wrong old one leaves the stored
            // password as it was.
            if (!host::PasswordStore::check(*db, user, old)) {
                err(QStringLiteral("corvane passwd: the old password of %1 is not right; nothing was changed")
                        .arg(user));
                return 1;
            }
        }
        QString password, error;
        if (!corvane::readPassword(newFile, QStringLiteral("New password for %1: ").arg(user), &password,
                                   &error)) {
            err(QStringLiteral("corvane passwd: %1").arg(error));
            return 1;
        }
        // The size counts UTF-16 units: 7 are refused and 8 pass, and a character outside the
        // basic plane counts as two. Only the new password is measured, so a shorter old one can
        // still be replaced.
        if (password.size() < 8) {
            err(QStringLiteral("corvane passwd: a password has at least 8 characters; nothing was changed"));
            return 1;
        }
        // The last step of the block, reached only after the checks above have passed.
        host::PasswordStore::set(*db, user, password);
    } catch (const platform::AutomationError& e) {
        err(QStringLiteral("corvane passwd: %1").arg(e.text()));
        return 1;
    } catch (const host::DatabaseError& e) {
        err(QStringLiteral("corvane passwd: %1; nothing was changed").arg(e.text()));
        return 1;
    }
    out(QStringLiteral("The password of %1 is set").arg(user));
    return 0;
}

// Usage is defined above in the same source, so it is already built when this object takes it
// during static initialization.
const corvane::CommandRegistration registration({
    QStringLiteral("passwd"),
    Usage,
    QStringLiteral("sets the password a user signs in to the networked application server with"),
    passwd,
});

} // namespace
