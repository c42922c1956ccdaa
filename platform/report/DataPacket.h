#pragma once

#include "platform/variant/Variant.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace platform {

// Raised for a malformed data packet, an unknown field, or a dataset used while closed.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

enum class FieldType { String, Integer, Float, Boolean, DateTime, Memo, Blob };

QString fieldTypeName(FieldType t);
FieldType fieldTypeFromName(const QString& name); // raises DataSetError for an unknown name

struct DataField {
    QString name;
    FieldType type = FieldType::String;
};

// One column of a packet: its distinct values and, for each row, the index of its value; or, for
// numbers that differ from row to row, the numbers themselves.
struct DataColumn {
    // Among raw numbers, the bits of a null (a NaN no arithmetic gives).
    static constexpr quint64 NullNumber = 0x7ff4000000000001ull;

    QList<Variant> values;
    QByteArray codes; // `width` bytes a row, little-endian
    int width = 1;
    bool numbers = false; // codes holds a little-endian double a row (width 8), values nothing

    Variant at(int row) const;
};

// The rows a provider answers, held by column: a value repeated down a column is held once and a
// row costs a few bytes of codes.
//
// Wire form (the contract a server object implements). A client dataset asks its server with
//     invoke(server, "AS_DataRequest", { providerName, data, packetRecords })
// where providerName is the dataset's provider ("Provider1"), data is what the caller passes to
// dataRequest (for a report, the SQL text) and packetRecords the most rows of the first packet
// (-1: as many as the server's limits allow); the server keeps the query and answers the next
// packets to
//     invoke(server, "AS_GetRecords", { providerName, count })
// A packet is a one-dimensional array of five:
//     [0] field names: one-dimensional array of texts
//     [1] field types: one-dimensional array of texts, same count: "String", "Integer", "Float",
//         "Boolean", "DateTime", "Memo" or "Blob"
//     [2] columns: one-dimensional array, one [values, codes] pair a field: values a
//         one-dimensional array of the column's distinct values, codes a byte array of one code
//         per row, 1, 2 or 4 bytes each, little-endian, the index of the row's value in values;
//         or [null, numbers]: 8 bytes a row, a little-endian IEEE double, NullNumber for null
//     [3] the number of rows
//     [4] true when the server holds more rows of the query
// A server may also answer all rows in the older form of three, [names, types, rows] with rows a
// two-dimensional array [row, column] (empty or null for no rows), which says no more rows.
// Any bounds are accepted; a server that fails raises an automation error instead of answering.
struct DataPacket {
    QList<DataField> fields;
    QList<DataColumn> columns;
    int rowCount = 0;
    bool more = false;

    Variant value(int row, int column) const { return columns[column].at(row); }
    QList<Variant> row(int r) const;
    QList<QList<Variant>> rows() const;

    // A packet of these rows, each with a value for every field; raises DataSetError otherwise.
    static DataPacket fromRows(const QList<DataField>& fields, const QList<QList<Variant>>& rows);
    Variant toVariant() const;
    // Reads either form; the values and codes that arrived are kept, not copied. Raises
    // DataSetError.
    static DataPacket fromVariant(const Variant& packet);
};

} // namespace platform
