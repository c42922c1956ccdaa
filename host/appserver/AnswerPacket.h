#pragma once

#include "host/data/SqlConnection.h"

#include "platform/variant/Variant.h"

#include <QHash>

namespace host {

// One packet of a query's rows, built in place as the rows come in the form the client dataset
// reads (platform/report/DataPacket.h):
//   [0] field names, [1] field type names, [2] one [values, codes] pair per column: the column's
//   distinct values in this packet and a byte array of one code per row (1, 2 or 4 bytes
//   little-endian, an index into values); or, for numbers that differ from row to row, [null,
//   the numbers]: 8 bytes a row, a little-endian IEEE double or NullNumber for a null;
//   [3] the number of rows, [4] true when the server holds more rows of the query
//   (AS_GetRecords).
// A text repeated down a column is held once; what a row adds is a few bytes of codes.
class AnswerPacket {
public:
    // `types`: the field type of each column; Unknown ones are decided by the values (widen).
    explicit AnswerPacket(const QList<SqlColumn>& columns, QList<SqlFieldType> types);

    // Appends a row; answers the bytes it added as the server holds them.
    qint64 add(const QList<platform::Variant>& row);
    // Takes back the row added last (one that passed a limit); only the last one.
    void dropLast();
    int rows() const { return m_rows; }
    qint64 bytes() const { return m_bytes; }
    // The types the values decided for the columns the query did not declare.
    const QList<SqlFieldType>& types() const { return m_types; }

    platform::Variant take(bool more);

    // What a cell costs in memory on its way into the answer, roughly.
    static qint64 cellBytes(const platform::Variant& v);
    static QString typeName(SqlFieldType t);
    // The bits that stand for a null among raw numbers: a NaN no arithmetic gives.
    static constexpr quint64 NullNumber = 0x7ff4000000000001ull;
    static SqlFieldType widen(SqlFieldType f, platform::Variant::Type value);

private:
    struct Column {
        QList<platform::Variant> values;
        QByteArray codes;
        int width = 1;
        QHash<QString, quint32> texts;
        QHash<qint64, quint32> integers;
        QHash<quint64, quint32> floats; // by bit pattern
        QHash<QByteArray, quint32> blobs;
        qint64 nullCode = -1;
        bool addedValue = false; // by the last row
    };
    // The code of `v` in the column, adding it when new; `added` tells which.
    static quint32 codeOf(Column& c, const platform::Variant& v, bool& added);
    static void putCode(Column& c, int row, quint32 code);
    static void forget(Column& c, const platform::Variant& v);
    static bool onlyNumbers(const QList<platform::Variant>& values);
    QByteArray rawNumbers(const Column& c) const;

    QStringList m_names;
    QList<SqlFieldType> m_types;
    QList<Column> m_columns;
    int m_rows = 0;
    qint64 m_bytes = 0;
    qint64 m_lastBytes = 0;
};

} // namespace host
