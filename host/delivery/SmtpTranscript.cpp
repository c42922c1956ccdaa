/*
 * Collects the dialogue of one session in memory and derives the last reply, the last refusal and
 * the login state from it. Lines must come in the order of the session, since the server's codes
 * decide when clientLine stops masking. Nothing reaches the disk until appendTo.
 */
#include "host/delivery/SmtpTranscript.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace delivery {

void SmtpTranscript::add(const QString& line) {
    m_lines.append(QStringLiteral("[%1] %2").arg(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss:zzz")), line));
}

void SmtpTranscript::clientLine(const QString& line) {
    if (line.startsWith(QLatin1String("AUTH "), Qt::CaseInsensitive)) {
        // "AUTH PLAIN <credentials>": keep the mechanism only.
        m_inLogin = true;
        add(QStringLiteral("C: ") + line.section(QLatin1Char(' '), 0, 1) + QStringLiteral(" ***"));
        return;
    }
    // During a login the client's further lines can be bare credentials, so they are masked whole
    // until the server ends the login.
    add(m_inLogin ? QStringLiteral("C: ***") : QStringLiteral("C: ") + line);
}

void SmtpTranscript::serverLine(const QString& line) {
    add(QStringLiteral("S: ") + line);
    m_pendingReply.append(line);
    // "250-..." continues a reply, "250 ..." (or a bare code) ends it.
    if (line.size() >= 3 && (line.size() == 3 || line.at(3) != QLatin1Char('-'))) {
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        // A reply that does not start with a number counts as code 0.
        m_lastCode = ok ? code : 0;
        m_lastReply = m_pendingReply;
        m_pendingReply.clear();
        // Kept apart from the last reply: after 550 and then 221 the last code is 221, the refusal
        // code still 550.
        if (m_lastCode >= 400) {
            m_refusal = m_lastReply;
            m_refusalCode = m_lastCode;
        }
        // 334 asks for the next step of a login; other codes end it.
        if (m_lastCode != 334)
            m_inLogin = false;
    }
}

void SmtpTranscript::note(const QString& text) {
    add(QStringLiteral("* ") + text);
}

void SmtpTranscript::appendTo(const QString& folder) const {
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // Named by the day of writing, so a session that passes midnight goes to the new day's file.
    QFile log(QDir(folder).filePath(
        QStringLiteral("SMTP_%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))));
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    log.write((m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace delivery
