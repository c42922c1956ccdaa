#pragma once

#include "host/appserver/AppServer.h"
#include "host/data/Database.h"
#include "host/data/DemoData.h"
#include "host/services/HostServices.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/system/IniFile.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QDir>
#include <QTemporaryDir>

// A demo installation in a temporary folder: registry store, client configuration, ERP database,
// the host services and the in-process application server registered on it.
struct DemoInstallation {
    QTemporaryDir dir;
    QString dbPath;
    QString user = QStringLiteral("KT"); // signed in to the host program, as the test form opens

    DemoInstallation() {
        dbPath = dir.filePath(QStringLiteral("SDTest.db"));
        {
            host::Database db(dbPath, host::Database::Mode::ReadWriteCreate);
            host::DemoOptions o;
            o.orders = 6;
            host::DemoData::generate(db, o);
        }
        const QString registry = dir.filePath(QStringLiteral("registry.ini"));
        platform::RegistryStoreWriter w(registry);
        const QString key = QStringLiteral("Software\\NRV\\Corvane");
        w.writeString(key, QStringLiteral("ClientPath"), QDir::toNativeSeparators(dir.path()));
        w.writeString(key, QStringLiteral("ServerPath"), QDir::toNativeSeparators(dir.path()));
        w.writeString(key, QStringLiteral("ProfileType"), QStringLiteral("0"));
        w.save();
        qputenv("CORVANE_REGISTRY", registry.toLocal8Bit());
        setServerAddress(QStringLiteral("127.0.0.1"));
        signIn(user);
        const QString file = dbPath;
        host::registerAppServer([file] {
            host::AppServerSettings s;
            s.databaseName = QStringLiteral("SDTest");
            s.databaseFile = file;
            return s;
        });
    }

    // Registers the host services again, as the host program signed in as another user would.
    void signIn(const QString& who) {
        user = who;
        host::registerHostServices(dbPath, dir.filePath(QStringLiteral("Help")), user);
    }

    void setServerAddress(const QString& address) {
        platform::IniFile client(dir.filePath(QStringLiteral("CorvaneC.ini")));
        client.WriteString(QStringLiteral("CodePage"), QStringLiteral("UICodePage"), QStringLiteral("950"));
        client.WriteString(QStringLiteral("CodePage"), QStringLiteral("DBCodePage"), QStringLiteral("950"));
        client.WriteString(QStringLiteral("Server Information"), QStringLiteral("ComputerName"), address);
        client.WriteInteger(QStringLiteral("Server Information"), QStringLiteral("ServerPort"), 211);
        client.WriteString(QStringLiteral("Server Information"), QStringLiteral("SupportCallBack"),
                           QStringLiteral("0"));
        client.UpdateFile();
    }

    // One value of the company's system information, as the host answers it from now on.
    void setSystemInfo(const QString& key, const QString& value) {
        host::Database db(dbPath);
        host::Statement s =
            db.prepare(QStringLiteral("UPDATE CMSSI SET SI003 = ?1 WHERE SI001 = 'SDTest' AND SI002 = ?2"));
        s.bindValue(1, value);
        s.bindValue(2, key);
        s.step();
    }

    static platform::Variant services() {
        platform::Variant m(platform::CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
        platform::invoke(m, QStringLiteral("Connect"));
        return m;
    }
};
