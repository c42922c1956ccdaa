#include "host/appserver/SqlSchema.h"

#include "host/appserver/SqlToken.h"

#include "host/data/SqlConnection.h"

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

SqlSchema SqlSchema::fromDatabase(SqlConnection& db) {
    SqlSchema schema;
    for (const SqlTableInfo& table : db.tables()) {
        schema.addTable(table.name);
        for (const SqlColumn& c : table.columns) {
            ColumnType type = typeOfDeclaration(c.declared);
            switch (c.type) {
            case SqlFieldType::Integer:
            case SqlFieldType::Float:
                type = ColumnType::Numeric;
                break;
            case SqlFieldType::Text:
                type = ColumnType::Text;
                break;
            case SqlFieldType::Blob:
                type = ColumnType::Blob;
                break;
            case SqlFieldType::Unknown:
                break;
            }
            schema.addColumn(table.name, c.name, type);
        }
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
