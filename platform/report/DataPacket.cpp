/*
 * Converts rows into columns of distinct values and codes and back, and moves packets between that
 * shape and the arrays of the wire form. fromRows sends the values of each field through a
 * ColumnBuilder of its own; toVariant writes the form of five elements. fromVariant picks a reader
 * by the number of elements, and the older form of three ends in fromRows too. The reader of the
 * form of five checks sizes and codes on arrival, because DataColumn::at later looks values up
 * without checking.
 */
#include "platform/report/DataPacket.h"

#include <QHash>
#include <QtEndian>

#include <array>
#include <cstring>

namespace platform {

namespace {

// Kept in the order of FieldType: fieldTypeName uses the enum value as the index and
// fieldTypeFromName turns the index back into the enum. The texts also travel in packets, so
// changing one changes the wire form.
constexpr std::array<const char*, 7> kTypeNames{
    {"String", "Integer", "Float", "Boolean", "DateTime", "Memo", "Blob"}};

// The list returned counts from 0, so the readers can index it whatever bounds the array had. what
// names the part for the error text.
QList<Variant> oneDimensional(const Variant& v, const char* what) {
    const Variant& value = v.deref();
    if (!value.isArray() || value.dimensions() != 1)
        throw DataSetError(
            QStringLiteral("Data packet: %1 must be a one-dimensional array").arg(QLatin1String(what)));
    return value.elements();
}

quint32 codeAt(const QByteArray& codes, int width, int row) {
    // Must start at zero, since only width bytes are overwritten. With width 2 the bytes 2C 01
    // give 300. Neither row nor width is checked here.
    quint32 code = 0;
    std::memcpy(&code, codes.constData() + qsizetype(row) * width, size_t(width));
    return qFromLittleEndian(code);
}

// Builds a column from its values row by row, each distinct scalar held once.
class ColumnBuilder {
public:
    // Gives the value the code of an equal one seen before, or the next free code. The values A,
    // B, A leave A and B in the column and the codes 0, 1, 0. A value with a null key is appended
    // without a lookup, so it is never shared.
    void add(const Variant& v) {
        const QString key = keyOf(v);
        quint32 code;
        const auto it = key.isNull() ? m_keys.cend() : m_keys.constFind(key);
        if (it != m_keys.cend()) {
            code = it.value();
        } else {
            code = quint32(m_column.values.size());
            m_column.values.append(v);
            if (!key.isNull())
                m_keys.insert(key, code);
        }
        m_codes.append(code);
    }
    DataColumn take() {
        // The width follows from the greatest code, one less than the number of values: 256 values
        // need 1 byte, 257 need 2 and 65537 need 4. The max keeps a column without values from
        // wrapping below zero.
        const quint32 most = quint32(std::max<qsizetype>(1, m_column.values.size())) - 1;
        m_column.width = most < 0x100u ? 1 : most < 0x10000u ? 2 : 4;
        m_column.codes.resize(m_codes.size() * m_column.width);
        for (qsizetype r = 0; r < m_codes.size(); ++r) {
            // Little-endian order puts the low bytes first, so copying only the first width bytes
            // keeps the whole code.
            const quint32 le = qToLittleEndian(m_codes[r]);
            std::memcpy(m_column.codes.data() + r * m_column.width, &le, size_t(m_column.width));
        }
        return m_column;
    }

private:
    // Equal values of one type share a key; arrays and objects are kept apart.
    static QString keyOf(const Variant& v) {
        // The leading letter keeps types apart: the integer 1 has the key i1, the text 1 has t1,
        // and the text e has te, which differs from the e of an empty value.
        switch (v.type()) {
        case Variant::Type::Empty:
            return QStringLiteral("e");
        case Variant::Type::Null:
            return QStringLiteral("n");
        case Variant::Type::Text:
            return QLatin1Char('t') + v.toText();
        case Variant::Type::Integer:
            return QLatin1Char('i') + QString::number(v.toInteger());
        case Variant::Type::Float:
            // 17 significant digits tell any two different doubles apart; fewer could merge
            // neighbours and change a row's value.
            return QLatin1Char('f') + QString::number(v.toFloat(), 'g', 17);
        case Variant::Type::Boolean:
            return v.toBool() ? QStringLiteral("b1") : QStringLiteral("b0");
        case Variant::Type::DateTime:
            return QLatin1Char('d') + QString::number(v.toDayNumber(), 'g', 17);
        default:
            // Null means "do not share" to add. An empty text does not end here, as its key is t.
            return QString();
        }
    }

    DataColumn m_column;
    // Held at full size until take, because the width is known only when the last value is in.
    QList<quint32> m_codes;
    QHash<QString, quint32> m_keys;
};

} // namespace

// Expects a row of the packet, from 0 to rowCount - 1.
Variant DataColumn::at(int row) const {
    if (numbers) {
        const quint64 bits = qFromLittleEndian<quint64>(codes.constData() + qsizetype(row) * 8);
        // Compared as bits, before it becomes a double: a NaN is unequal even to itself, so a
        // comparison of doubles would miss the null.
        if (bits == NullNumber)
            return Variant::null();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return Variant(d);
    }
    return values[qsizetype(codeAt(codes, width, row))];
}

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

QList<Variant> DataPacket::row(int r) const {
    QList<Variant> out;
    out.reserve(columns.size());
    for (const DataColumn& c : columns)
        out << c.at(r);
    return out;
}

// Undoes the sharing: a value held once is given again for each row that names it, so the result
// can be far larger than the packet.
QList<QList<Variant>> DataPacket::rows() const {
    QList<QList<Variant>> out;
    out.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r)
        out << row(r);
    return out;
}

DataPacket DataPacket::fromRows(const QList<DataField>& fields, const QList<QList<Variant>>& rows) {
    QList<ColumnBuilder> builders(fields.size());
    for (int r = 0; r < rows.size(); ++r) {
        // Tested before the row is added, since the loop below indexes both the builders and the
        // row by field number.
        if (rows[r].size() != fields.size())
            throw DataSetError(QStringLiteral("Data packet: row %1 has %2 values for %3 fields")
                                   .arg(r)
                                   .arg(rows[r].size())
                                   .arg(fields.size()));
        for (qsizetype c = 0; c < fields.size(); ++c)
            builders[c].add(rows[r][c]);
    }
    DataPacket out;
    out.fields = fields;
    for (ColumnBuilder& b : builders)
        out.columns << b.take();
    // more keeps its default of false, so a packet built here says that no rows follow.
    out.rowCount = int(rows.size());
    return out;
}

Variant DataPacket::toVariant() const {
    QList<Variant> names, types, cols;
    for (qsizetype c = 0; c < fields.size(); ++c) {
        names << fields[c].name;
        types << fieldTypeName(fields[c].type);
        const DataColumn& column = columns[c];
        // A null in place of the values marks a column of raw numbers, and readColumnForm tests
        // for it. The width is not sent; the reader works it out from the bytes per row.
        cols << Variant(
            QList<Variant>{column.numbers ? Variant::null() : Variant(column.values), Variant(column.codes)});
    }
    return VarArrayOf({Variant(names), Variant(types), Variant(cols), Variant(rowCount), Variant(more)});
}

namespace {

// Serves both forms, which hold names and types in the same two places.
QList<DataField> readFields(const QList<Variant>& parts) {
    const QList<Variant> names = oneDimensional(parts[0], "the field names");
    const QList<Variant> types = oneDimensional(parts[1], "the field types");
    if (names.size() != types.size())
        throw DataSetError(QStringLiteral("Data packet: %1 field names but %2 field types")
                               .arg(names.size())
                               .arg(types.size()));
    QList<DataField> fields;
    for (int c = 0; c < names.size(); ++c) {
        DataField f;
        f.name = names[c].toText();
        if (f.name.isEmpty())
            throw DataSetError(QStringLiteral("Data packet: field %1 has no name").arg(c));
        f.type = fieldTypeFromName(types[c].toText());
        fields << f;
    }
    return fields;
}

DataPacket readRowsForm(const QList<Variant>& parts) {
    const QList<DataField> fields = readFields(parts);
    const Variant& rows = parts[2].deref();
    if (IsNullValue(rows))
        return DataPacket::fromRows(fields, {});
    if (!rows.isArray() || rows.dimensions() != 2) {
        // An empty array of any other number of dimensions also counts as no rows.
        if (rows.isArray() && rows.count() == 0)
            return DataPacket::fromRows(fields, {});
        throw DataSetError(QStringLiteral("Data packet: rows must be a two-dimensional array [row, column]"));
    }
    const ArrayBounds r = rows.bounds(1);
    const ArrayBounds c = rows.bounds(2);
    // The column count matters only when there are rows; an array without rows passes with any.
    if (r.count() > 0 && c.count() != fields.size())
        throw DataSetError(QStringLiteral("Data packet: rows have %1 columns for %2 fields")
                               .arg(c.count())
                               .arg(fields.size()));
    QList<QList<Variant>> list;
    // Runs over the bounds as they came, both ends included, so an array from 1 to 3 gives three
    // rows just as one from 0 to 2 does.
    for (int i = r.low; i <= r.high; ++i) {
        QList<Variant> row;
        row.reserve(c.count());
        for (int j = c.low; j <= c.high; ++j)
            row << rows.at(i, j);
        list << row;
    }
    return DataPacket::fromRows(fields, list);
}

DataPacket readColumnForm(const QList<Variant>& parts) {
    DataPacket out;
    out.fields = readFields(parts);
    const QList<Variant> cols = oneDimensional(parts[2], "the columns");
    if (cols.size() != out.fields.size())
        throw DataSetError(
            QStringLiteral("Data packet: %1 columns for %2 fields").arg(cols.size()).arg(out.fields.size()));
    const Variant& count = parts[3].deref();
    // The type is tested before the number is read, and the range before the cast to int, which
    // could otherwise change the count.
    if (count.type() != Variant::Type::Integer || count.toInteger() < 0 ||
        count.toInteger() > std::numeric_limits<int>::max())
        throw DataSetError(QStringLiteral("Data packet: the number of rows must be a whole number"));
    out.rowCount = int(count.toInteger());
    const Variant& more = parts[4].deref();
    if (more.type() != Variant::Type::Boolean)
        throw DataSetError(QStringLiteral("Data packet: whether more rows follow must be true or false"));
    out.more = more.toBool();
    for (qsizetype c = 0; c < cols.size(); ++c) {
        const QList<Variant> pair = oneDimensional(cols[c], "a column");
        // The size comes first, so that pair[1] exists when its type is asked.
        if (pair.size() != 2 || pair[1].deref().type() != Variant::Type::Bytes)
            throw DataSetError(QStringLiteral("Data packet: column %1 must be [values, codes]").arg(c));
        DataColumn column;
        column.codes = pair[1].deref().toBytes();
        if (pair[0].deref().isNull()) {
            column.numbers = true;
            column.width = 8;
            // at reads 8 bytes for any row, so the length must match exactly. The product is taken
            // in qsizetype because 8 times a large row count does not fit an int.
            if (column.codes.size() != qsizetype(out.rowCount) * 8)
                throw DataSetError(
                    QStringLiteral("Data packet: column %1 has %2 bytes of numbers for %3 rows")
                        .arg(c)
                        .arg(column.codes.size())
                        .arg(out.rowCount));
            out.columns << column;
            continue;
        }
        column.values = oneDimensional(pair[0], "the values of a column");
        const qsizetype bytes = column.codes.size();
        // Without rows there must be no codes, and that case is split off so that nothing is
        // divided by zero.
        if (out.rowCount == 0 ? bytes != 0 : bytes % out.rowCount != 0)
            throw DataSetError(QStringLiteral("Data packet: column %1 has %2 bytes of codes for %3 rows")
                                   .arg(c)
                                   .arg(bytes)
                                   .arg(out.rowCount));
        // 600 bytes for 300 rows give codes of 2 bytes; 900 would give 3, which is refused below,
        // as is the 0 that comes from rows without any codes.
        column.width = out.rowCount == 0 ? 1 : int(bytes / out.rowCount);
        if (column.width != 1 && column.width != 2 && column.width != 4)
            throw DataSetError(
                QStringLiteral("Data packet: column %1 has codes of %2 bytes").arg(c).arg(column.width));
        // Every code must name a value: a row is read later without a check.
        const auto values = quint32(column.values.size());
        for (int r = 0; r < out.rowCount; ++r)
            if (codeAt(column.codes, column.width, r) >= values)
                throw DataSetError(
                    QStringLiteral("Data packet: row %1 of column %2 names no value").arg(r).arg(c));
        out.columns << column;
    }
    return out;
}

} // namespace

DataPacket DataPacket::fromVariant(const Variant& packet) {
    // Stays outside the try, as oneDimensional already raises DataSetError for an answer of the
    // wrong shape.
    const QList<Variant> parts = oneDimensional(packet, "the answer");
    try {
        if (parts.size() == 3)
            return readRowsForm(parts);
        if (parts.size() == 5)
            return readColumnForm(parts);
    } catch (const VariantError& e) {
        // A value of another kind than its place holds (an array for a field name): the answer
        // is malformed, as any other fault of its shape.
        throw DataSetError(QStringLiteral("Data packet: %1").arg(e.text()));
    }
    throw DataSetError(
        QStringLiteral(
            "Data packet: expected [names, types, rows] or [names, types, columns, rows, more], got %1 "
            "elements")
            .arg(parts.size()));
}

} // namespace platform
