/*
 * Keeps tables and columns in hashes keyed by upper-case name, so every lookup folds its argument
 * the same way. Unknown names raise nothing: they give an empty text, an empty list or the type
 * Unknown.
 */
#include "host/appserver/SqlSchema.h"

#include "host/appserver/SqlToken.h"

#include "host/data/SqlConnection.h"

namespace host {

// The first spelling wins: adding "Orders" and then "ORDERS" leaves one table, still reported as
// "Orders".
void SqlSchema::addTable(const QString& table) {
    Table& t = m_tables[table.toUpper()];
    if (t.name.isEmpty())
        t.name = table;
}

void SqlSchema::addColumn(const QString& table, const QString& column, ColumnType type) {
    addTable(table);
    Table& t = m_tables[table.toUpper()];
    // A column added again takes the new type but keeps its first place in the order, without a
    // second entry.
    if (!t.columns.contains(column.toUpper()))
        t.order.append(column.toUpper());
    t.columns.insert(column.toUpper(), type);
}

QStringList SqlSchema::columns(const QString& table) const {
    return m_tables.value(table.toUpper()).order;
}

SqlSchema::ColumnType SqlSchema::columnTypeOf(SqlFieldType field) {
    switch (field) {
    case SqlFieldType::Integer:
    case SqlFieldType::Float:
        return ColumnType::Numeric;
    case SqlFieldType::Text:
        return ColumnType::Text;
    case SqlFieldType::Blob:
        return ColumnType::Blob;
    // Unknown leaves the switch and meets the common return, which also covers a value outside the
    // enumeration.
    case SqlFieldType::Unknown:
        break;
    }
    return ColumnType::Unknown;
}

SqlSchema::ColumnType SqlSchema::typeOfDeclaration(const QString& declared) {
    return columnTypeOf(fieldTypeOfDeclaration(declared));
}

SqlSchema SqlSchema::fromDatabase(SqlConnection& db) {
    SqlSchema schema;
    for (const SqlTableInfo& table : db.tables()) {
        // The table is added before its columns so that one without columns is known too.
        schema.addTable(table.name);
        for (const SqlColumn& c : table.columns)
            schema.addColumn(table.name, c.name, columnTypeOf(c.type));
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
    // The hash decides the order of the names, so callers cannot rely on it.
    for (const Table& t : m_tables)
        out.append(t.name);
    return out;
}

} // namespace host
