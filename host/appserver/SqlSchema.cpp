#include "host/appserver/SqlSchema.h"

#include "host/appserver/SqlToken.h"

#include <sqlite3.h>

namespace host {

void SqlSchema::addTable(const QString& table) {
    Table& t = m_tables[table.toUpper()];
    if (t.name.isEmpty())
        t.name = table;
}

void SqlSchema::addColumn(const QString& table, const QString& column, ColumnType type) {
    addTable(table);
    m_tables[table.toUpper()].columns.insert(column.toUpper(), type);
}

SqlSchema::ColumnType SqlSchema::typeOfDeclaration(const QString& declared) {
    // The affinity rules of SQLite, in its order.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return ColumnType::Numeric;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return ColumnType::Text;
    if (t.contains(QLatin1String("BLOB")))
        return ColumnType::Blob;
    if (t.isEmpty())
        return ColumnType::Unknown;
    return ColumnType::Numeric;
}

SqlSchema SqlSchema::fromDatabase(sqlite3* db) {
    SqlSchema schema;
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                           "AND name NOT LIKE 'sqlite_%'",
                           -1, &st, nullptr) != SQLITE_OK)
        throw SqlError(
            QStringLiteral("Cannot read the schema: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    for (const QString& table : tables) {
        schema.addTable(table);
        if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1)", -1, &st, nullptr) !=
            SQLITE_OK)
            throw SqlError(
                QStringLiteral("Cannot read the schema: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString column =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const auto* decl = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            schema.addColumn(table, column, typeOfDeclaration(QString::fromUtf8(decl ? decl : "")));
        }
        sqlite3_finalize(st);
    }
    return schema;
}

bool SqlSchema::hasTable(const QString& table) const {
    return m_tables.contains(table.toUpper());
}

bool SqlSchema::hasColumn(const QString& table, const QString& column) const {
    auto it = m_tables.constFind(table.toUpper());
    return it != m_tables.constEnd() && it->columns.contains(column.toUpper());
}

SqlSchema::ColumnType SqlSchema::columnType(const QString& table, const QString& column) const {
    auto it = m_tables.constFind(table.toUpper());
    if (it == m_tables.constEnd())
        return ColumnType::Unknown;
    return it->columns.value(column.toUpper(), ColumnType::Unknown);
}

QString SqlSchema::tableName(const QString& table) const {
    return m_tables.value(table.toUpper()).name;
}

QStringList SqlSchema::tables() const {
    QStringList out;
    for (const Table& t : m_tables)
        out.append(t.name);
    return out;
}

} // namespace host
