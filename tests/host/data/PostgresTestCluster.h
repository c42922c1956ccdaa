#pragma once

#include "host/data/PostgresConnection.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QUrl>

// The PostgreSQL cluster the tests run against: the URL of its admin role comes from
// $CORVANE_TEST_POSTGRES_URL, or from the file the ctest fixture writes ($CORVANE_TEST_POSTGRES_STATE/url).
namespace PostgresTestCluster {

inline QString adminUrl() {
    const QString direct = qEnvironmentVariable("CORVANE_TEST_POSTGRES_URL");
    if (!direct.isEmpty())
        return direct;
    QFile f(qEnvironmentVariable("CORVANE_TEST_POSTGRES_STATE") + QStringLiteral("/url"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

// The admin URL with another database.
inline QString urlOf(const QString& database) {
    QUrl u(adminUrl());
    u.setPath(QLatin1Char('/') + database);
    return u.toString();
}

// A new, empty database with a name no other test process uses; answers its admin URL, or an empty
// text after failing the test when there is no cluster.
inline QString createDatabase(const QString& prefix) {
    static QAtomicInt counter;
    if (adminUrl().isEmpty()) {
        QTest::qFail("No PostgreSQL test cluster: run the test through ctest (fixture \"postgres\"), or set "
                     "CORVANE_TEST_POSTGRES_URL",
                     __FILE__, __LINE__);
        return QString();
    }
    const QString name = QStringLiteral("%1_%2_%3")
                             .arg(prefix.toLower())
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1));
    host::PostgresConnection admin(adminUrl());
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    return urlOf(name);
}

} // namespace PostgresTestCluster
