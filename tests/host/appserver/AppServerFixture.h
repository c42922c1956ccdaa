#pragma once

#include "host/appserver/AppServer.h"
#include "host/data/Database.h"
#include "host/data/DemoData.h"

#include <QTemporaryDir>
#include <QTest>

// The text of the automation error `f` raises; empty when it raises none.
inline QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::AutomationError& e) {
        return e.text();
    }
    return QString();
}

// A demo ERP database in a temporary folder and a server object connected to it as the demo's
// super user.
struct AppServerFixture {
    QTemporaryDir dir;
    QString file;
    host::DemoSummary summary;

    void create(int orders) {
        QVERIFY(dir.isValid());
        file = dir.filePath(QStringLiteral("SDTest.db"));
        host::Database db(file, host::Database::Mode::ReadWriteCreate);
        host::DemoOptions o;
        o.orders = orders;
        summary = host::DemoData::generate(db, o);
    }

    host::AppServerSettings settings(int sqlType = 0) const {
        host::AppServerSettings s;
        s.databaseName = QStringLiteral("SDTest.db");
        s.databaseFile = file;
        s.sqlType = sqlType;
        return s;
    }

    // The first column of the first row, read straight from the database file.
    qint64 scalar(const QString& sql) const {
        host::Database db(file);
        host::Statement st = db.prepare(sql);
        st.step();
        return st.integer(0);
    }

    // Runs one statement on the database file, the values bound to ?1, ?2, ...
    void run(const QString& sql, const QStringList& values = {}) const {
        host::Database db(file);
        host::Statement st = db.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            st.bind(i + 1, values[i]);
        st.run();
    }

    QString text(const QString& sql) const {
        host::Database db(file);
        host::Statement st = db.prepare(sql);
        st.step();
        return st.text(0);
    }

    std::shared_ptr<host::AppServer> connected(const QString& user = QStringLiteral("KT"),
                                               const host::AppServerOptions& options = {}) const {
        auto server = std::make_shared<host::AppServer>(settings(), options);
        server->call(
            QStringLiteral("Connect"),
            {platform::Variant(QList<platform::Variant>{"ZEZE02", user, "SDTest", "SDTest", "MTMTA"})});
        return server;
    }
};
