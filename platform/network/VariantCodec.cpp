/*
 * Turns a variant into tagged bytes and back. encode() sends the value through write(), which
 * calls itself for array elements; decode() runs a Reader whose value() and array() call each
 * other the same way, and then finish() demands that no byte is left over. write() and Reader
 * share one layout, so a change of a tag, a payload type or the element order has to be made in
 * both. Refusals come out as NetworkError.
 */
#include "platform/network/VariantCodec.h"

#include "platform/network/NetworkError.h"

#include <QIODevice>

#include <limits>

namespace platform::VariantCodec {

namespace {

// These numbers are the wire format: a peer built with other values would misread the messages, so
// new tags take new numbers.
enum Tag : quint8 {
    TagEmpty = 0,
    TagNull = 1,
    TagInteger = 2,
    TagBoolean = 3,
    TagFloat = 4,
    TagDateTime = 5,
    TagText = 6,
    TagBytes = 7,
    TagArray = 8,
};

void write(QDataStream& out, const Variant& value) {
    const Variant& v = value.deref();
    switch (v.type()) {
    case Variant::Type::Empty:
        out << quint8(TagEmpty);
        break;
    case Variant::Type::Null:
        out << quint8(TagNull);
        break;
    case Variant::Type::Integer:
        out << quint8(TagInteger) << qint64(v.toInteger());
        break;
    case Variant::Type::Boolean:
        out << quint8(TagBoolean) << v.toBool();
        break;
    case Variant::Type::Float:
        out << quint8(TagFloat) << v.toFloat();
        break;
    case Variant::Type::DateTime:
        out << quint8(TagDateTime) << v.toDayNumber();
        break;
    case Variant::Type::Text:
        out << quint8(TagText) << v.toText();
        break;
    case Variant::Type::Bytes:
        out << quint8(TagBytes) << v.toBytes();
        break;
    case Variant::Type::Array: {
        const int dims = v.dimensions();
        out << quint8(TagArray) << quint8(dims);
        for (int d = 1; d <= dims; ++d)
            out << qint32(v.bounds(d).low) << qint32(v.bounds(d).high);
        if (dims == 1) {
            for (const Variant& e : v.elements())
                write(out, e);
        } else {
            // Over the elements there are, row by row: rows of no columns hold nothing to write.
            const ArrayBounds a = v.bounds(1), b = v.bounds(2);
            // With bounds 1..2 and 0..2 there are 3 columns and 6 elements; k = 4 gives row 1 + 4
            // / 3 = 2 and column 0 + 4 % 3 = 1. With no columns the count is 0, so the division by
            // columns is not reached.
            const qint64 columns = b.count(), count = qint64(a.count()) * columns;
            for (qint64 k = 0; k < count; ++k)
                write(out, v.at(int(a.low + k / columns), int(b.low + k % columns)));
        }
        break;
    }
    case Variant::Type::Object:
    case Variant::Type::Reference:
        throw NetworkError(QStringLiteral("An automation object cannot be sent to a remote server"));
    }
}

class Reader {
public:
    Reader(const QByteArray& bytes, qint64 budget) : m_bytes(bytes), m_in(bytes), m_budget(budget) {
        m_in.setVersion(StreamVersion);
    }

    Variant value(int depth) {
        // The outermost value has depth 0 and each array adds one. The limit bounds the recursion,
        // and with it the stack a message can use.
        if (depth > MaxDepth)
            fail(QStringLiteral("arrays nested deeper than %1").arg(MaxDepth));
        quint8 tag = 0;
        m_in >> tag;
        // A failed read leaves the tag at 0, which is TagEmpty: without this check, bytes that
        // stop short would decode as an empty value.
        check();
        switch (tag) {
        case TagEmpty:
            return Variant();
        case TagNull:
            return Variant::null();
        case TagInteger: {
            qint64 i = 0;
            m_in >> i;
            check();
            return Variant(i);
        }
        case TagBoolean: {
            bool b = false;
            m_in >> b;
            check();
            return Variant(b);
        }
        case TagFloat:
        case TagDateTime: {
            double d = 0;
            m_in >> d;
            check();
            return tag == TagFloat ? Variant(d) : Variant::fromDayNumber(d);
        }
        case TagText: {
            QString s;
            m_in >> s;
            check();
            // UTF-16 takes two bytes a unit, so a text of 5 units counts as 10.
            charge(2 * qint64(s.size()));
            return Variant(s);
        }
        case TagBytes: {
            QByteArray b;
            m_in >> b;
            check();
            charge(b.size());
            return Variant(b);
        }
        case TagArray:
            return array(depth);
        default:
            fail(QStringLiteral("unknown value tag %1").arg(tag));
        }
    }

    void finish() {
        if (!m_in.atEnd())
            fail(QStringLiteral("bytes after the value"));
    }

private:
    Variant array(int depth) {
        quint8 dims = 0;
        m_in >> dims;
        check();
        if (dims != 1 && dims != 2)
            fail(QStringLiteral("an array of %1 dimensions").arg(dims));
        ArrayBounds b[2];
        qint64 count = 1;
        for (int d = 0; d < dims; ++d) {
            qint32 low = 0, high = 0;
            m_in >> low >> high;
            check();
            // In 64 bits: low - 1 and the count of [INT_MIN, INT_MAX] do not fit an int.
            const qint64 n = qint64(high) - low + 1;
            // Bounds 1..0 give n = 0, a valid empty array; 5..3 give -1 and are refused. With n
            // held to an int's range, the product of two counts still fits in 64 bits.
            if (n < 0 || n > std::numeric_limits<int>::max())
                fail(QStringLiteral("array bounds %1..%2").arg(low).arg(high));
            b[d] = {low, high};
            count *= n;
        }
        // Every element takes at least its tag byte: a count beyond the bytes left is a lie.
        if (count > remaining())
            fail(QStringLiteral("an array of %1 elements in %2 bytes").arg(count).arg(remaining()));
        // Charged before the array is made. A nested array pays for its own elements on top of the
        // slot it fills in the outer one.
        charge(count * qint64(sizeof(Variant)));
        Variant a;
        try {
            a = dims == 1 ? Variant::array(b[0].low, b[0].high) : Variant::array2D(b[0], b[1]);
        } catch (const VariantError& e) {
            fail(e.text());
        }
        // The loops run over the elements there are: rows of no columns hold nothing to read.
        if (dims == 1) {
            for (qint64 k = 0; k < count; ++k)
                a[int(b[0].low + k)] = value(depth + 1);
        } else {
            const qint64 columns = qint64(b[1].high) - b[1].low + 1;
            for (qint64 k = 0; k < count; ++k)
                a.element(int(b[0].low + k / columns), int(b[1].low + k % columns)) = value(depth + 1);
        }
        return a;
    }

    // Counts what a value will hold before it is allocated; past the budget the message is refused.
    void charge(qint64 bytes) {
        if (m_budget < 0)
            return;
        // The total runs over the whole message and is not lowered again; a value that reaches the
        // budget exactly still passes.
        m_used += bytes;
        if (m_used > m_budget)
            fail(QStringLiteral("the value would take more than %1 bytes in memory").arg(m_budget));
    }

    qint64 remaining() const { return m_bytes.size() - m_in.device()->pos(); }

    void check() {
        // QDataStream keeps its first error until it is reset, so one check after several reads
        // covers them all.
        if (m_in.status() != QDataStream::Ok)
            fail(QStringLiteral("the value ends early"));
    }
    [[noreturn]] void fail(const QString& what) {
        throw NetworkError(QStringLiteral("Malformed message: %1").arg(what));
    }

    // A reference, not a copy: the bytes must outlive the reader, as they do within decode().
    const QByteArray& m_bytes;
    QDataStream m_in;
    qint64 m_budget = -1;
    qint64 m_used = 0;
};

} // namespace

QByteArray encode(const Variant& value) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    write(out, value);
    return bytes;
}

Variant decode(const QByteArray& bytes) {
    return decode(bytes, -1);
}

Variant decode(const QByteArray& bytes, qint64 memoryBudget) {
    Reader r(bytes, memoryBudget);
    Variant v = r.value(0);
    r.finish();
    return v;
}

} // namespace platform::VariantCodec
