/*
 * Turns the [Fax] section of the ini file into a FaxSettings value. Reading is all or nothing: a
 * malformed server entry or a time out of range raises FaxError, and no partly filled settings are
 * returned.
 */
#include "host/delivery/FaxSettings.h"

#include "host/delivery/DeliveryError.h"
#include "platform/system/IniFile.h"
#include "platform/system/NativePath.h"

#include <QRegularExpression>

namespace delivery {

namespace {

const QString Section = QStringLiteral("Fax");

int seconds(const platform::IniFile& ini, const QString& key, int defaultValue) {
    // Read as 64 bits, so a huge number is refused rather than cut to fit an int. The upper limit
    // also keeps FaxJob's conversion to milliseconds, at most 86400000, within an int.
    const qint64 v = ini.ReadInteger(Section, key, defaultValue);
    if (v < 1 || v > 86400)
        throw FaxError(QStringLiteral("[Fax] %1 must be a number of seconds from 1 to 86400").arg(key));
    return int(v);
}

} // namespace

// "Office (fax1:4560); Lab(fax2)" gives Office with address fax1:4560, host fax1 and port 4560,
// and Lab with address and host fax2 and port 4559. Empty parts between semicolons are skipped.
QList<FaxServer> FaxSettings::parseServers(const QString& text) {
    // A host name or an IPv4 address; what the caption's parentheses can carry back unchanged.
    static const QRegularExpression entry(
        QStringLiteral("^([^()]+)\\(([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?)(?::([0-9]{1,5}))?\\)$"));
    QList<FaxServer> servers;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = part.trimmed();
        if (t.isEmpty())
            continue;
        const QRegularExpressionMatch m = entry.match(t);
        const int port = m.captured(3).isEmpty() ? 4559 : m.captured(3).toInt();
        // The pattern allows five digits, so 99999 gets through it and is refused by the range
        // test.
        if (!m.hasMatch() || m.captured(1).trimmed().isEmpty() || port < 1 || port > 65535)
            throw FaxError(
                QStringLiteral(
                    "[Fax] Servers: \"%1\" is not an entry of the form name(host) or name(host:port)")
                    .arg(t));
        // A name cannot contain parentheses, so the first one opens the address. In "Lab(fax2)" it
        // is at 3, and 9 - 3 - 2 leaves the 4 characters of fax2.
        const qsizetype open = t.indexOf(QLatin1Char('('));
        servers.append(
            FaxServer{m.captured(1).trimmed(), t.mid(open + 1, t.size() - open - 2), m.captured(2), port});
    }
    return servers;
}

FaxSettings FaxSettings::read(const DeliveryInstallation& installation) {
    const platform::IniFile ini(installation.iniFile);
    FaxSettings s;
    s.servers = parseServers(ini.ReadString(Section, QStringLiteral("Servers"), QString()));
    const QString program = ini.ReadString(Section, QStringLiteral("SendFax"), QString()).trimmed();
    // Only a value with a slash or backslash is treated as a path; a bare program name is kept as
    // written.
    if (!program.isEmpty())
        s.sendFax = program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))
                        ? platform::nativePath(program)
                        : program;
    const QString spool = ini.ReadString(Section, QStringLiteral("Spool"), QString()).trimmed();
    // folder() would replace an empty setting with the default folder, so it is called only when
    // Spool is set.
    if (!spool.isEmpty())
        s.spool = installation.folder(spool, QStringLiteral("C_DATA/FAXSPOOL"));
    s.timeoutSeconds = seconds(ini, QStringLiteral("Timeout"), 60);
    s.connectTimeoutSeconds = seconds(ini, QStringLiteral("ConnectTimeout"), 5);
    return s;
}

} // namespace delivery
