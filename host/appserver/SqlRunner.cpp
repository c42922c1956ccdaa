/*
 * Runs a statement and packs its answer into one Variant of three parts: column names, column type
 * names and a two-dimensional array of cells. Rows arrive one at a time through a callback, where
 * a Budget checks them before their cells are stored, so an oversized answer stops early. Column
 * types are only settled after the last row, which is why the array is filled in a second pass.
 * Counting uses the same callback but keeps no cells.
 */
#include "host/appserver/SqlRunner.h"

#include "host/appserver/SqlToken.h"

#include <QList>
#include <QLocale>

#include <limits>

namespace host {

using platform::Variant;

namespace {

// A computed column has no declared type: the values decide.
SqlFieldType widen(SqlFieldType f, Variant::Type value) {
    // The type only ever moves up, from Unknown through Integer, Float and Blob to Text, so the
    // order of the rows does not matter: 1 and 2.5 give Float either way. Other value types leave
    // it as it was.
    switch (value) {
    case Variant::Type::Text:
        return SqlFieldType::Text;
    case Variant::Type::Bytes:
        return f == SqlFieldType::Text ? f : SqlFieldType::Blob;
    case Variant::Type::Float:
        return (f == SqlFieldType::Unknown || f == SqlFieldType::Integer) ? SqlFieldType::Float : f;
    case Variant::Type::Integer:
        return f == SqlFieldType::Unknown ? SqlFieldType::Integer : f;
    default:
        return f;
    }
}

QString typeName(SqlFieldType f) {
    switch (f) {
    case SqlFieldType::Integer:
        return QStringLiteral("Integer");
    case SqlFieldType::Float:
        return QStringLiteral("Float");
    case SqlFieldType::Blob:
        return QStringLiteral("Blob");
    // A column still Unknown, for instance in an answer without rows, is reported as String.
    default:
        return QStringLiteral("String");
    }
}

// What a cell costs in memory on its way into the answer, roughly.
qint64 cellBytes(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Text:
        // Two bytes for each UTF-16 unit plus a flat 32: "abc" counts as 38.
        return 32 + 2 * v.toText().size();
    case Variant::Type::Bytes:
        return 32 + v.toBytes().size();
    default:
        return 32;
    }
}

// Tracks one answer against the limits; raises as soon as one is passed.
class Budget {
public:
    explicit Budget(SqlRunner::Limits limits) : m_limits(limits) {}
    void add(const QList<Variant>& cells) {
        ++m_rows;
        // A limit of zero or less is no limit; exactly maxRows rows still pass.
        if (m_limits.maxRows > 0 && m_rows > m_limits.maxRows)
            throw SqlError(
                QStringLiteral("The answer holds more than %1 rows, the most the application server "
                               "sends at once; narrow the conditions")
                    .arg(m_limits.maxRows));
        if (m_limits.maxBytes <= 0)
            return;
        for (const Variant& v : cells)
            m_bytes += cellBytes(v);
        if (m_bytes > m_limits.maxBytes)
            throw SqlError(QStringLiteral("The answer is larger than %1, the most the application server "
                                          "sends at once; narrow the conditions")
                               .arg(QLocale::c().formattedDataSize(m_limits.maxBytes, 1,
                                                                   QLocale::DataSizeTraditionalFormat)));
    }
    qint64 rows() const { return m_rows; }

private:
    SqlRunner::Limits m_limits;
    qint64 m_rows = 0;
    qint64 m_bytes = 0;
};

} // namespace

qint64 SqlRunner::countRows(const QString& sql) const {
    // A byte limit of 0 turns off the measuring of cells, while the row limit still applies.
    Budget budget({m_limits.maxRows, 0});
    m_db.query(sql, {}, [&](const QList<Variant>& cells) { budget.add(cells); });
    return budget.rows();
}

Variant SqlRunner::query(const QString& sql) const {
    Budget budget(m_limits);
    QList<SqlFieldType> fields;
    QList<Variant> cells;
    const QList<SqlColumn> described = m_db.query(sql, {}, [&](const QList<Variant>& row) {
        budget.add(row);
        // The first row sets the number of columns.
        if (fields.isEmpty() && !row.isEmpty())
            fields.fill(SqlFieldType::Unknown, row.size());
        for (qsizetype c = 0; c < row.size(); ++c) {
            fields[c] = widen(fields[c], row[c].type());
            cells.append(row[c]);
        }
    });
    const int columns = int(described.size());
    const qint64 rows = budget.rows();
    // Keeps rows times columns within int, which also makes the int row counter below sufficient.
    // With 3 columns the most is 715827882 rows; max avoids a division by zero when there are no
    // columns.
    if (rows > std::numeric_limits<int>::max() / std::max(1, columns))
        throw SqlError(QStringLiteral("The query answers too many rows"));

    QList<Variant> names, types;
    // Without rows the list is still empty and gets its full width here.
    fields.resize(columns, SqlFieldType::Unknown);
    for (int c = 0; c < columns; ++c) {
        // A declared type holds; an undeclared one is what the values were.
        if (described[c].type != SqlFieldType::Unknown)
            fields[c] = described[c].type;
        names.append(described[c].name);
        types.append(typeName(fields[c]));
    }
    Variant data = Variant::array2D({0, int(rows) - 1}, {0, columns - 1});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Cells lie row after row, so row 2, column 1 of 3 columns is at index 7. Each is read
            // once and can be moved out.
            Variant& cell = cells[qsizetype(r) * columns + c];
            // A number in a float column travels as a float, as the field type says.
            if (fields[c] == SqlFieldType::Float && cell.type() == Variant::Type::Integer)
                cell = Variant(double(cell.toInteger()));
            data.element(r, c) = std::move(cell);
        }
    }
    return Variant(QList<Variant>{Variant(names), Variant(types), data});
}

} // namespace host
