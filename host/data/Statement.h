#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace host {

class Database;

// A prepared statement. Values are bound by 1-based position; columns are read by 0-based index.
class Statement {
public:
    enum class ColumnType { Integer, Float, Text, Blob, Null };

    Statement() = default;
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const char* value) { return bind(index, QString::fromUtf8(value)); }
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, qint64(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, const QByteArray& blob);
    Statement& bindNull(int index);
    Statement& bindValue(int index, const QVariant& value); // null, numbers, texts, byte arrays
    int parameterCount() const;

    // Advances to the next row; false when done. Raises DatabaseError on failure.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset(); // ready to run again; keeps the bindings
    // The statement timeout starts again, for a statement read in parts over a long time.
    void restartTimeout();
    void clearBindings();

    // True when the text held more than one statement (only the first was prepared).
    bool hasMoreStatements() const { return m_more; }
    // True when running the statement cannot change the database.
    bool isReadOnly() const;

    int columnCount() const;
    QString columnName(int index) const;
    QString declaredType(int index) const; // empty for a computed column
    ColumnType columnType(int index) const;
    bool isNull(int index) const { return columnType(index) == ColumnType::Null; }
    QString text(int index) const;
    qint64 integer(int index) const;
    double real(int index) const;
    QByteArray blob(int index) const;
    QVariant value(int index) const; // typed by the stored value

private:
    sqlite3_stmt* m_stmt = nullptr;
    Database* m_db = nullptr;
    QString m_sql;
    bool m_more = false;
    bool m_started = false;

    void check(int rc, const char* what);
};

} // namespace host
