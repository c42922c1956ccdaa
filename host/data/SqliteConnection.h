#pragma once

#include "host/data/Database.h"
#include "host/data/SqlConnection.h"

namespace host {

// An SQLite database file behind the common connection interface.
class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(const QString& path);
    explicit SqliteConnection(Database db);

    Backend backend() const override { return Backend::Sqlite; }
    QString description() const override;
    QList<SqlColumn> query(const QString& sql, const QList<QVariant>& params, const Row& row) override;
    SqlCursorPtr openCursor(const QString& sql, const QList<QVariant>& params) override;
    qint64 execute(const QString& sql, const QList<QVariant>& params = {}) override;
    void exec(const QString& script) override;
    QList<SqlTableInfo> tables() override;
    void setStatementTimeout(int milliseconds) override;
    void setValueLimit(qint64 bytes) override;

    Database& database() { return m_db; }

    // The value of a column of the current row as the automation interface carries it.
    static platform::Variant cell(const Statement& st, int column);

private:
    Statement prepareSingle(const QString& sql, const QList<QVariant>& params);

    Database m_db;
};

} // namespace host
