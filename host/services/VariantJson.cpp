/*
 * Turns a Variant into compact JSON text and back by two recursive converters, toJson and
 * fromJson, which encode and decode wrap. The text is a JSON array holding exactly one value, so 5
 * is stored as [5] and an array of 1 and 2 as [[1,2]]. JSON knows fewer kinds than Variant, so
 * some values return in another form: an empty value as null, a whole float as an integer.
 */
#include "host/services/VariantJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace host::VariantJson {

using platform::Variant;

namespace {

QJsonValue toJson(const Variant& value) {
    const Variant& v = value.deref();
    switch (v.type()) {
    case Variant::Type::Empty:
        return QJsonValue(QJsonValue::Undefined);
    case Variant::Type::Null:
        return QJsonValue(QJsonValue::Null);
    case Variant::Type::Integer:
        return QJsonValue(qint64(v.toInteger()));
    case Variant::Type::Boolean:
        return QJsonValue(v.toBool());
    case Variant::Type::Float:
        return QJsonValue(v.toFloat());
    case Variant::Type::Text:
        return QJsonValue(v.toText());
    case Variant::Type::Array: {
        if (v.dimensions() != 1)
            throw platform::VariantError(
                QStringLiteral("A saved condition value cannot be a two-dimensional array"));
        QJsonArray a;
        // Walks the array by its own bounds, but JSON keeps positions alone, so an array with
        // bounds 1 to 3 comes back as 0 to 2.
        for (int i = v.lowBound(); i <= v.highBound(); ++i) {
            const QJsonValue e = toJson(v.at(i));
            a.append(e.isUndefined() ? QJsonValue(QJsonValue::Null) : e);
        }
        return a;
    }
    default:
        throw platform::VariantError(
            QStringLiteral("A saved condition value cannot be of type %1").arg(v.typeName()));
    }
}

Variant fromJson(const QJsonValue& j) {
    switch (j.type()) {
    case QJsonValue::Null:
        return Variant::null();
    case QJsonValue::Bool:
        return Variant(j.toBool());
    case QJsonValue::Double: {
        const double d = j.toDouble();
        // JSON has one number type, so the value decides: 3.0 becomes the integer 3 and 3.5 stays
        // a float. The limit lies just below 2^53, up to which a double holds each whole number
        // exactly; from 9e15 on the result is a float.
        if (d == double(qint64(d)) && std::abs(d) < 9e15)
            return Variant(qint64(d));
        return Variant(d);
    }
    case QJsonValue::String:
        return Variant(j.toString());
    case QJsonValue::Array: {
        const QJsonArray a = j.toArray();
        Variant v = Variant::array(0, int(a.size()) - 1);
        for (int i = 0; i < a.size(); ++i)
            v[i] = fromJson(a.at(i));
        return v;
    }
    default:
        return Variant();
    }
}

} // namespace

QString encode(const Variant& value) {
    QJsonArray wrapper; // a top-level scalar needs a container in JSON text
    const QJsonValue j = toJson(value);
    wrapper.append(j.isUndefined() ? QJsonValue(QJsonValue::Null) : j);
    return QString::fromUtf8(QJsonDocument(wrapper).toJson(QJsonDocument::Compact));
}

Variant decode(const QString& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw platform::VariantError(QStringLiteral("Malformed saved condition value: %1 at offset %2")
                                         .arg(error.errorString())
                                         .arg(error.offset));
    // An object, [] and [1,2] are all refused here, since encode writes one value in the brackets.
    if (!doc.isArray() || doc.array().size() != 1)
        throw platform::VariantError(
            QStringLiteral("Malformed saved condition value: expected one value in brackets, found %1")
                .arg(doc.isArray() ? QStringLiteral("%1 values").arg(doc.array().size())
                                   : QStringLiteral("an object")));
    return fromJson(doc.array().at(0));
}

} // namespace host::VariantJson
