/*
 * Decodes the stream format into property values and sets them on a component. A caller runs
 * readHeader once, then readList or readListInto until atEnd is true; they share the read position
 * m_pos, which moves forward past whatever was accepted. readProperties and readValue call each
 * other for nested records, with a depth that bounds the recursion. readListInto parses a whole
 * list before it sets anything, then hands the properties one by one to applyProperty. Faults
 * found here end in fail, which throws and does not move the position back.
 */
#include "platform/components/ComponentStream.h"

#include <QSet>
#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace platform {

namespace {
// These numbers are in stored streams, and PropertyListWriter writes the same ones as plain
// literals, so a change here must be made there too.
enum Tag : quint8 {
    tagListEnd = 0x00,
    tagListBegin = 0x01,
    tagInt8 = 0x02,
    tagInt16 = 0x03,
    tagInt32 = 0x04,
    tagInt64 = 0x05,
    tagDouble = 0x06,
    tagFalse = 0x07,
    tagTrue = 0x08,
    tagText = 0x09,
    tagStrings = 0x0A,
    tagRecord = 0x0B,
};

// Compares against plain ASCII ranges, so the result does not depend on the locale as isalpha
// would.
bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9');
}
} // namespace

PropertyListReader::PropertyListReader(QByteArray data, StreamLimits limits)
    : m_data(std::move(data)), m_limits(limits) {}

// Never returns, which is why readValue can end its default case without a value.
void PropertyListReader::fail(const QString& what, qint64 offset) const {
    throw StreamError(QStringLiteral("%1 (at byte %2)").arg(what).arg(offset), offset);
}

// Compares with the bytes that are left instead of adding to m_pos, so a huge request cannot
// overflow. With 10 bytes and m_pos at 8, a request for 4 fails because only 2 are left. The
// offset reported is the end of the data, not the start of the item.
void PropertyListReader::need(qint64 bytes) const {
    if (bytes > m_data.size() - m_pos)
        fail(QStringLiteral("The stream ends too early"), m_data.size());
}

// Copies with memcpy because a number may start at an odd address in the buffer. The bytes 2C 01
// read as quint16 give 300 on a machine of either byte order.
template <class T> T PropertyListReader::get() {
    need(sizeof(T));
    T v;
    std::memcpy(&v, m_data.constData() + m_pos, sizeof(T));
    m_pos += sizeof(T);
    return qFromLittleEndian(v);
}

// Starts again from byte 0 whatever was read before, and leaves m_pos at 6, on the first list.
void PropertyListReader::readHeader() {
    if (m_data.size() > m_limits.maxStreamBytes)
        fail(QStringLiteral("The stream is larger than %1 bytes").arg(m_limits.maxStreamBytes), 0);
    m_pos = 0;
    // Four signature bytes and two version bytes; without this check memcmp could read past the
    // end of a short buffer.
    need(6);
    if (std::memcmp(m_data.constData(), "CVPS", 4) != 0)
        fail(QStringLiteral("This is no component stream"), 0);
    m_pos = 4;
    const quint16 version = get<quint16>();
    if (version != ComponentStreamVersion)
        fail(QStringLiteral("Component stream version %1 is not supported (this program reads version %2)")
                 .arg(version)
                 .arg(ComponentStreamVersion),
             4);
}

std::vector<StreamProperty> PropertyListReader::readList() {
    // Kept before the marker is consumed, so that a fault points at the marker itself.
    const qint64 at = m_pos;
    if (atEnd())
        fail(QStringLiteral("The stream ends where a property list was expected"), at);
    if (get<quint8>() != tagListBegin)
        fail(QStringLiteral("A property list was expected"), at);
    return readProperties(0, 0, true);
}

// Serves both forms of property sequence: a list runs until its end marker and ignores count, a
// record has exactly count fields and no marker. An empty list or record gives an empty vector.
std::vector<StreamProperty> PropertyListReader::readProperties(int depth, int count, bool untilEnd) {
    std::vector<StreamProperty> out;
    for (int i = 0; untilEnd || i < count; ++i) {
        const qint64 at = m_pos;
        if (untilEnd) {
            need(1);
            // The end marker cannot be mistaken for a property, because a property starts with its
            // name length and that is at least 1.
            if (quint8(m_data.at(m_pos)) == tagListEnd) {
                ++m_pos;
                return out;
            }
        }
        // Tested after the end marker and before the next property is parsed: with a limit of 256,
        // a list of exactly 256 passes and the 257th property is refused unread.
        if (int(out.size()) >= m_limits.maxProperties)
            fail(QStringLiteral("More than %1 properties in one list").arg(m_limits.maxProperties), at);
        StreamProperty p;
        p.offset = at;
        p.name = readName();
        p.value = readValue(depth);
        out.push_back(std::move(p));
    }
    return out;
}

QString PropertyListReader::readName() {
    const qint64 at = m_pos;
    const quint8 length = get<quint8>();
    if (length == 0)
        fail(QStringLiteral("A property has no name"), at);
    need(length);
    const char* bytes = m_data.constData() + m_pos;
    for (int i = 0; i < length; ++i) {
        // The first character has the stricter rule: "A1" passes, "1A" fails at index 0.
        if (i == 0 ? !isNameStart(bytes[i]) : !isNameChar(bytes[i]))
            fail(QStringLiteral("A property name holds characters a name cannot have"), at);
    }
    m_pos += length;
    return QString::fromLatin1(bytes, length);
}

// The caller has already read the length. It is held against the limit and the remaining bytes
// before the decoder allocates a string for it.
QString PropertyListReader::readText(quint32 length) {
    const qint64 at = m_pos;
    if (length > m_limits.maxTextBytes)
        fail(QStringLiteral("A text of %1 bytes is longer than the %2 allowed")
                 .arg(length)
                 .arg(m_limits.maxTextBytes),
             at);
    need(length);
    // Stateless makes a character cut off at the end of the text an error, where a stateful
    // decoder would wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = decoder(QByteArrayView(m_data.constData() + m_pos, length));
    // The conversion runs when the decoder's result is assigned to the QString, so the error state
    // means nothing before that.
    if (decoder.hasError())
        fail(QStringLiteral("A text is not valid UTF-8"), at);
    m_pos += length;
    return s;
}

StreamValue PropertyListReader::readValue(int depth) {
    const qint64 at = m_pos;
    const quint8 tag = get<quint8>();
    switch (tag) {
    case tagInt8:
        // The signed type keeps the sign when the value widens to 64 bits: the byte FF becomes -1,
        // not 255.
        return StreamValue::ofInteger(get<qint8>());
    case tagInt16:
        return StreamValue::ofInteger(get<qint16>());
    case tagInt32:
        return StreamValue::ofInteger(get<qint32>());
    case tagInt64:
        return StreamValue::ofInteger(get<qint64>());
    case tagDouble: {
        // Read as an integer so that the byte order is put right on the bit pattern before it is
        // treated as a double.
        const quint64 bits = get<quint64>();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            fail(QStringLiteral("A number is not finite"), at);
        return StreamValue::ofDouble(d);
    }
    case tagFalse:
        return StreamValue::ofBoolean(false);
    case tagTrue:
        return StreamValue::ofBoolean(true);
    case tagText:
        return StreamValue::ofText(readText(get<quint32>()));
    case tagStrings: {
        const quint32 count = get<quint32>();
        // Each text takes at least its four length bytes, so a count beyond that is a lie.
        if (count > quint32(m_limits.maxStrings) || qint64(count) * 4 > m_data.size() - m_pos)
            fail(QStringLiteral("A list of %1 texts is longer than allowed or than the stream").arg(count),
                 at);
        QStringList list;
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            list.append(readText(get<quint32>()));
        return StreamValue::ofStrings(list);
    }
    case tagRecord: {
        // A value directly in a list has depth 0. With a limit of 4, the fourth record inside one
        // another passes as 3 + 1, and a fifth is refused.
        if (depth + 1 > m_limits.maxDepth)
            fail(QStringLiteral("Records are nested deeper than %1").arg(m_limits.maxDepth), at);
        const quint16 count = get<quint16>();
        // A field takes at least three bytes: a name length, one name character and a type.
        if (count > m_limits.maxProperties || qint64(count) * 3 > m_data.size() - m_pos)
            fail(QStringLiteral("A record of %1 fields is longer than allowed or than the stream").arg(count),
                 at);
        return StreamValue::ofRecord(readProperties(depth + 1, count, false));
    }
    default:
        fail(QStringLiteral("Unknown value type %1").arg(tag), at);
    }
}

// A malformed list leaves target untouched, since parsing comes first. An unknown or repeated name
// is found only when its turn comes, after the properties before it have been set.
void PropertyListReader::readListInto(Component& target, const QStringList& allowed) {
    const std::vector<StreamProperty> list = readList();
    QSet<QString> seen;
    for (const StreamProperty& p : list) {
        // Lower-cased because names match without regard to case: "Color" and "color" in one list
        // count as a repeat.
        const QString key = p.name.toLower();
        bool known = false;
        for (const QString& a : allowed)
            known = known || a.compare(p.name, Qt::CaseInsensitive) == 0;
        if (!known)
            fail(QStringLiteral("%1 has no stored property \"%2\"").arg(target.name(), p.name), p.offset);
        if (seen.contains(key))
            fail(QStringLiteral("Property \"%1\" occurs twice in one list").arg(p.name), p.offset);
        seen.insert(key);
        applyProperty(target, p);
    }
}

// Passes the property's offset on, so that an error about its type or range can also name the byte
// where it started.
void PropertyListReader::applyProperty(Component& target, const StreamProperty& p) {
    applyStreamValue(target, p.name, p.value, p.offset);
}

} // namespace platform
