#pragma once

#include "host/delivery/DeliveryInstallation.h"
#include "platform/system/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

// An installation folder of its own with a CorvaneC.ini the test fills.
class DeliveryTestInstallation {
public:
    DeliveryTestInstallation() : m_ini(m_dir.filePath(QStringLiteral("CorvaneC.ini"))) {}

    void set(const QString& section, const QString& key, const QString& value) {
        m_ini.WriteString(section, key, value);
        m_ini.UpdateFile();
    }
    delivery::DeliveryInstallation installation() const {
        return {m_dir.path(), m_dir.filePath(QStringLiteral("CorvaneC.ini"))};
    }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    // Writes a file below the folder and gives its path.
    QString writeFile(const QString& relative, const QByteArray& data) const {
        QFile f(path(relative));
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(f.fileName()));
        return f.fileName();
    }

private:
    QTemporaryDir m_dir;
    platform::IniFile m_ini;
};
