/*
 * Reads the [Mail] section into a MailSettings value and rejects combinations that cannot work.
 * Texts are trimmed through one helper, and an empty entry leaves the default in place or is
 * replaced by a computed one. Bad ports, unknown security words and missing secrets raise
 * MailError, while an unusable timeout falls back to its default.
 */
#include "host/delivery/MailSettings.h"

#include "host/delivery/DeliveryError.h"
#include "platform/system/IniFile.h"
#include "platform/system/SystemInfo.h"

#include <QSysInfo>

namespace delivery {

namespace {

const QString Section = QStringLiteral("Mail");

// Case and surrounding blanks do not matter, so " StartTLS " gives StartTls. Unknown words raise
// an error, so a misspelt value does not turn encryption off unnoticed.
MailSettings::Security parseSecurity(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == QLatin1String("none"))
        return MailSettings::Security::None;
    if (t == QLatin1String("starttls"))
        return MailSettings::Security::StartTls;
    if (t == QLatin1String("tls"))
        return MailSettings::Security::Tls;
    throw MailError(QStringLiteral("[Mail] Security must be none, starttls or tls, not \"%1\"").arg(text));
}

} // namespace

QString MailSettings::serverText() const {
    // Indexed by the enum's value, so the order must match the declaration of Security.
    static const char* const names[] = {"none", "starttls", "tls"};
    return QStringLiteral("%1:%2 (%3)").arg(server).arg(port).arg(QLatin1String(names[int(security)]));
}

MailSettings MailSettings::read(const DeliveryInstallation& installation) {
    const platform::IniFile ini(installation.iniFile);
    auto text = [&](const char* key) {
        return ini.ReadString(Section, QLatin1String(key), QString()).trimmed();
    };

    MailSettings s;
    s.server = text("Server");
    const QString port = text("Port");
    if (!port.isEmpty()) {
        bool ok = false;
        s.port = port.toInt(&ok);
        if (!ok || s.port < 1 || s.port > 65535)
            throw MailError(
                QStringLiteral("[Mail] Port must be a number from 1 to 65535, not \"%1\"").arg(port));
    }
    s.security = parseSecurity(text("Security"));
    s.sender = text("Sender");
    // Built from the login name and host, as in "ann@desk1". deliverMail still runs it through
    // parseAddress, which may refuse it.
    if (s.sender.isEmpty())
        s.sender = platform::userName() + QLatin1Char('@') + QSysInfo::machineHostName();
    s.senderName = text("SenderName");
    s.user = text("User");
    const QString passwordEnv = text("PasswordEnv");
    if (!passwordEnv.isEmpty()) {
        // An unset variable and an empty one both give an empty string here, and both are refused.
        s.password = qEnvironmentVariable(passwordEnv.toLocal8Bit().constData());
        if (s.password.isEmpty())
            throw MailError(
                QStringLiteral("[Mail] PasswordEnv names the environment variable %1, which is not set")
                    .arg(passwordEnv));
    } else {
        // Read without the trimming helper, because blanks at either end may belong to the
        // password.
        s.password = ini.ReadString(Section, QStringLiteral("Password"), QString());
    }
    if (!s.user.isEmpty() && s.password.isEmpty())
        throw MailError(
            QStringLiteral("[Mail] User is set but neither Password nor PasswordEnv gives its secret"));
    if (!text("Outbox").isEmpty())
        s.outbox = installation.folder(text("Outbox"), QStringLiteral("C_DATA/OUTBOX"));
    if (!text("Sendmail").isEmpty())
        s.sendmail = text("Sendmail");
    s.caFile = text("CAFile");
    const qint64 timeout = ini.ReadInteger(Section, QStringLiteral("Timeout"), 60);
    // Values outside 1 to 3600 become 60: both 0 and 4000 give 60, while 3600 is kept.
    s.timeoutSeconds = timeout >= 1 && timeout <= 3600 ? int(timeout) : 60;
    s.logFolder = installation.logFolder();
    return s;
}

} // namespace delivery
