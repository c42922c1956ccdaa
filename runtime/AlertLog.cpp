/*
 * Builds the path and text of an alert line and appends it to a file. WriteAlertLog takes the
 * clock once, gets the path from AlertLogFileName, creates the folder, gets the text from
 * AlertLogLine and writes both text and line end through a file descriptor. The two builders touch
 * no file, so a caller can use them to find or predict what was written. No state is kept between
 * calls; the file is opened and closed for each line.
 */
#include "runtime/AlertLog.h"

#include "runtime/Installation.h"

#include "platform/system/AtomicFile.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace runtime {

namespace {

// The first character of a locale format that is not part of a field, or the fallback.
QChar separatorOf(const QString& format, QChar fallback) {
    for (QChar c : format) {
        // Blanks, quotes and letters are passed over, so "d/M/yyyy" gives "/" and "yyyy-MM-dd"
        // gives "-".
        if (!c.isLetterOrNumber() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return fallback;
}

QString baseFolder() {
    QString base = GetInstallPath();
    if (base.isEmpty())
        base = QFileInfo(platform::executableFileName()).absolutePath();
    // The caller appends "\Log", so trailing separators must go: "C:\App\" becomes "C:\App". The
    // size test keeps a lone "/" as the root.
    while (base.endsWith(QLatin1Char('\\')) || (base.size() > 1 && base.endsWith(QLatin1Char('/'))))
        base.chop(1);
    return base;
}

// One event is one line: each line break of the message (CR LF, CR, LF, and the other breaks a
// reader would split at) becomes one blank.
QString oneLine(const QString& message) {
    QString out;
    out.reserve(message.size());
    for (qsizetype i = 0; i < message.size(); ++i) {
        const char16_t c = message[i].unicode();
        const bool lineBreak =
            c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
        if (!lineBreak) {
            out += message[i];
            continue;
        }
        // CR LF is one break: "a\r\nb" becomes "a b" with a single blank.
        if (c == u'\r' && i + 1 < message.size() && message[i + 1] == u'\n')
            ++i;
        out += u' ';
    }
    return out;
}

} // namespace

QString AlertLogFileName(const QString& name, const QString& period, const QDateTime& when) {
    QString pattern = QStringLiteral("yyyyMMdd");
    if (period == QLatin1String("M"))
        pattern = QStringLiteral("yyyyMM");
    else if (period == QLatin1String("Y"))
        pattern = QStringLiteral("yyyy");
    QString file =
        baseFolder() + QStringLiteral("\\Log\\Alert_") + name + QLatin1Char('_') + when.toString(pattern);
    // Only the name is tested, not the whole path, so a dot in a folder name does not suppress the
    // extension. For period "M" in March 2024, "Stock" gives "Alert_Stock_202403.log".
    if (!name.contains(QLatin1Char('.')))
        file += QStringLiteral(".log");
    return platform::nativePath(file);
}

QString AlertLogLine(const QString& message, const QDateTime& when) {
    const QLocale locale = QLocale::system();
    const QString d = separatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QString t = separatorOf(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    // The separators stand inside quotes so that QDateTime copies them literally. separatorOf
    // skips apostrophes in the format, so a separator found there cannot end the quoting early.
    const QString stamp = when.toString(QStringLiteral("yyyy'%1'MM'%1'dd hh'%2'mm'%2'ss'%2'zzz").arg(d, t));
    return QLatin1Char('[') + stamp + QStringLiteral("] ") + oneLine(message);
}

bool WriteAlertLog(const QString& name, const QString& message, const QString& period) {
    try {
        // Checked before the folder is created, because a separator in the name would move the
        // file into some other folder.
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            return false;
        // One moment serves both file name and stamp, so a line written around midnight lands in
        // the file of its own date.
        const QDateTime now = QDateTime::currentDateTime();
        const QString file = AlertLogFileName(name, period, now);
        const QString folder = QFileInfo(file).absolutePath();
        if (!QDir().mkpath(folder))
            return false;
        const QByteArray line = (AlertLogLine(message, now) + QLatin1Char('\n')).toUtf8();
        const int fd =
            ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool written = platform::writeAllBytes(fd, line, nullptr);
        // Closed in a statement of its own: inside the && below, a failed write would skip the
        // close and leak the descriptor.
        const bool closed = ::close(fd) == 0;
        return written && closed;
    } catch (...) {
        return false;
    }
}

} // namespace runtime
