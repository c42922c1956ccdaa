/*
 * Converts a dataset's fields and rows to and from the nested arrays a server answers with.
 * toVariant() writes zero-based arrays, while fromVariant() accepts other bounds and checks the
 * shape step by step: the three parts, then names against types, then the columns of the rows. It
 * fills a local packet and raises an error on a mismatch, so a caller does not see a half-read
 * one.
 */
#include "platform/report/DataPacket.h"

#include <array>

namespace platform {

namespace {

// Indexed by the FieldType value, so the order must match the enum: Float is 2 and finds the third
// name.
constexpr std::array<const char*, 7> kTypeNames{
    {"String", "Integer", "Float", "Boolean", "DateTime", "Memo", "Blob"}};

QList<Variant> oneDimensional(const Variant& v, const char* what) {
    const Variant& value = v.deref();
    if (!value.isArray() || value.dimensions() != 1)
        throw DataSetError(
            QStringLiteral("Data packet: %1 must be a one-dimensional array").arg(QLatin1String(what)));
    return value.elements();
}

} // namespace

QString fieldTypeName(FieldType t) {
    return QString::fromLatin1(kTypeNames[size_t(t)]);
}

FieldType fieldTypeFromName(const QString& name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (name.compare(QLatin1String(kTypeNames[i]), Qt::CaseInsensitive) == 0)
            return FieldType(i);
    }
    throw DataSetError(QStringLiteral("Data packet: unknown field type \"%1\"").arg(name));
}

Variant DataPacket::toVariant() const {
    // Without fields the bounds are 0..-1, an array of no elements.
    Variant names = Variant::array(0, int(fields.size()) - 1);
    Variant types = Variant::array(0, int(fields.size()) - 1);
    for (int c = 0; c < fields.size(); ++c) {
        names[c] = fields[c].name;
        types[c] = fieldTypeName(fields[c].type);
    }
    // Two rows of three fields give bounds 0..1 by 0..2.
    Variant data = Variant::array2D({0, int(rows.size()) - 1}, {0, int(fields.size()) - 1});
    for (int r = 0; r < rows.size(); ++r) {
        // A short row would otherwise be read past its end below.
        if (rows[r].size() != fields.size())
            throw DataSetError(QStringLiteral("Data packet: row %1 has %2 values for %3 fields")
                                   .arg(r)
                                   .arg(rows[r].size())
                                   .arg(fields.size()));
        for (int c = 0; c < fields.size(); ++c)
            data.element(r, c) = rows[r][c];
    }
    return VarArrayOf({names, types, data});
}

DataPacket DataPacket::fromVariant(const Variant& packet) {
    const QList<Variant> parts = oneDimensional(packet, "the answer");
    if (parts.size() != 3)
        throw DataSetError(
            QStringLiteral("Data packet: expected [names, types, rows], got %1 elements").arg(parts.size()));
    const QList<Variant> names = oneDimensional(parts[0], "the field names");
    const QList<Variant> types = oneDimensional(parts[1], "the field types");
    if (names.size() != types.size())
        throw DataSetError(QStringLiteral("Data packet: %1 field names but %2 field types")
                               .arg(names.size())
                               .arg(types.size()));

    DataPacket out;
    for (int c = 0; c < names.size(); ++c) {
        DataField f;
        f.name = names[c].toText();
        if (f.name.isEmpty())
            throw DataSetError(QStringLiteral("Data packet: field %1 has no name").arg(c));
        f.type = fieldTypeFromName(types[c].toText());
        out.fields << f;
    }

    const Variant& rows = parts[2].deref();
    // No rows is a valid result: the fields already read are kept.
    if (IsNullValue(rows))
        return out;
    if (!rows.isArray() || rows.dimensions() != 2) {
        // An empty array of another shape counts as no rows.
        if (rows.isArray() && rows.count() == 0)
            return out;
        throw DataSetError(QStringLiteral("Data packet: rows must be a two-dimensional array [row, column]"));
    }
    const ArrayBounds r = rows.bounds(1);
    const ArrayBounds c = rows.bounds(2);
    // The column count matters only when there are rows, so an empty result may carry other column
    // bounds.
    if (r.count() > 0 && c.count() != names.size())
        throw DataSetError(QStringLiteral("Data packet: rows have %1 columns for %2 fields")
                               .arg(c.count())
                               .arg(names.size()));
    // Runs over the server's own bounds but appends, so rows numbered 1..2 become 0 and 1 here.
    for (int i = r.low; i <= r.high; ++i) {
        QList<Variant> row;
        row.reserve(c.count());
        for (int j = c.low; j <= c.high; ++j)
            row << rows.at(i, j);
        out.rows << row;
    }
    return out;
}

} // namespace platform
