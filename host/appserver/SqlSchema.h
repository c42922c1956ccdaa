#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace host {

class SqlConnection;
enum class SqlFieldType;

// What the dialect adapter needs to know of the database: its tables and whether a column holds
// text or numbers. Names are matched case-insensitively, as SQL does.
class SqlSchema {
public:
    enum class ColumnType { Unknown, Text, Numeric, Blob };

    void addTable(const QString& table);
    void addColumn(const QString& table, const QString& column, ColumnType type);
    // Maps a declared SQL type ("VARCHAR(20)", "NUMERIC(16,6)", "BLOB") to a column type.
    static ColumnType typeOfDeclaration(const QString& declared);
    static ColumnType columnTypeOf(SqlFieldType field);

    // Every table and column of a connection's database.
    static SqlSchema fromDatabase(SqlConnection& db);

    bool hasTable(const QString& table) const;
    bool hasColumn(const QString& table, const QString& column) const;
    ColumnType columnType(const QString& table, const QString& column) const;
    // The spelling of a table as the schema writes it; empty when unknown.
    QString tableName(const QString& table) const;
    QStringList tables() const;
    // The columns of a table in the order the database declares them (upper case).
    QStringList columns(const QString& table) const;

private:
    struct Table {
        QString name;
        QHash<QString, ColumnType> columns; // upper-case name -> type
        QStringList order;                  // upper-case names as declared
    };
    QHash<QString, Table> m_tables; // upper-case name -> table
};

} // namespace host
