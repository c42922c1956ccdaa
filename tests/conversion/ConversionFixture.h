#pragma once

#include "host/services/ConversionService.h"
#include "platform/system/NativePath.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A throw-away installation whose CorvaneC.ini (and CorvaneS.ini) name the code pages, on a system
// of the given code page. Converters created while it lives read these settings.
class CodePageInstallation {
public:
    CodePageInstallation(const QString& uiCodePage, const QString& dbCodePage,
                         const QString& systemCodePage) {
        const QString registry = dir.filePath(QStringLiteral("registry.ini"));
        qputenv("CORVANE_REGISTRY", registry.toLocal8Bit());
        const QString drive = dir.filePath(QStringLiteral("drive-C"));
        QDir().mkpath(drive);
        qputenv("CORVANE_DRIVE_C", drive.toLocal8Bit());
        qputenv("CORVANE_CODEPAGE", systemCodePage.toLocal8Bit());

        platform::RegistryStoreWriter w(registry);
        w.writeString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ClientPath"),
                      QStringLiteral("C:\\ERP"));
        w.writeString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ServerPath"),
                      QStringLiteral("C:\\SRV"));
        w.writeString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ProfileType"),
                      QStringLiteral("0"));
        QVERIFY(w.save());

        const QByteArray codePages = "[CodePage]\r\nUICodePage=" + uiCodePage.toLatin1() +
                                     "\r\nDBCodePage=" + dbCodePage.toLatin1() + "\r\n";
        writeFile(QStringLiteral("C:\\ERP\\CorvaneC.ini"),
                  codePages + "[Server Information]\r\nComputerName=127.0.0.1\r\n");
        writeFile(QStringLiteral("C:\\SRV\\CorvaneS.ini"), codePages);
    }

    ~CodePageInstallation() {
        for (const char* name : {"CORVANE_REGISTRY", "CORVANE_DRIVE_C", "CORVANE_CODEPAGE"})
            qunsetenv(name);
    }

    // Rewrites the server file only, so a test can tell which of the two files was read.
    void setServerCodePages(const QString& ui, const QString& db) {
        writeFile(QStringLiteral("C:\\SRV\\CorvaneS.ini"),
                  "[CodePage]\r\nUICodePage=" + ui.toLatin1() + "\r\nDBCodePage=" + db.toLatin1() + "\r\n");
    }

    void writeFile(const QString& name, const QByteArray& content) {
        const QString native = platform::nativePath(name);
        QDir().mkpath(QFileInfo(native).absolutePath());
        QFile f(native);
        QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(native));
        f.write(content);
    }

    QTemporaryDir dir;
};

// The host's real conversion service behind a recorder of the member names called, exactly as
// spelled, and of their arguments. With failWith set, every call raises that error instead.
class RecordingConversionService : public platform::AutomationObject {
public:
    platform::Variant call(const QString& name, platform::VariantArgs& args) override {
        calls.append(name);
        arguments.append(args.value(0));
        if (!failWith.isEmpty())
            throw platform::AutomationError(failWith);
        return m_real->call(name, args);
    }
    platform::Variant property(const QString& name) override { return m_real->property(name); }
    void setProperty(const QString& name, const platform::Variant& v) override {
        m_real->setProperty(name, v);
    }
    bool hasMember(const QString& name) const override { return m_real->hasMember(name); }
    using platform::AutomationObject::call;

    QStringList calls;
    QList<platform::Variant> arguments;
    QString failWith;

private:
    std::shared_ptr<host::ConversionService> m_real = std::make_shared<host::ConversionService>();
};
