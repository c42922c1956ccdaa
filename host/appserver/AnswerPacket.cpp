/*
 * Packs query rows column by column: a cell becomes a small code that indexes the column's list of
 * distinct values, and a value already seen costs only its code. Rows go in through add, which may
 * be undone for the latest row by dropLast, and take then settles the field types, picks the
 * cheaper form for float columns and moves the data out. Codes are indexes, so a column's values
 * keep their order throughout. After take the packet has no columns left to add to.
 */
#include "host/appserver/AnswerPacket.h"

#include <QtEndian>

#include <cstring>

namespace host {

using platform::Variant;

AnswerPacket::AnswerPacket(const QList<SqlColumn>& columns, QList<SqlFieldType> types)
    : m_types(std::move(types)), m_columns(columns.size()) {
    // A short list is padded with Unknown and a long one cut, so m_types[i] exists for each
    // column.
    m_types.resize(columns.size(), SqlFieldType::Unknown);
    for (const SqlColumn& c : columns)
        m_names << c.name;
}

// Text wins over Blob, Blob over Float, Float over Integer, whatever order the values come in.
// Null and the other kinds leave the type as it is, so an undeclared column of nulls stays Unknown
// and is named String.
SqlFieldType AnswerPacket::widen(SqlFieldType f, Variant::Type value) {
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

QString AnswerPacket::typeName(SqlFieldType t) {
    switch (t) {
    case SqlFieldType::Integer:
        return QStringLiteral("Integer");
    case SqlFieldType::Float:
        return QStringLiteral("Float");
    case SqlFieldType::Blob:
        return QStringLiteral("Blob");
    default:
        return QStringLiteral("String");
    }
}

// A flat 32 per cell plus the payload, two bytes per UTF-16 unit: "ABC" counts 38.
qint64 AnswerPacket::cellBytes(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Text:
        return 32 + 2 * v.toText().size();
    case Variant::Type::Bytes:
        return 32 + v.toBytes().size();
    default:
        return 32;
    }
}

// The code is the list's size before the append, hence the new value's index. Each kind has its
// own hash, so integer 1 and float 1.0 get separate codes.
quint32 AnswerPacket::codeOf(Column& c, const Variant& v, bool& added) {
    added = false;
    const auto next = quint32(c.values.size());
    const auto lookUp = [&](auto& hash, const auto& key) {
        const auto it = hash.constFind(key);
        if (it != hash.cend())
            return it.value();
        hash.insert(key, next);
        c.values.append(v);
        added = true;
        return next;
    };
    switch (v.type()) {
    case Variant::Type::Text:
        return lookUp(c.texts, v.toText());
    case Variant::Type::Integer:
        return lookUp(c.integers, v.toInteger());
    // Compared by bits, 0.0 and -0.0 stay distinct and a NaN finds itself again, which == would
    // not give.
    case Variant::Type::Float: {
        const double d = v.toFloat();
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        return lookUp(c.floats, bits);
    }
    case Variant::Type::Bytes:
        return lookUp(c.blobs, v.toBytes());
    case Variant::Type::Null:
    case Variant::Type::Empty:
        // Null and Empty share one code and are both stored as Null.
        if (c.nullCode < 0) {
            c.nullCode = next;
            c.values.append(Variant::null());
            added = true;
        }
        return quint32(c.nullCode);
    default:
        // Other kinds are not looked up: each such cell appends its value, even a repeated one.
        c.values.append(v);
        added = true;
        return next;
    }
}

void AnswerPacket::forget(Column& c, const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Text:
        c.texts.remove(v.toText());
        break;
    case Variant::Type::Integer:
        c.integers.remove(v.toInteger());
        break;
    case Variant::Type::Float: {
        const double d = v.toFloat();
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        c.floats.remove(bits);
        break;
    }
    case Variant::Type::Bytes:
        c.blobs.remove(v.toBytes());
        break;
    case Variant::Type::Null:
        c.nullCode = -1;
        break;
    default:
        break;
    }
    // Must come last: v may refer to the very element removed here.
    c.values.removeLast();
}

void AnswerPacket::putCode(Column& c, int row, quint32 code) {
    // Code 255 still fits one byte; 256 makes the whole column two bytes wide.
    const int needed = code < 0x100u ? 1 : code < 0x10000u ? 2 : 4;
    if (needed > c.width) {
        // The codes so far are written again wider: at most twice a packet.
        QByteArray wider(qsizetype(row) * needed, '\0');
        for (int r = 0; r < row; ++r) {
            quint32 old = 0;
            // Stored low byte first, an old code only needs zero bytes after it, which `old`
            // already holds.
            std::memcpy(&old, c.codes.constData() + qsizetype(r) * c.width, size_t(c.width));
            std::memcpy(wider.data() + qsizetype(r) * needed, &old, size_t(needed));
        }
        wider.reserve(c.codes.capacity() / c.width * needed);
        c.codes = std::move(wider);
        c.width = needed;
    }
    // Little-endian: the low bytes of the code come first.
    const quint32 le = qToLittleEndian(code);
    c.codes.resize(qsizetype(row) * c.width);
    c.codes.append(reinterpret_cast<const char*>(&le), c.width);
}

qint64 AnswerPacket::add(const QList<Variant>& row) {
    qint64 bytes = 0;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        Column& c = m_columns[i];
        const Variant& v = i < row.size() ? row[i] : Variant();
        // A number in a float column travels as a float, as the field type says.
        const Variant& typed = m_types[i] == SqlFieldType::Float && v.type() == Variant::Type::Integer
                                   ? Variant(double(v.toInteger()))
                                   : v;
        bool added = false;
        putCode(c, m_rows, codeOf(c, typed, added));
        c.addedValue = added;
        // Four bytes are counted per code whatever its width: a new "ABC" adds 42, a repeat 4.
        bytes += 4 + (added ? cellBytes(typed) : 0);
    }
    // Raised only after all columns, since putCode takes m_rows as the number of codes already
    // stored.
    ++m_rows;
    m_bytes += bytes;
    m_lastBytes = bytes;
    return bytes;
}

void AnswerPacket::dropLast() {
    if (m_rows == 0)
        return;
    --m_rows;
    for (Column& c : m_columns) {
        // A value the last row added is at the end of the list, so removing it shifts no earlier
        // code.
        if (c.addedValue)
            forget(c, c.values.last());
        c.addedValue = false;
        c.codes.resize(qsizetype(m_rows) * c.width);
    }
    m_bytes -= m_lastBytes;
    m_lastBytes = 0;
}

bool AnswerPacket::onlyNumbers(const QList<Variant>& values) {
    for (const Variant& v : values)
        if (v.type() != Variant::Type::Float && v.type() != Variant::Type::Null)
            return false;
    return true;
}

// Expects a column that passed onlyNumbers: anything not a float is written as NullNumber.
QByteArray AnswerPacket::rawNumbers(const Column& c) const {
    QByteArray out(qsizetype(m_rows) * 8, Qt::Uninitialized);
    for (int r = 0; r < m_rows; ++r) {
        quint32 code = 0;
        std::memcpy(&code, c.codes.constData() + qsizetype(r) * c.width, size_t(c.width));
        const Variant& v = c.values[qFromLittleEndian(code)];
        quint64 bits = NullNumber;
        if (v.type() == Variant::Type::Float) {
            const double d = v.toFloat();
            std::memcpy(&bits, &d, sizeof bits);
        }
        qToLittleEndian(bits, out.data() + qsizetype(r) * 8);
    }
    return out;
}

Variant AnswerPacket::take(bool more) {
    QList<Variant> names, types, columns;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        Column& c = m_columns[i];
        // Decided by the values where the query declared nothing; integers seen before a float
        // made the column a float column become floats too.
        for (const Variant& v : c.values)
            m_types[i] = widen(m_types[i], v.type());
        // Values are replaced in place, so codes stay valid. Integer 1 beside float 1.0 now leaves
        // two equal entries, which is harmless.
        if (m_types[i] == SqlFieldType::Float) {
            for (Variant& v : c.values)
                if (v.type() == Variant::Type::Integer)
                    v = Variant(double(v.toInteger()));
        }
        names << m_names[i];
        types << typeName(m_types[i]);
        c.texts.clear();
        c.integers.clear();
        c.floats.clear();
        c.blobs.clear();
        // Amounts that differ from row to row cost less as the numbers themselves.
        if (m_types[i] == SqlFieldType::Float &&
            qint64(c.values.size()) * 32 + qint64(m_rows) * c.width > qint64(m_rows) * 8 &&
            onlyNumbers(c.values)) {
            // 100 different amounts cost 100*32 + 100 = 3300 as values and codes against 800 raw;
            // 10 amounts over 1000 rows cost 1320 against 8000 and keep their codes.
            columns << Variant(QList<Variant>{Variant::null(), Variant(rawNumbers(c))});
            continue;
        }
        columns << Variant(QList<Variant>{Variant(std::move(c.values)), Variant(std::move(c.codes))});
    }
    Variant packet(
        QList<Variant>{Variant(names), Variant(types), Variant(columns), Variant(m_rows), Variant(more)});
    // The lists were moved from; m_types stays, so types() gives the widened types from here on.
    m_columns.clear();
    m_rows = 0;
    m_bytes = 0;
    return packet;
}

} // namespace host
