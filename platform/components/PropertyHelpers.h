#pragma once

#include "platform/components/PropertyTable.h"
#include "platform/components/StringList.h"

#include <QStringList>

namespace platform {

// A "TStrings" value: a QStringList, a StringList, or a text whose lines become the items.
QStringList stringsFromVariant(const QVariant& v, const QString& property);
// An ordinal: a number, or one of the names (without regard to case).
int ordinalFromVariant(const QVariant& v, const QStringList& names, const QString& property);

template <class C>
void addStrings(PropertyTable& t, const QString& name, const QString& typeName,
                QStringList (C::*getter)() const, void (C::*setter)(const QStringList&)) {
    t.addRaw(
        name, typeName,
        [getter](const Component& c) { return QVariant::fromValue((static_cast<const C&>(c).*getter)()); },
        [setter, name](Component& c, const QVariant& v) {
            (static_cast<C&>(c).*setter)(stringsFromVariant(v, name));
        });
}

template <class C, class E>
void addEnum(PropertyTable& t, const QString& name, const QString& typeName, E (C::*getter)() const,
             void (C::*setter)(E), const QStringList& names) {
    t.addRaw(
        name, typeName,
        [getter](const Component& c) { return QVariant(int((static_cast<const C&>(c).*getter)())); },
        [setter, name, names](Component& c, const QVariant& v) {
            (static_cast<C&>(c).*setter)(E(ordinalFromVariant(v, names, name)));
        });
}

} // namespace platform
