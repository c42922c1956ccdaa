/*
 * Moves property values between components and the typed StreamValue form. Reading goes through
 * streamValueOf and writing through applyStreamValue; both look the property up in the component's
 * table and let streamedAs choose the form, so the two directions agree on what can be streamed.
 * Fonts, pens and brushes travel as records of named fields, which are applied on top of the
 * component's current value. Failures are raised as StreamError with an offset, which is 0 when a
 * component is being read and there is no stream position.
 */
#include "platform/components/ComponentStream.h"

#include "platform/components/Font.h"
#include "platform/components/PenBrush.h"

#include <limits>

namespace platform {

StreamValue StreamValue::ofInteger(qint64 v) {
    StreamValue s;
    s.kind = Integer;
    s.integer = v;
    return s;
}
StreamValue StreamValue::ofDouble(double v) {
    StreamValue s;
    s.kind = Double;
    s.real = v;
    return s;
}
StreamValue StreamValue::ofBoolean(bool v) {
    StreamValue s;
    s.kind = Boolean;
    s.boolean = v;
    return s;
}
StreamValue StreamValue::ofText(const QString& v) {
    StreamValue s;
    s.kind = Text;
    s.text = v;
    return s;
}
StreamValue StreamValue::ofStrings(const QStringList& v) {
    StreamValue s;
    s.kind = Strings;
    s.strings = v;
    return s;
}
StreamValue StreamValue::ofRecord(std::vector<StreamProperty> fields) {
    StreamValue s;
    s.kind = Record;
    s.record = std::move(fields);
    return s;
}

// The article is part of each phrase because wrongKind puts it straight into a sentence, as in
// "takes an integer, the stream holds a text".
QString StreamValue::kindName() const {
    switch (kind) {
    case Integer:
        return QStringLiteral("an integer");
    case Double:
        return QStringLiteral("a number");
    case Boolean:
        return QStringLiteral("a Boolean");
    case Text:
        return QStringLiteral("a text");
    case Strings:
        return QStringLiteral("a list of texts");
    case Record:
        return QStringLiteral("a record");
    }
    return {};
}

// Compares the kind first and then just the member which that kind uses. An Integer 1 and a Double
// 1.0 are therefore unequal, even though applyStreamValue accepts either for a floating-point
// property. Doubles are compared exactly, without a tolerance.
bool StreamValue::operator==(const StreamValue& o) const {
    if (kind != o.kind)
        return false;
    switch (kind) {
    case Integer:
        return integer == o.integer;
    case Double:
        return real == o.real;
    case Boolean:
        return boolean == o.boolean;
    case Text:
        return text == o.text;
    case Strings:
        return strings == o.strings;
    case Record:
        return record == o.record;
    }
    return false;
}

namespace {

enum class Streamed { Integer, Double, Boolean, Text, Strings, Font, Pen, Brush, No };

bool typeIs(const QString& type, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (type.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Chooses the form by the published type name first and by the type of the current value second.
// Properties without a setter are left out, since they could not be restored, and so are events,
// recognised by a type name ending in "Event". A new type with a structure of its own needs a case
// here, in streamValueOf and in applyStreamValue.
Streamed streamedAs(const Component& c, const PropertyInfo& p) {
    const QString& t = p.typeName;
    if (!p.set || t.endsWith(QLatin1String("Event"), Qt::CaseInsensitive))
        return Streamed::No;
    if (typeIs(t, {"Boolean"}))
        return Streamed::Boolean;
    if (typeIs(t, {"Double", "Real", "Extended", "Single"}))
        return Streamed::Double;
    if (typeIs(t, {"string", "TCaption", "TComponentName", "TFileName", "WideString", "AnsiString"}))
        return Streamed::Text;
    if (typeIs(t, {"TStrings"}))
        return Streamed::Strings;
    if (typeIs(t, {"TFont"}))
        return Streamed::Font;
    if (typeIs(t, {"TPen"}))
        return Streamed::Pen;
    if (typeIs(t, {"TBrush"}))
        return Streamed::Brush;
    // Other type names are judged by the value the getter returns. Enumerations registered with
    // addEnum return an int and so stream as their ordinal. A component reference from addObject
    // returns a QObject pointer and ends up as No.
    switch (p.get(c).metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Streamed::Integer;
    default:
        return Streamed::No;
    }
}

// Finds the property without regard to case, base class tables included, and throws instead of
// returning null. The reference points into the property table, not to a copy.
const PropertyInfo& info(const Component& c, const QString& property, qint64 offset) {
    const PropertyInfo* p = c.properties().find(property);
    if (!p)
        throw StreamError(QStringLiteral("%1 has no property \"%2\"").arg(c.className(), property), offset);
    return *p;
}

// Offset 0 means that the field has no stream position of its own; applyRecord then reports the
// position of the whole record.
StreamProperty field(const char* name, StreamValue v) {
    return StreamProperty{QString::fromLatin1(name), std::move(v), 0};
}

// Marked noreturn because callers rely on it to leave: after the call they go on to use the value
// as if its kind were right.
[[noreturn]] void wrongKind(const QString& property, const char* expected, const StreamValue& v,
                            qint64 offset) {
    throw StreamError(QStringLiteral("Property \"%1\" takes %2, the stream holds %3")
                          .arg(property, QLatin1String(expected), v.kindName()),
                      offset);
}

// The limits are inclusive and tested in 64 bits before the value is narrowed. With the full int
// range, 2147483648 is refused here instead of turning into a negative number. Callers must pass
// limits that fit an int themselves, or the final cast could lose bits.
int integerIn(const QString& property, const StreamValue& v, qint64 low, qint64 high, qint64 offset) {
    if (v.kind != StreamValue::Integer)
        wrongKind(property, "an integer", v, offset);
    if (v.integer < low || v.integer > high)
        throw StreamError(QStringLiteral("Property \"%1\" is %2, outside %3 to %4")
                              .arg(property)
                              .arg(v.integer)
                              .arg(low)
                              .arg(high),
                          offset);
    return int(v.integer);
}

// The limits for values with no narrower range of their own, such as colours and plain integer
// properties. They are qint64 so that integerIn compares them without conversion.
constexpr qint64 intLow = std::numeric_limits<int>::min();
constexpr qint64 intHigh = std::numeric_limits<int>::max();

// Applies the fields of a record to a value of type T through setters chosen by field name.
template <class T, class Apply>
T applyRecord(const QString& property, T value, const StreamValue& v, qint64 offset, Apply apply) {
    // The value parameter is a copy that starts as the property's current value. Fields missing
    // from the record keep what they had, and an exception halfway leaves the component as it was,
    // because the copy is returned only after the last field.
    if (v.kind != StreamValue::Record)
        wrongKind(property, "a record", v, offset);
    for (const StreamProperty& f : v.record) {
        // The qualified name is for messages, for example "Font.Size", while the callback picks
        // the setter by the short name. If a field occurs twice, the later one wins.
        const QString name = property + QLatin1Char('.') + f.name;
        const qint64 at = f.offset ? f.offset : offset;
        // The callback returns false just for a name it doesn't know; a bad value makes it throw
        // with the qualified name.
        if (!apply(value, f.name, name, f.value, at))
            throw StreamError(QStringLiteral("Property \"%1\" has no field \"%2\"").arg(property, f.name),
                              at);
    }
    return value;
}

// Field names are matched exactly, with case, unlike property names. They must stay the same as
// those streamValueOf writes for a font, or a font written here could not be read back.
Font fontFrom(const QString& property, Font font, const StreamValue& v, qint64 offset) {
    return applyRecord(property, font, v, offset,
                       [](Font& f, const QString& key, const QString& name, const StreamValue& x, qint64 at) {
                           if (key == QLatin1String("Name")) {
                               if (x.kind != StreamValue::Text)
                                   wrongKind(name, "a text", x, at);
                               f.setName(x.text);
                           } else if (key == QLatin1String("Size")) {
                               f.setSize(integerIn(name, x, 1, 1000, at));
                           } else if (key == QLatin1String("Color")) {
                               f.setColor(integerIn(name, x, intLow, intHigh, at));
                           } else if (key == QLatin1String("Style")) {
                               f.setStyle(integerIn(name, x, 0, 15, at));
                           } else if (key == QLatin1String("Charset")) {
                               f.setCharset(integerIn(name, x, 0, 255, at));
                           } else {
                               // Makes applyRecord raise the "has no field" error, so an unknown
                               // field is reported rather than skipped.
                               return false;
                           }
                           return true;
                       });
}

// Style and Mode arrive as ordinals and are checked against the length of their name lists before
// the cast to the enumeration. With a list of five names, 0 to 4 would pass and 5 would be
// refused.
Pen penFrom(const QString& property, Pen pen, const StreamValue& v, qint64 offset) {
    return applyRecord(property, pen, v, offset,
                       [](Pen& p, const QString& key, const QString& name, const StreamValue& x, qint64 at) {
                           if (key == QLatin1String("Color"))
                               p.setColor(integerIn(name, x, intLow, intHigh, at));
                           else if (key == QLatin1String("Width"))
                               p.setWidth(integerIn(name, x, 0, 100, at));
                           else if (key == QLatin1String("Style"))
                               p.setStyle(PenStyle(integerIn(name, x, 0, penStyleNames().size() - 1, at)));
                           else if (key == QLatin1String("Mode"))
                               p.setMode(PenMode(integerIn(name, x, 0, penModeNames().size() - 1, at)));
                           else
                               return false;
                           return true;
                       });
}

// Works like penFrom with the two fields of a brush; the style is likewise limited by its name
// list before the cast.
Brush brushFrom(const QString& property, Brush brush, const StreamValue& v, qint64 offset) {
    return applyRecord(
        property, brush, v, offset,
        [](Brush& b, const QString& key, const QString& name, const StreamValue& x, qint64 at) {
            if (key == QLatin1String("Color"))
                b.setColor(integerIn(name, x, intLow, intHigh, at));
            else if (key == QLatin1String("Style"))
                b.setStyle(BrushStyle(integerIn(name, x, 0, brushStyleNames().size() - 1, at)));
            else
                return false;
            return true;
        });
}

} // namespace

// The property is read once for its value, and streamedAs may read it again to find its type, so a
// getter should have no side effects.
StreamValue streamValueOf(const Component& c, const QString& property) {
    const PropertyInfo& p = info(c, property, 0);
    const QVariant v = p.get(c);
    switch (streamedAs(c, p)) {
    case Streamed::Integer:
        return StreamValue::ofInteger(v.toLongLong());
    case Streamed::Double:
        return StreamValue::ofDouble(v.toDouble());
    case Streamed::Boolean:
        return StreamValue::ofBoolean(v.toBool());
    case Streamed::Text:
        return StreamValue::ofText(v.toString());
    case Streamed::Strings:
        return StreamValue::ofStrings(v.toStringList());
    // A font is split into plain texts and integers. A field added here needs a matching branch in
    // fontFrom, which rejects names it doesn't know; the same goes for pens with penFrom and
    // brushes with brushFrom.
    case Streamed::Font: {
        const Font f = v.value<Font>();
        return StreamValue::ofRecord({field("Name", StreamValue::ofText(f.name())),
                                      field("Size", StreamValue::ofInteger(f.size())),
                                      field("Color", StreamValue::ofInteger(f.color())),
                                      field("Style", StreamValue::ofInteger(f.style())),
                                      field("Charset", StreamValue::ofInteger(f.charset()))});
    }
    case Streamed::Pen: {
        const Pen pen = v.value<Pen>();
        return StreamValue::ofRecord({field("Color", StreamValue::ofInteger(pen.color())),
                                      field("Width", StreamValue::ofInteger(pen.width())),
                                      field("Style", StreamValue::ofInteger(pen.style())),
                                      field("Mode", StreamValue::ofInteger(pen.mode()))});
    }
    case Streamed::Brush: {
        const Brush b = v.value<Brush>();
        return StreamValue::ofRecord({field("Color", StreamValue::ofInteger(b.color())),
                                      field("Style", StreamValue::ofInteger(b.style()))});
    }
    case Streamed::No:
        break;
    }
    throw StreamError(
        QStringLiteral("Property \"%1\" of %2 (%3) is not streamed").arg(p.name, c.className(), p.typeName),
        0);
}

// The new value is checked and built completely before the setter is called at the end. A wrong
// kind, an unknown field or a number out of range therefore throws while the component is still
// unchanged.
void applyStreamValue(Component& c, const QString& property, const StreamValue& value, qint64 offset) {
    const PropertyInfo& p = info(c, property, offset);
    QVariant v;
    switch (streamedAs(c, p)) {
    case Streamed::Integer:
        // This checks just that the number fits an int. For an enumeration the tighter check comes
        // later, in the setter that addEnum registered: an ordinal of 7 with two names passes here
        // and fails there.
        v = integerIn(p.name, value, intLow, intHigh, offset);
        break;
    case Streamed::Double:
        // Integers are numbers too; a writer may have stored a whole number as one.
        if (value.kind == StreamValue::Integer)
            v = double(value.integer);
        else if (value.kind == StreamValue::Double)
            v = value.real;
        else
            wrongKind(p.name, "a number", value, offset);
        break;
    case Streamed::Boolean:
        if (value.kind != StreamValue::Boolean)
            wrongKind(p.name, "a Boolean", value, offset);
        v = value.boolean;
        break;
    case Streamed::Text:
        if (value.kind != StreamValue::Text)
            wrongKind(p.name, "a text", value, offset);
        v = value.text;
        break;
    case Streamed::Strings:
        if (value.kind != StreamValue::Strings)
            wrongKind(p.name, "a list of texts", value, offset);
        v = value.strings;
        break;
    case Streamed::Font:
        // The current font is the starting point, so a record holding just Size changes the size
        // and keeps the name, colour and style.
        v = QVariant::fromValue(fontFrom(p.name, p.get(c).value<Font>(), value, offset));
        break;
    case Streamed::Pen:
        v = QVariant::fromValue(penFrom(p.name, p.get(c).value<Pen>(), value, offset));
        break;
    case Streamed::Brush:
        v = QVariant::fromValue(brushFrom(p.name, p.get(c).value<Brush>(), value, offset));
        break;
    case Streamed::No:
        throw StreamError(QStringLiteral("Property \"%1\" of %2 is not streamed").arg(p.name, c.className()),
                          offset);
    }
    // A PropertyError from the setter's own conversion knows no stream position. It is turned into
    // a StreamError here so that callers get the offset with the same text; other exceptions pass
    // through unchanged.
    try {
        p.set(c, v);
    } catch (const PropertyError& e) {
        throw StreamError(e.text(), offset);
    }
}

} // namespace platform
