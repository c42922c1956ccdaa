/*
 * Looks up settings in a list of name=value lines and cuts compound setting texts into their
 * parts. TTemple holds the lines and searches them afresh on each lookup, so a changed list takes
 * effect at once. The parse functions work on the text alone and keep no state; parseFilter2
 * leaves the cutting of each entry to splitDataFieldEntry.
 */
#include "marks/Temple.h"

#include "platform/components/PropertyHelpers.h"

namespace marks {

TTemple::TTemple(platform::Component* owner, const QStringList& values)
    : platform::Component(owner), m_values(values) {}

QString TTemple::value(const QString& name) const {
    for (const QString& line : m_values) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without "=" is skipped. Blanks around the name do not count, but the value comes
        // back untrimmed: " Name = a" looked up as "name" gives " a".
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

const platform::PropertyTable& TTemple::staticProperties() {
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t(QStringLiteral("TTemple"), &platform::Component::staticProperties());
        platform::addStrings(t, QStringLiteral("Values"), QStringLiteral("TStrings"), &TTemple::values,
                             &TTemple::setValues);
        return t;
    }();
    return table;
}

MarkFilter1 parseFilter1(const QString& value) {
    // "T|m|12|x|y" gives the number 12 and the filter text "x|y". QStringList::value answers an
    // empty string past the end, so a shorter text needs no length checks here.
    const QStringList parts = value.split(QLatin1Char('|'));
    MarkFilter1 f;
    f.tableName = parts.value(0).trimmed();
    f.markFile = parts.value(1).trimmed();
    bool ok = false;
    const int n = parts.value(2).trimmed().toInt(&ok);
    if (ok)
        f.number = n;
    // The filter text may itself hold "|".
    f.filterText = parts.size() > 3 ? parts.mid(3).join(QLatin1Char('|')).trimmed() : QString();
    return f;
}

DataFieldEntry splitDataFieldEntry(const QString& entry) {
    DataFieldEntry e;
    e.entry = entry;
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    // Only the first "=" divides: "a=b=c" gives the lead "a" and the field "b=c". Without one the
    // whole entry is lead.
    e.lead = eq < 0 ? entry : entry.left(eq);
    e.field = eq < 0 ? QString() : entry.mid(eq + 1);
    return e;
}

QList<DataFieldEntry> parseFilter2(const QString& value) {
    QList<DataFieldEntry> out;
    for (const QString& part : value.split(QLatin1Char('|'))) {
        if (!part.trimmed().isEmpty())
            out.append(splitDataFieldEntry(part));
    }
    return out;
}

QString marksIniPath(const QString& exePath) {
    QString path = exePath.trimmed();
    if (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The later of the two kinds of separator counts. With neither, both searches give -1, so
    // left(0) is empty and the result is the bare file name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.left(cut + 1) + QStringLiteral("Marks.ini");
}

} // namespace marks
