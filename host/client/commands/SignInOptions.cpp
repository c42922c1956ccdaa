#include "host/client/commands/SignInOptions.h"

#include "host/appserver/AppServerClient.h"

#include "platform/network/NetworkError.h"
#include "platform/network/RemoteObject.h"
#include "platform/network/RemoteProtocol.h"
#include "platform/system/IniFile.h"
#include "platform/system/InstallationFiles.h"

#include <QFile>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace corvane {

namespace {

const QString Section = QStringLiteral("Sign In");

QString clientIniFile() {
    const platform::InstallationFiles files =
        platform::LocateInstallationFiles(QStringLiteral("ClientPath"), QStringLiteral("CorvaneC.ini"));
    return files.basePath.isEmpty() ? QString() : files.iniFileName;
}

// One line from the terminal, not echoed; empty when there is no terminal.
bool promptHidden(const QString& prompt, QString* line) {
    if (!::isatty(STDIN_FILENO))
        return false;
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios old{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (terminal) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    char buffer[1024];
    const bool read = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
    std::fputs("\n", stderr);
    if (!read)
        return false;
    *line = QString::fromLocal8Bit(buffer);
    while (line->endsWith(QLatin1Char('\n')) || line->endsWith(QLatin1Char('\r')))
        line->chop(1);
    return true;
}

} // namespace

QStringList SignInOptions::names() {
    return {QStringLiteral("--user"), QStringLiteral("--company"), QStringLiteral("--db"),
            QStringLiteral("--password-file")};
}

QString SignInOptions::usage() {
    return QStringLiteral("[--user U] [--company C] [--db NAME] [--password-file FILE]");
}

bool SignInOptions::resolve(const QString& givenUser, const QString& givenCompany,
                            const QString& givenDatabase, const QString& givenPasswordFile, QString* error) {
    const QString ini = clientIniFile();
    const platform::IniFile file(ini);
    const auto pick = [&](const QString& given, const char* key, const char* fallback) {
        if (!given.trimmed().isEmpty())
            return given.trimmed();
        const QString configured =
            ini.isEmpty() ? QString() : file.ReadString(Section, QLatin1String(key), QString()).trimmed();
        return configured.isEmpty() ? QString::fromLatin1(fallback) : configured;
    };
    // Without an installation nothing can be reached; the demo's user stands in.
    user = pick(givenUser, "User", ini.isEmpty() ? "DS" : "");
    company = pick(givenCompany, "Company", "SDTest");
    database = pick(givenDatabase, "Database", "SDTest");
    passwordFile = givenPasswordFile;
    if (user.isEmpty()) {
        *error = QStringLiteral("no user to sign in as: give --user, or name one under [Sign In] User= of %1")
                     .arg(ini.isEmpty() ? QStringLiteral("the installation's CorvaneC.ini") : ini);
        return false;
    }
    return true;
}

bool readPassword(const QString& file, const QString& prompt, QString* password, QString* error) {
    if (!file.isEmpty()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the password file %1: %2").arg(file, f.errorString());
            return false;
        }
        *password = QString::fromUtf8(f.readLine(4096));
        while (password->endsWith(QLatin1Char('\n')) || password->endsWith(QLatin1Char('\r')))
            password->chop(1);
        return true;
    }
    if (qEnvironmentVariableIsSet("CORVANE_PASSWORD")) {
        *password = qEnvironmentVariable("CORVANE_PASSWORD");
        return true;
    }
    if (promptHidden(prompt, password))
        return true;
    *error =
        QStringLiteral("no password: give --password-file FILE, set CORVANE_PASSWORD, or run on a terminal");
    return false;
}

bool SignInOptions::signIn(QString* error) const {
    const QString ini = clientIniFile();
    if (ini.isEmpty() || host::AppServerClient::fromIni(ini).inProcess())
        return true;
    QString password;
    if (!readPassword(passwordFile, QStringLiteral("Password for %1: ").arg(user), &password, error))
        return false;
    // A wrong password is told here, in the server's words, not as a form that cannot connect.
    QList<platform::RemoteEndpoint> servers = host::AppServerClient::fromIni(ini).servers;
    for (platform::RemoteEndpoint& e : servers) {
        e.user = user;
        e.password = password;
    }
    try {
        platform::RemoteObject::connectFirst(servers)->close();
    } catch (const platform::NetworkError& e) {
        *error = e.text();
        return false;
    }
    platform::RemoteProtocol::setClientSignIn({user, password});
    return true;
}

} // namespace corvane
