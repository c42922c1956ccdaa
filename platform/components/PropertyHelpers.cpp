/*
 * Turns loosely typed property values into string lists or range-checked ordinals for the setters
 * that addStrings and addEnum register, raising a PropertyError that names the property when no
 * accepted form fits.
 */
#include "platform/components/PropertyHelpers.h"

namespace platform {

QStringList stringsFromVariant(const QVariant& v, const QString& property) {
    if (v.metaType() == QMetaType::fromType<QStringList>())
        return v.toStringList();
    if (v.canConvert<StringList>() && v.metaType() == QMetaType::fromType<StringList>())
        return v.value<StringList>().toList();
    if (v.metaType() == QMetaType::fromType<QString>())
        return splitLines(v.toString());
    if (v.metaType() == QMetaType::fromType<QVariantList>()) {
        QStringList out;
        for (const QVariant& e : v.toList())
            out.append(e.toString());
        return out;
    }
    // An unset value gives an empty list rather than an error. A null QString doesn't get this
    // far, as the text branch above takes it.
    if (!v.isValid() || v.isNull())
        return {};
    throw PropertyError(QStringLiteral("Invalid value for property \"%1\"").arg(property));
}

int ordinalFromVariant(const QVariant& v, const QStringList& names, const QString& property) {
    if (v.metaType() == QMetaType::fromType<QString>()) {
        const QString s = v.toString().trimmed();
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).compare(s, Qt::CaseInsensitive) == 0)
                return i;
        // Names are tried before digits. With the names roHorizontal and roVertical, " ROVERTICAL
        // " and "1" both give 1, while "2" is out of range and ends in the throw.
        bool ok = false;
        const int n = s.toInt(&ok);
        if (ok && n >= 0 && n < names.size())
            return n;
    } else {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok && n >= 0 && n < names.size())
            return n;
    }
    throw PropertyError(QStringLiteral("Invalid value for property \"%1\"").arg(property));
}

} // namespace platform
