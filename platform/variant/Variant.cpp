/*
 * Implements a value that can hold one of several automation types, with conversions between them,
 * arrays with free bounds and references to other variants. Conversions first follow a reference
 * with deref(), then choose by the type held, and throw VariantError where no rule applies. Dates
 * are kept as a count of days in a double, so they share the numeric paths. Array contents sit
 * behind a shared pointer: readers go through arrayForRead(), while writers must go through
 * arrayForWrite(), which separates shared data before it is changed.
 */
#include "platform/variant/Variant.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace {

// Day number 0. It is held in UTC so that differences from it are free of daylight saving changes.
const QDateTime& dayZero() {
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return zero;
}

[[noreturn]] void cannotConvert(const Variant& v, const char* target) {
    throw VariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                           .arg(v.typeName(), QString::fromLatin1(target)));
}

std::optional<double> parseNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d))
        return d;
    const qint64 hex = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : 0;
    if (ok)
        return double(hex);
    return std::nullopt;
}

// Rounds half to even, as the automation interface does when a float becomes an integer.
qint64 roundBankers(double d) {
    // nearbyint() follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    return qint64(std::nearbyint(d));
}

} // namespace

// The date and time shown by dt are relabelled as UTC without conversion, so each day counts as
// exactly 86400000 ms. Noon on 1899-12-31 is 129600000 ms after day zero and gives 1.5.
double DateTimeToDayNumber(const QDateTime& dt) {
    const QDateTime local(dt.date(), dt.time(), Qt::UTC);
    const qint64 ms = dayZero().msecsTo(local);
    return double(ms) / 86400000.0;
}

QDateTime DayNumberToDateTime(double days) {
    // Rounding to whole milliseconds absorbs the small error of a binary fraction, which
    // truncation could turn into a time 1 ms too early.
    const qint64 ms = qint64(std::llround(days * 86400000.0));
    const QDateTime utc = dayZero().addMSecs(ms);
    // The same clock reading is put back into local time, the reverse of the relabelling in
    // DateTimeToDayNumber().
    return QDateTime(utc.date(), utc.time());
}

Variant::Variant(std::shared_ptr<AutomationObject> v) : m_value(std::move(v)) {}

Variant::Variant(const QList<Variant>& elements) {
    auto data = std::make_shared<VariantArrayData>();
    // Bounds are inclusive, so an empty list becomes 0 to -1, which is a valid array without
    // elements.
    data->first = {0, int(elements.size()) - 1};
    data->items = elements;
    m_value = data;
}

Variant Variant::null() {
    Variant v;
    v.m_value = NullTag{};
    return v;
}

Variant Variant::dateTime(const QDateTime& dt) {
    return fromDayNumber(DateTimeToDayNumber(dt));
}

Variant Variant::fromDayNumber(double days) {
    Variant v;
    v.m_value = DateValue{days};
    return v;
}

Variant Variant::array(int low, int high) {
    // In 64 bits: low - 1 and the count of [INT_MIN, INT_MAX] do not fit an int.
    const qint64 count = qint64(high) - low + 1;
    // A count of 0 is allowed, as in array(5, 4), while array(5, 3) gives -1 and throws. The upper
    // limit keeps the int arithmetic in resize() below from overflowing.
    if (count < 0 || count > std::numeric_limits<int>::max())
        throw VariantError(QStringLiteral("Invalid array bounds"));
    Variant v;
    auto data = std::make_shared<VariantArrayData>();
    data->first = {low, high};
    data->items.resize(high - low + 1);
    v.m_value = data;
    return v;
}

Variant Variant::array2D(ArrayBounds first, ArrayBounds second) {
    const auto count = [](ArrayBounds b) { return qint64(b.high) - b.low + 1; };
    const qint64 rows = count(first), columns = count(second);
    // Each side is limited before the product is formed; two counts within int range cannot
    // overflow the 64-bit multiplication.
    if (rows < 0 || columns < 0 || rows > std::numeric_limits<int>::max() ||
        columns > std::numeric_limits<int>::max() || rows * columns > std::numeric_limits<int>::max())
        throw VariantError(QStringLiteral("Invalid array bounds"));
    Variant v;
    auto data = std::make_shared<VariantArrayData>();
    data->first = first;
    data->second = second;
    data->dims = 2;
    // Both dimensions share one flat list, stored row by row; at(i, j) and element() compute their
    // offsets from this layout.
    data->items.resize(qsizetype(first.count()) * second.count());
    v.m_value = data;
    return v;
}

// Stores a plain pointer, so the target must outlive the reference. Taking target.deref() makes a
// reference to a reference point at the underlying variant.
Variant Variant::reference(Variant& target) {
    Variant v;
    v.m_value = &target.deref();
    return v;
}

const Variant& Variant::deref() const {
    if (auto p = std::get_if<Variant*>(&m_value))
        return **p;
    return *this;
}

Variant& Variant::deref() {
    if (auto p = std::get_if<Variant*>(&m_value))
        return **p;
    return *this;
}

// Writes through a reference into its target and copies the value behind v, so the target does not
// become a reference itself.
void Variant::assign(const Variant& v) {
    deref() = v.deref();
}

Variant::Type Variant::type() const {
    const Variant& d = deref();
    if (&d != this)
        return d.type();
    // The cast relies on the enumerators of Type standing in the same order as the alternatives of
    // m_value; change both together.
    return static_cast<Type>(m_value.index());
}

QString Variant::typeName() const {
    switch (type()) {
    case Type::Empty:
        return QStringLiteral("Empty");
    case Type::Null:
        return QStringLiteral("Null");
    case Type::Integer:
        return QStringLiteral("Integer");
    case Type::Boolean:
        return QStringLiteral("Boolean");
    case Type::Float:
        return QStringLiteral("Double");
    case Type::DateTime:
        return QStringLiteral("Date");
    case Type::Text:
        return QStringLiteral("String");
    case Type::Object:
        return QStringLiteral("Dispatch");
    case Type::Bytes:
        return QStringLiteral("Bytes");
    case Type::Array:
        return QStringLiteral("Array");
    case Type::Reference:
        return QStringLiteral("Reference");
    }
    return {};
}

// Empty gives empty text, but Null, objects and arrays throw. Use ScalarText() where those should
// give empty text too.
QString Variant::toText() const {
    const Variant& d = deref();
    return std::visit(
        [&](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QString();
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, bool>)
                return x ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(x, 'g', 15);
            else if constexpr (std::is_same_v<T, DateValue>) {
                const QDateTime dt = DayNumberToDateTime(x.days);
                // A time of exactly midnight is left out: day number 1 gives "1899/12/31" and 1.5
                // gives "1899/12/31 12:00:00".
                if (dt.time() == QTime(0, 0))
                    return dt.date().toString(QStringLiteral("yyyy/MM/dd"));
                return dt.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
            } else if constexpr (std::is_same_v<T, QString>)
                return x;
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromUtf8(x);
            else
                cannotConvert(d, "String");
        },
        d.m_value);
}

// True becomes -1, the automation convention, and fractions are rounded by roundBankers().
qint64 Variant::toInteger() const {
    const Variant& d = deref();
    return std::visit(
        [&](const auto& x) -> qint64 {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, qint64>)
                return x;
            else if constexpr (std::is_same_v<T, bool>)
                return x ? -1 : 0;
            else if constexpr (std::is_same_v<T, double>) {
                // The limit lies just under 2^63, about 9.22e18, since converting a double beyond
                // the range of qint64 is undefined.
                if (!std::isfinite(x) || std::fabs(x) > 9.2e18)
                    cannotConvert(d, "Integer");
                return roundBankers(x);
            } else if constexpr (std::is_same_v<T, DateValue>) {
                // A day number from outside may be anything a double holds.
                if (!std::isfinite(x.days) || std::fabs(x.days) > 9.2e18)
                    cannotConvert(d, "Integer");
                return roundBankers(x.days);
            } else if constexpr (std::is_same_v<T, QString>) {
                bool ok = false;
                // Whole numbers are parsed directly first, because a double would lose digits
                // above 2^53: "9007199254740993" stays exact. Other forms then go through
                // parseNumber(), so "2.5" gives 2 and "$10" gives 16.
                const qint64 n = x.trimmed().toLongLong(&ok);
                if (ok)
                    return n;
                if (auto num = parseNumber(x); num && std::fabs(*num) < 9.2e18)
                    return roundBankers(*num);
                cannotConvert(d, "Integer");
            } else
                cannotConvert(d, "Integer");
        },
        d.m_value);
}

// Text may be true or false in any case, or a number, where nonzero means true. Blank or other
// text throws, as do Null, objects, bytes and arrays.
bool Variant::toBool() const {
    const Variant& d = deref();
    switch (d.type()) {
    case Type::Empty:
        return false;
    case Type::Boolean:
        return std::get<bool>(d.m_value);
    case Type::Integer:
        return std::get<qint64>(d.m_value) != 0;
    case Type::Float:
        return std::get<double>(d.m_value) != 0.0;
    case Type::DateTime:
        return std::get<DateValue>(d.m_value).days != 0.0;
    case Type::Text: {
        const QString t = std::get<QString>(d.m_value).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (auto num = parseNumber(t))
            return *num != 0.0;
        cannotConvert(d, "Boolean");
    }
    default:
        cannotConvert(d, "Boolean");
    }
}

// Keeps True at -1, in line with toInteger(); operator== depends on this when it compares a
// Boolean with a number.
double Variant::toFloat() const {
    const Variant& d = deref();
    switch (d.type()) {
    case Type::Empty:
        return 0.0;
    case Type::Boolean:
        return std::get<bool>(d.m_value) ? -1.0 : 0.0;
    case Type::Integer:
        return double(std::get<qint64>(d.m_value));
    case Type::Float:
        return std::get<double>(d.m_value);
    case Type::DateTime:
        return std::get<DateValue>(d.m_value).days;
    case Type::Text:
        if (auto num = parseNumber(std::get<QString>(d.m_value)))
            return *num;
        cannotConvert(d, "Double");
    default:
        cannotConvert(d, "Double");
    }
}

// Numbers are taken as day counts, so Empty means day 0. Booleans throw, and so does text holding
// just a number such as "45000", because text must match a date format.
double Variant::toDayNumber() const {
    const Variant& d = deref();
    switch (d.type()) {
    case Type::DateTime:
        return std::get<DateValue>(d.m_value).days;
    case Type::Empty:
    case Type::Integer:
    case Type::Float:
        return d.toFloat();
    case Type::Text: {
        const QString t = std::get<QString>(d.m_value).trimmed();
        // A format must match the whole text, so the date-only forms cannot accept a text with a
        // time and silently drop it.
        for (const char* fmt : {"yyyy/MM/dd hh:mm:ss", "yyyy/MM/dd", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd",
                                "yyyy-MM-ddThh:mm:ss"}) {
            const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(fmt));
            if (dt.isValid())
                return DateTimeToDayNumber(dt);
        }
        // Accepts months and days without a leading zero, such as "2024/3/5", which the two-digit
        // formats reject.
        const QDate date = QDate::fromString(t, QStringLiteral("yyyy/M/d"));
        if (date.isValid())
            return DateTimeToDayNumber(QDateTime(date, QTime(0, 0)));
        cannotConvert(d, "Date");
    }
    default:
        cannotConvert(d, "Date");
    }
}

QDateTime Variant::toDateTime() const {
    return DayNumberToDateTime(toDayNumber());
}

QByteArray Variant::toBytes() const {
    const Variant& d = deref();
    switch (d.type()) {
    case Type::Empty:
        return {};
    case Type::Bytes:
        return std::get<QByteArray>(d.m_value);
    case Type::Text:
        return std::get<QString>(d.m_value).toUtf8();
    case Type::Array: {
        // A one-dimensional array of small integers is how byte arrays travel through some peers.
        QByteArray out;
        // Only the low eight bits of an element are kept: 321 becomes 65 and -1 becomes 255. A
        // two-dimensional array makes elements() throw.
        for (const Variant& e : d.elements())
            out.append(char(e.toInteger() & 0xFF));
        return out;
    }
    default:
        cannotConvert(d, "Bytes");
    }
}

// Empty gives a null pointer without an error, so callers must test the result before using it.
std::shared_ptr<AutomationObject> Variant::toObject() const {
    const Variant& d = deref();
    if (auto p = std::get_if<std::shared_ptr<AutomationObject>>(&d.m_value))
        return *p;
    if (d.isEmpty())
        return nullptr;
    cannotConvert(d, "Dispatch");
}

const VariantArrayData& Variant::arrayForRead() const {
    const Variant& d = deref();
    if (auto p = std::get_if<std::shared_ptr<VariantArrayData>>(&d.m_value))
        return **p;
    throw VariantError(QStringLiteral("Variant is not an array"));
}

VariantArrayData& Variant::arrayForWrite() {
    Variant& d = deref();
    auto p = std::get_if<std::shared_ptr<VariantArrayData>>(&d.m_value);
    if (!p)
        throw VariantError(QStringLiteral("Variant is not an array"));
    // Copy on write: other holders of the pointer keep the old contents. Elements are copied as
    // variants, so a nested array stays shared until it is itself written.
    if (p->use_count() > 1)
        *p = std::make_shared<VariantArrayData>(**p);
    return **p;
}

int Variant::dimensions() const {
    return isArray() ? arrayForRead().dims : 0;
}

// Dimensions count from 1. A variant that is not an array throws here, whereas dimensions()
// answers 0 for it.
ArrayBounds Variant::bounds(int dimension) const {
    const VariantArrayData& a = arrayForRead();
    if (dimension < 1 || dimension > a.dims)
        throw VariantError(QStringLiteral("Variant array dimension %1 out of range").arg(dimension));
    return dimension == 1 ? a.first : a.second;
}

namespace {
[[noreturn]] void indexError() {
    throw VariantError(QStringLiteral("Variant or safe array index out of bounds"));
}
} // namespace

const Variant& Variant::at(int index) const {
    const VariantArrayData& a = arrayForRead();
    if (a.dims != 1 || index < a.first.low || index > a.first.high)
        indexError();
    // Subtracting the low bound gives the list position: with bounds 1 to 3, index 1 reads item 0.
    return a.items[index - a.first.low];
}

const Variant& Variant::at(int i, int j) const {
    const VariantArrayData& a = arrayForRead();
    if (a.dims != 2 || i < a.first.low || i > a.first.high || j < a.second.low || j > a.second.high)
        indexError();
    // With rows 1 to 2 and columns 1 to 3, element (2, 3) is at 1 * 3 + 2 = 5, the last of six.
    return a.items[qsizetype(i - a.first.low) * a.second.count() + (j - a.second.low)];
}

// The returned reference points into the array's list, so do not keep it across redim(), which may
// move the elements. Data is separated before the index is checked, even if the check then throws.
Variant& Variant::operator[](int index) {
    VariantArrayData& a = arrayForWrite();
    if (a.dims != 1 || index < a.first.low || index > a.first.high)
        indexError();
    return a.items[index - a.first.low];
}

Variant& Variant::element(int i, int j) {
    VariantArrayData& a = arrayForWrite();
    if (a.dims != 2 || i < a.first.low || i > a.first.high || j < a.second.low || j > a.second.high)
        indexError();
    // Must use the same row-by-row offset as the reading at(i, j).
    return a.items[qsizetype(i - a.first.low) * a.second.count() + (j - a.second.low)];
}

QList<Variant> Variant::elements() const {
    const VariantArrayData& a = arrayForRead();
    if (a.dims != 1)
        throw VariantError(QStringLiteral("Variant array is not one-dimensional"));
    return a.items;
}

// Moves only the upper bound of a one-dimensional array. Going from 1 to 3 up to 1 to 5 keeps
// three elements and appends two default ones; a smaller bound drops elements from the end.
void Variant::redim(int high) {
    VariantArrayData& a = arrayForWrite();
    const qint64 count = qint64(high) - a.first.low + 1;
    // Checked before anything is changed, so a refused bound leaves the array's size and bounds as
    // they were.
    if (a.dims != 1 || count < 0 || count > std::numeric_limits<int>::max())
        throw VariantError(QStringLiteral("Invalid array bounds"));
    a.first.high = high;
    a.items.resize(high - a.first.low + 1);
}

bool Variant::operator==(const Variant& other) const {
    const Variant& a = deref();
    const Variant& b = other.deref();
    if (a.m_value.index() == b.m_value.index()) {
        if (a.isArray()) {
            // Arrays are compared by bounds and contents; comparing m_value directly would only
            // tell whether they share one data block.
            const auto& x = a.arrayForRead();
            const auto& y = b.arrayForRead();
            return x.dims == y.dims && x.first == y.first && x.second == y.second && x.items == y.items;
        }
        // Objects are equal only when they are the same object, since this compares shared
        // pointers.
        return a.m_value == b.m_value;
    }
    // Numbers compare by value across integer, float and Boolean.
    auto numeric = [](const Variant& v) {
        return v.type() == Type::Integer || v.type() == Type::Float || v.type() == Type::Boolean;
    };
    // True equals Integer -1, not 1. A date against a number is false even when the day counts
    // agree.
    if (numeric(a) && numeric(b))
        return a.toFloat() == b.toFloat();
    return false;
}

bool IsNullValue(const Variant& v) {
    return v.isEmpty() || v.isNull();
}

// Turns a failed conversion into empty text, so callers need not handle VariantError; they cannot
// tell such a value from text that is really empty.
QString ScalarText(const Variant& v) {
    const Variant& d = v.deref();
    if (IsNullValue(d) || d.isArray() || d.isObject())
        return QString();
    try {
        return d.toText();
    } catch (const VariantError&) {
        return QString();
    }
}

bool IsEmptyOrNull(const Variant& v) {
    return IsNullValue(v);
}

Variant VarArrayOf(const QList<Variant>& elements) {
    return Variant(elements);
}

} // namespace platform
