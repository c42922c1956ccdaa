#pragma once

#include "host/data/Database.h"
#include "host/data/DemoData.h"
#include "host/services/HostServices.h"
#include "host/services/ServiceHooks.h"
#include "platform/automation/ProgIdRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

// A demo database with the host services registered on it, reached only through the ProgID
// registry and calls by name, as the module reaches them.
struct ServiceFixture {
    QTemporaryDir dir;
    QString dbPath;
    QString user = QStringLiteral("KT"); // signed in to the host program

    void setUp(int orders = 60) {
        dbPath = dir.filePath(QStringLiteral("erp.db"));
        host::Database db(dbPath, host::Database::Mode::ReadWriteCreate);
        host::DemoOptions o;
        o.orders = orders;
        o.seed = 9;
        host::DemoData::generate(db, o);
        signIn(user);
    }

    // Registers the services again, for another signed-in user (empty: nobody).
    void signIn(const QString& who) {
        user = who;
        host::registerHostServices(dbPath, dir.filePath(QStringLiteral("Help")), user);
    }

    static platform::Variant manager() {
        platform::Variant m(platform::CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")));
        platform::invoke(m, QStringLiteral("Connect"));
        return m;
    }
    static platform::Variant service(const QString& name) { return platform::invoke(manager(), name); }

    // Reads one row straight from the file, for comparing the services' answers with.
    QList<QVariant> row(const QString& sql, const QList<QVariant>& params = {}) const {
        host::Database db(dbPath);
        host::Statement s = db.prepare(sql);
        for (int i = 0; i < params.size() && i < s.parameterCount(); ++i)
            s.bindValue(i + 1, params[i]);
        QList<QVariant> values;
        if (s.step())
            for (int c = 0; c < s.columnCount(); ++c)
                values << s.value(c);
        return values;
    }
};
