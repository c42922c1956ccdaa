#include "report/PrintCountList.h"

namespace report {

using platform::Variant;

void PrintCountList::add(const Variant& params) {
    const Variant& p = params.deref();
    // A count of another shape travels with empty names, so the server refuses the run's counts.
    QString part[3];
    if (p.isArray() && p.dimensions() == 1 && p.count() >= 3)
        for (int i = 0; i < 3; ++i)
            part[i] = platform::ScalarText(p.at(p.lowBound() + i));
    if (m_groups.isEmpty() || m_groups.last().table != part[0] || m_groups.last().field != part[1])
        m_groups.append({part[0], part[1], {}});
    m_groups.last().conditions << part[2];
    ++m_size;
}

void PrintCountList::clear() {
    m_groups.clear();
    m_size = 0;
}

Variant PrintCountList::toVariant() const {
    QList<Variant> groups;
    for (const Group& g : m_groups) {
        QList<Variant> conditions;
        conditions.reserve(g.conditions.size());
        for (const QString& c : g.conditions)
            conditions << Variant(c);
        groups << Variant(QList<Variant>{Variant(g.table), Variant(g.field), Variant(conditions)});
    }
    return Variant(groups);
}

QList<Variant> PrintCountList::each() const {
    QList<Variant> out;
    for (const Group& g : m_groups)
        for (const QString& c : g.conditions)
            out << Variant(QList<Variant>{Variant(g.table), Variant(g.field), Variant(c)});
    return out;
}

} // namespace report
