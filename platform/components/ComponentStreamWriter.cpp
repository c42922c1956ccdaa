/*
 * Builds a component stream in memory, starting with the header from the constructor. Each
 * writeList call appends one complete list to m_data, so lists stand in call order. Property
 * values of a component are first gathered as StreamProperty entries and then take the same path
 * as a ready-made list, with writeValue calling itself for the fields of records.
 */
#include "platform/components/ComponentStream.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace platform {

PropertyListWriter::PropertyListWriter() {
    m_data.append("CVPS", 4);
    put<quint16>(ComponentStreamVersion);
}

// Callers name T explicitly, because its size decides how many bytes are written: put<quint16>(1)
// appends 01 00.
template <class T> void PropertyListWriter::put(T v) {
    const T le = qToLittleEndian(v);
    m_data.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// Reads all values before writing, so a property that cannot be streamed raises its error while
// m_data is still unchanged.
void PropertyListWriter::writeList(const Component& c, const QStringList& properties) {
    std::vector<StreamProperty> list;
    list.reserve(properties.size());
    for (const QString& name : properties)
        list.push_back(StreamProperty{name, streamValueOf(c, name), 0});
    writeList(list);
}

void PropertyListWriter::writeList(const std::vector<StreamProperty>& properties) {
    put<quint8>(0x01);
    for (const StreamProperty& p : properties) {
        writeName(p.name);
        writeValue(p.value);
    }
    put<quint8>(0x00);
}

void PropertyListWriter::writeName(const QString& name) {
    const QByteArray bytes = name.toLatin1();
    // The length has to fit the single byte in front of the name, and a length of 0 would read as
    // the end of the list.
    if (bytes.isEmpty() || bytes.size() > 255)
        throw StreamError(QStringLiteral("A property name must have 1 to 255 characters"), m_data.size());
    put<quint8>(quint8(bytes.size()));
    m_data.append(bytes);
}

void PropertyListWriter::writeText(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    // The length counts UTF-8 bytes, not characters: one "é" is written with length 2.
    put<quint32>(quint32(bytes.size()));
    m_data.append(bytes);
}

void PropertyListWriter::writeValue(const StreamValue& v) {
    switch (v.kind) {
    case StreamValue::Integer:
        // Tries the signed ranges from the smallest up: 127 becomes 02 7F, while 128 no longer
        // fits and becomes 03 80 00.
        if (v.integer >= std::numeric_limits<qint8>::min() &&
            v.integer <= std::numeric_limits<qint8>::max()) {
            put<quint8>(0x02);
            put<qint8>(qint8(v.integer));
        } else if (v.integer >= std::numeric_limits<qint16>::min() &&
                   v.integer <= std::numeric_limits<qint16>::max()) {
            put<quint8>(0x03);
            put<qint16>(qint16(v.integer));
        } else if (v.integer >= std::numeric_limits<qint32>::min() &&
                   v.integer <= std::numeric_limits<qint32>::max()) {
            put<quint8>(0x04);
            put<qint32>(qint32(v.integer));
        } else {
            put<quint8>(0x05);
            put<qint64>(v.integer);
        }
        return;
    case StreamValue::Double: {
        // Takes the bit pattern as an integer, so that put can order its bytes like those of any
        // other number.
        quint64 bits;
        std::memcpy(&bits, &v.real, sizeof bits);
        put<quint8>(0x06);
        put<quint64>(bits);
        return;
    }
    case StreamValue::Boolean:
        put<quint8>(v.boolean ? 0x08 : 0x07);
        return;
    case StreamValue::Text:
        put<quint8>(0x09);
        writeText(v.text);
        return;
    case StreamValue::Strings:
        put<quint8>(0x0A);
        put<quint32>(quint32(v.strings.size()));
        for (const QString& s : v.strings)
            writeText(s);
        return;
    case StreamValue::Record:
        put<quint8>(0x0B);
        // The reader finds the end of a record by this count; no end marker follows the fields.
        put<quint16>(quint16(v.record.size()));
        for (const StreamProperty& f : v.record) {
            writeName(f.name);
            writeValue(f.value);
        }
        return;
    }
}

} // namespace platform
