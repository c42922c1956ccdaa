#pragma once

#include "platform/components/Component.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace platform {

// The component streaming format, version 1: a sequence of property lists, each a list of named,
// typed values, written and read through the published properties of components.
//
//   stream    = "CVPS" version:u16 list*               all numbers little-endian
//   list      = 0x01 property* 0x00                    list begin, properties, list end
//   property  = name value
//   name      = length:u8 (1..255) bytes               ASCII letter or '_', then letters, digits, '_'
//   value     = 0x02 i8 | 0x03 i16 | 0x04 i32 | 0x05 i64       integer (smallest that holds it)
//             | 0x06 f64                                       finite IEEE 754 double
//             | 0x07 | 0x08                                    false | true
//             | 0x09 length:u32 bytes                          text, UTF-8
//             | 0x0A count:u32 (length:u32 bytes)*             list of texts ("TStrings")
//             | 0x0B count:u16 property*                       record of named values ("TFont", "TPen",
//             "TBrush")
//
// Published types map to values: "Boolean" to false/true; "Double" (and "Real", "Extended") to
// f64; "string", "TCaption", "TComponentName", "TFileName" to text; "TStrings" to a list of texts;
// "TFont" to a record of Name, Size, Color, Style, Charset; "TPen" of Color, Width, Style, Mode;
// "TBrush" of Color, Style; every other property with an integer value (Integer, TColor, ordinal
// types) to an integer. Events and references to other components are never streamed.
//
// A reader never trusts the bytes: every length and count is checked against StreamLimits and
// against the bytes that are left before anything is allocated, nesting is bounded, and the first
// fault stops reading with a StreamError that says what was wrong and at which byte.

constexpr quint16 ComponentStreamVersion = 1;

struct StreamLimits {
    qint64 maxStreamBytes = 16 * 1024 * 1024;
    qint64 maxTextBytes = 64 * 1024;
    int maxStrings = 4096;   // texts in one list of texts
    int maxProperties = 256; // properties in one list or record
    int maxDepth = 4;        // records inside records
};

class StreamError : public std::runtime_error {
public:
    StreamError(const QString& text, qint64 offset)
        : std::runtime_error(text.toStdString()), m_text(text), m_offset(offset) {}
    const QString& text() const { return m_text; }
    qint64 offset() const { return m_offset; } // the byte where the fault was found
private:
    QString m_text;
    qint64 m_offset;
};

struct StreamProperty;

struct StreamValue {
    enum Kind { Integer, Double, Boolean, Text, Strings, Record };
    Kind kind = Integer;
    qint64 integer = 0;
    double real = 0;
    bool boolean = false;
    QString text;
    QStringList strings;
    std::vector<StreamProperty> record;

    static StreamValue ofInteger(qint64 v);
    static StreamValue ofDouble(double v);
    static StreamValue ofBoolean(bool v);
    static StreamValue ofText(const QString& v);
    static StreamValue ofStrings(const QStringList& v);
    static StreamValue ofRecord(std::vector<StreamProperty> fields);
    QString kindName() const; // "an integer", "a text", ... for messages
    bool operator==(const StreamValue&) const;
};

struct StreamProperty {
    QString name;
    StreamValue value;
    qint64 offset = 0; // where the property starts; set by the reader
    bool operator==(const StreamProperty& o) const { return name == o.name && value == o.value; }
};

// The stream value of a published property, and setting one; both raise StreamError for a type
// that is not streamed, and the setter for a value of the wrong kind or out of range.
StreamValue streamValueOf(const Component& c, const QString& property);
void applyStreamValue(Component& c, const QString& property, const StreamValue& value, qint64 offset = 0);

class PropertyListWriter {
public:
    PropertyListWriter(); // the stream starts with its signature and version

    // One list of the named published properties of c, in the order given.
    void writeList(const Component& c, const QStringList& properties);
    void writeList(const std::vector<StreamProperty>& properties);
    const QByteArray& data() const { return m_data; }

private:
    void writeName(const QString& name);
    void writeValue(const StreamValue& v);
    void writeText(const QString& s);
    template <class T> void put(T v);

    QByteArray m_data;
};

class PropertyListReader {
public:
    explicit PropertyListReader(QByteArray data, StreamLimits limits = {});
    virtual ~PropertyListReader() = default;

    // Checks the signature and the version; raises StreamError.
    void readHeader();
    bool atEnd() const { return m_pos >= m_data.size(); }
    qint64 position() const { return m_pos; }
    qint64 size() const { return m_data.size(); }
    const StreamLimits& limits() const { return m_limits; }

    // One list: its begin marker, its properties in stream order, its end marker.
    std::vector<StreamProperty> readList();
    // One list set into target through its published properties. Only the names in allowed may
    // occur, each at most once; anything else stops with a StreamError.
    void readListInto(Component& target, const QStringList& allowed);

protected:
    // Sets one property read from the stream; subclasses check values before they are applied.
    virtual void applyProperty(Component& target, const StreamProperty& property);
    [[noreturn]] void fail(const QString& what, qint64 offset) const;

private:
    std::vector<StreamProperty> readProperties(int depth, int count, bool untilEnd);
    QString readName();
    StreamValue readValue(int depth);
    QString readText(quint32 length);
    template <class T> T get();
    void need(qint64 bytes) const;

    QByteArray m_data;
    StreamLimits m_limits;
    qint64 m_pos = 0;
};

} // namespace platform
