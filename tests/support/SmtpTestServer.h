#pragma once

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// The SMTP server of the tests (smtp_server.py on aiosmtpd), on a free loopback port, for the
// lifetime of this object. Every message it accepted is one JSON record in received().
class SmtpTestServer {
public:
    explicit SmtpTestServer(const QStringList& options = {}) {
        m_process.setProgram(QStringLiteral(SYSTEM_PYTHON));
        m_process.setArguments(QStringList{script(), QStringLiteral("serve"), m_maildir.path()} + options);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return;
        while (m_process.state() == QProcess::Running && !m_process.canReadLine())
            m_process.waitForReadyRead(200);
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
    }
    ~SmtpTestServer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }

    QList<QJsonObject> received() const {
        QList<QJsonObject> list;
        const QDir dir(m_maildir.path());
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                list.append(QJsonDocument::fromJson(f.readAll()).object());
        }
        return list;
    }

    // The bytes of each message as the server received them, in order.
    QList<QByteArray> receivedBytes() const {
        QList<QByteArray> list;
        const QDir dir(m_maildir.path());
        for (const QString& name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                list.append(f.readAll());
        }
        return list;
    }

    // A message file decoded by the same reader the server uses.
    static QJsonObject decodeFile(const QString& emlFile) {
        QProcess p;
        p.start(QStringLiteral(SYSTEM_PYTHON), {script(), QStringLiteral("decode"), emlFile});
        p.waitForFinished(20000);
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

private:
    QTemporaryDir m_maildir;
    QProcess m_process;
    int m_port = 0;

    static QString script() { return QStringLiteral(TEST_SUPPORT_DIR "/smtp_server.py"); }
};
