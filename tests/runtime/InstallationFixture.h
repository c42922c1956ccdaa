#pragma once

#include "platform/system/NativePath.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// A throw-away installation: a registry store and drives C:, D:, E:, S: under a temporary folder,
// the user "amy" and the system code page 950, all through the environment the system layer reads.
class InstallationFixture {
public:
    InstallationFixture() {
        registryFile = dir.filePath(QStringLiteral("registry.ini"));
        qputenv("CORVANE_REGISTRY", registryFile.toLocal8Bit());
        for (const char* drive : {"C", "D", "E", "S"}) {
            const QString root = dir.filePath(QStringLiteral("drive-") + QLatin1String(drive));
            QDir().mkpath(root);
            qputenv(QByteArray("CORVANE_DRIVE_") + drive, root.toLocal8Bit());
        }
        qputenv("CORVANE_USER", "amy");
        qputenv("CORVANE_CODEPAGE", "950");
    }

    ~InstallationFixture() {
        for (const char* name : {"CORVANE_REGISTRY", "CORVANE_DRIVE_C", "CORVANE_DRIVE_D", "CORVANE_DRIVE_E",
                                 "CORVANE_DRIVE_S", "CORVANE_USER", "CORVANE_CODEPAGE"})
            qunsetenv(name);
    }

    // Writes the installation key; an empty value list still creates the key.
    void setInstallationKey(const QList<QPair<QString, QString>>& values) {
        platform::RegistryStoreWriter w(registryFile);
        w.createKey(QStringLiteral("Software\\NRV\\Corvane"));
        for (const auto& v : values)
            w.writeString(QStringLiteral("Software\\NRV\\Corvane"), v.first, v.second);
        QVERIFY(w.save());
    }

    void setValue(const QString& key, const QString& name, const QString& value) {
        platform::RegistryStoreWriter w(registryFile);
        w.writeString(key, name, value);
        QVERIFY(w.save());
    }

    void removeKey(const QString& key) {
        platform::RegistryStoreWriter w(registryFile);
        w.deleteKey(key);
        QVERIFY(w.save());
    }

    // Writes a file named Windows-style ("C:\ERP\CorvaneC.ini") or natively.
    void writeFile(const QString& name, const QByteArray& content) {
        const QString native = platform::nativePath(name);
        QDir().mkpath(QFileInfo(native).absolutePath());
        QFile f(native);
        QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(native));
        f.write(content);
    }

    QTemporaryDir dir;
    QString registryFile;
};
