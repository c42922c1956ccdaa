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
    QString& packed = m_groups.last().packed;
    packed += QString::number(part[2].size()) + QLatin1Char(':');
    packed += part[2];
    ++m_size;
}

void PrintCountList::clear() {
    m_groups.clear();
    m_size = 0;
}

void PrintCountList::squeeze() {
    for (Group& g : m_groups)
        g.packed.squeeze();
    m_groups.squeeze();
}

Variant PrintCountList::toVariant() const {
    QList<Variant> groups;
    groups.reserve(m_groups.size());
    for (const Group& g : m_groups)
        groups << Variant(QList<Variant>{Variant(g.table), Variant(g.field), Variant(g.packed)});
    return Variant(groups);
}

void PrintCountList::forEachIn(const QString& packed, const std::function<void(const QString&)>& condition) {
    // Written by add alone: every length is followed by ":" and as many characters.
    qsizetype at = 0;
    while (at < packed.size()) {
        const qsizetype colon = packed.indexOf(QLatin1Char(':'), at);
        const qsizetype length = QStringView(packed).sliced(at, colon - at).toLongLong();
        condition(packed.sliced(colon + 1, length));
        at = colon + 1 + length;
    }
}

void PrintCountList::forEach(const std::function<void(const Variant& params)>& count) const {
    for (const Group& g : m_groups)
        forEachIn(g.packed, [&](const QString& c) {
            count(Variant(QList<Variant>{Variant(g.table), Variant(g.field), Variant(c)}));
        });
}

void PrintCountList::forEachCondition(const std::function<void(const QString& condition)>& condition) const {
    for (const Group& g : m_groups)
        forEachIn(g.packed, condition);
}

} // namespace report
