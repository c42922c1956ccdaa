/*
 * Stores the properties of one class and answers lookups through a chain of tables that runs from
 * the class to its bases. Lookups start at the class itself, so its entry hides a base entry of
 * the same name.
 */
#include "platform/components/PropertyTable.h"

namespace platform {

// Adding a name again replaces the entry where it stands. Pointers from find and all lead into
// this list, and an append may move it, so fill the table before handing out pointers.
PropertyTable& PropertyTable::addRaw(const QString& name, const QString& typeName,
                                     std::function<QVariant(const Component&)> get,
                                     std::function<void(Component&, const QVariant&)> set) {
    for (PropertyInfo& e : m_entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            e = PropertyInfo{name, typeName, std::move(get), std::move(set)};
            return *this;
        }
    }
    m_entries.append(PropertyInfo{name, typeName, std::move(get), std::move(set)});
    return *this;
}

const PropertyInfo* PropertyTable::find(const QString& name) const {
    for (const PropertyTable* t = this; t; t = t->m_base) {
        for (const PropertyInfo& e : t->m_entries) {
            if (e.name.compare(name, Qt::CaseInsensitive) == 0)
                return &e;
        }
    }
    return nullptr;
}

QList<const PropertyInfo*> PropertyTable::all() const {
    QList<const PropertyTable*> chain;
    for (const PropertyTable* t = this; t; t = t->m_base)
        chain.prepend(t);
    QList<const PropertyInfo*> out;
    for (const PropertyTable* t : chain) {
        for (const PropertyInfo& e : t->m_entries) {
            // A redefinition in a derived class replaces the base's entry in place.
            const PropertyInfo* winner = find(e.name);
            bool seen = false;
            for (const PropertyInfo* p : out)
                seen = seen || p->name.compare(e.name, Qt::CaseInsensitive) == 0;
            if (!seen)
                out.append(winner);
        }
    }
    return out;
}

bool PropertyTable::inheritsFrom(const QString& className) const {
    for (const PropertyTable* t = this; t; t = t->m_base) {
        if (t->m_className.compare(className, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace platform
