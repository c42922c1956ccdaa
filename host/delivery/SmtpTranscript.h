#pragma once

#include <QString>
#include <QStringList>

namespace delivery {

// The dialogue of one SMTP session as it goes to the mail log: server replies, and the client's
// commands except what a login sends (shown as "***"), never the message itself.
class SmtpTranscript {
public:
    void clientLine(const QString& line);
    void serverLine(const QString& line);
    void note(const QString& text);

    // The server's last complete reply (all its lines) and its code; 0 when none came.
    QString lastReply() const { return m_lastReply.join(QLatin1Char(' ')); }
    int lastCode() const { return m_lastCode; }
    // The last reply that refused something (code 400 or above; the QUIT after it does not count).
    QString refusal() const { return m_refusal.join(QLatin1Char(' ')); }
    int refusalCode() const { return m_refusalCode; }

    // Appends the session to folder + "SMTP_" + yyyyMMdd + ".log"; a log that cannot be written
    // never stops a mail.
    void appendTo(const QString& folder) const;

private:
    QStringList m_lines;
    QStringList m_pendingReply;
    QStringList m_lastReply;
    int m_lastCode = 0;
    QStringList m_refusal;
    int m_refusalCode = 0;
    bool m_inLogin = false;

    void add(const QString& line);
};

} // namespace delivery
