#pragma once

#include "platform/variant/Variant.h"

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

// The rows a provider answers, as a client dataset holds them.
//
// Wire form (the contract a server object implements). A client dataset asks its server with
//     invoke(server, "AS_DataRequest", { providerName, data })
// where providerName is the dataset's provider ("Provider1") and data is what the caller passes to
// dataRequest (for a report, the SQL text). The server answers a one-dimensional array of three:
//     [0] field names: one-dimensional array of texts
//     [1] field types: one-dimensional array of texts, same count: "String", "Integer", "Float",
//         "Boolean", "DateTime", "Memo" or "Blob"
//     [2] rows: a two-dimensional array indexed [row, column] with as many columns as names;
//         empty, null or an array with no rows for an empty result
// Any bounds are accepted; a server that fails raises an automation error instead of answering.
struct DataPacket {
    QList<DataField> fields;
    QList<QList<Variant>> rows;

    Variant toVariant() const;
    static DataPacket fromVariant(const Variant& packet); // raises DataSetError
};

} // namespace platform
