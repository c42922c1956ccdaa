#pragma once

#include <QString>
#include <QStringList>

namespace corvane {

// Who a command signs in as: --user, --company, --db, and the password for a networked
// application server, from --password-file FILE, the environment's CORVANE_PASSWORD, or a prompt
// on the terminal (in that order). Without options the installation's default user signs in
// (section "Sign In" of its CorvaneC.ini, written by `corvane install`).
struct SignInOptions {
    QString user;
    QString company;
    QString database;
    QString passwordFile;

    // The options' names, for parseOptions, and the usage text that names them.
    static QStringList names();
    static QString usage();

    // Reads the values given (empty where an option was not) and fills the rest from the
    // installation; false with the reason when no user can be named.
    bool resolve(const QString& givenUser, const QString& givenCompany, const QString& givenDatabase,
                 const QString& givenPasswordFile, QString* error);

    // When the installation's application server is a networked one, reads the password, signs in
    // once to check it and has every connection of this program sign in with it; false with the
    // reason when there is none or the server refuses it.
    // The in-process server of one machine needs none: its files are the user's own.
    bool signIn(QString* error) const;
};

// Reads a password from `file` (its first line), the environment or a prompt without echo on the
// terminal; false with the reason when none of them gives one.
bool readPassword(const QString& file, const QString& prompt, QString* password, QString* error);

} // namespace corvane
