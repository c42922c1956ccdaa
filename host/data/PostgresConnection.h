#pragma once

#include "host/data/SqlConnection.h"

struct pg_conn;

namespace host {

// A PostgreSQL database reached through libpq, behind the common connection interface. Queries run
// in read-only transactions and stream their rows, so a caller can stop a large answer early.
class PostgresConnection : public SqlConnection {
public:
    // `url`: "postgresql://user@host:port/database?..." as libpq reads it.
    explicit PostgresConnection(const QString& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    Backend backend() const override { return Backend::Postgres; }
    QString description() const override { return m_description; }
    QList<SqlColumn> query(const QString& sql, const QList<QVariant>& params, const Row& row) override;
    // A cursor held over commits: the rows stay on the server between packets, and the session
    // may write (print counts, the send log) while a cursor is open.
    SqlCursorPtr openCursor(const QString& sql, const QList<QVariant>& params) override;
    qint64 execute(const QString& sql, const QList<QVariant>& params = {}) override;
    void exec(const QString& script) override;
    QList<SqlTableInfo> tables() override;
    void setStatementTimeout(int milliseconds) override;
    // Values are bounded by the server's own limits and the caller's row handler.
    void setValueLimit(qint64) override {}

    // The secrets a URL holds as written (the password of its user part, password= items).
    static QStringList urlSecrets(const QString& url);
    // The URL without its password, fit for a log line.
    static QString redactedUrl(const QString& url);

private:
    friend class PostgresCursor;
    [[noreturn]] void fail(const QString& what);
    void drain();

    pg_conn* m_conn = nullptr;
    int m_cursors = 0;
    QString m_description;
};

} // namespace host
