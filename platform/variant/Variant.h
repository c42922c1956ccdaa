#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <stdexcept>
#include <variant>

namespace platform {

class AutomationObject;
class Variant;
struct VariantArrayData;

// Raised when a value cannot be read as the type asked for.
class VariantError : public std::runtime_error {
public:
    explicit VariantError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Bounds of one array dimension, both inclusive.
struct ArrayBounds {
    int low = 0;
    int high = -1;
    int count() const { return high - low + 1; }
    bool operator==(const ArrayBounds&) const = default;
};

// The tagged value of the automation interface. Copies share their payload; arrays copy on write.
class Variant {
public:
    enum class Type { Empty, Null, Integer, Boolean, Float, DateTime, Text, Object, Bytes, Array, Reference };

    Variant() = default;
    Variant(int v) : m_value(qint64(v)) {}
    Variant(qint64 v) : m_value(v) {}
    Variant(bool v) : m_value(v) {}
    Variant(double v) : m_value(v) {}
    Variant(const QString& v) : m_value(v) {}
    Variant(const char* v) : m_value(QString::fromUtf8(v)) {}
    Variant(const QByteArray& v) : m_value(v) {}
    Variant(std::shared_ptr<AutomationObject> v);
    Variant(const QList<Variant>& elements); // zero-based one-dimensional array

    static Variant null();
    static Variant dateTime(const QDateTime& v);
    static Variant fromDayNumber(double days); // days since 1899-12-30, fraction = time of day
    static Variant array(int low, int high);
    static Variant array2D(ArrayBounds first, ArrayBounds second);
    // A by-reference argument: reads and writes go to the target, which must outlive this value.
    static Variant reference(Variant& target);

    Type type() const;
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isText() const { return type() == Type::Text; }
    bool isReference() const { return std::holds_alternative<Variant*>(m_value); }
    QString typeName() const;

    // The value a reference points to (the value itself otherwise).
    const Variant& deref() const;
    Variant& deref();
    // Stores through a reference, or replaces the value.
    void assign(const Variant& v);

    // Conversions; each raises VariantError when the value cannot be read so.
    QString toText() const;
    qint64 toInteger() const;
    int toInt() const { return int(toInteger()); }
    bool toBool() const;
    double toFloat() const;
    QDateTime toDateTime() const;
    double toDayNumber() const;
    QByteArray toBytes() const;
    std::shared_ptr<AutomationObject> toObject() const;

    // Arrays
    int dimensions() const;
    ArrayBounds bounds(int dimension = 1) const; // 1-based dimension, as the host counts them
    int lowBound(int dimension = 1) const { return bounds(dimension).low; }
    int highBound(int dimension = 1) const { return bounds(dimension).high; }
    int count() const { return bounds(1).count(); }
    const Variant& at(int index) const;
    const Variant& at(int i, int j) const;
    Variant& operator[](int index);
    Variant& element(int i, int j);
    void setAt(int index, const Variant& v) { (*this)[index] = v; }
    QList<Variant> elements() const; // one-dimensional arrays only
    void redim(int high);            // keeps the low bound and existing elements

    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct DateValue {
        double days;
        bool operator==(const DateValue&) const = default;
    };
    using Payload = std::variant<std::monostate, NullTag, qint64, bool, double, DateValue, QString,
                                 std::shared_ptr<AutomationObject>, QByteArray,
                                 std::shared_ptr<VariantArrayData>, Variant*>;
    Payload m_value;

    VariantArrayData& arrayForWrite();
    const VariantArrayData& arrayForRead() const;
};

struct VariantArrayData {
    ArrayBounds first;
    ArrayBounds second; // count() == 0 for one dimension
    int dims = 1;
    QList<Variant> items; // row-major over (first, second)
};

// Helpers in the host's usual spelling.
bool IsNullValue(const Variant& v); // empty or null
// The text of a scalar value; empty for empty, null, arrays, objects and values that have no text.
QString ScalarText(const Variant& v);
bool IsEmptyOrNull(const Variant& v); // alias kept for readability at call sites
Variant VarArrayOf(const QList<Variant>& elements);

double DateTimeToDayNumber(const QDateTime& dt);
QDateTime DayNumberToDateTime(double days);

} // namespace platform

Q_DECLARE_METATYPE(platform::Variant)
