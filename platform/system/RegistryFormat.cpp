/*
 * Converts between the text of a registry store file and a list of keys with their values. parse()
 * merges sections whose paths differ just in case or separators, and serialise() writes the list
 * back so that parse() reads the same values. Comments and ignored lines are not kept in the list,
 * so they do not survive such a round trip.
 */
#include "platform/system/RegistryFormat_p.h"

#include <QHash>
#include <QStringList>

namespace platform::registry_detail {

// Empty parts are dropped, so "/Software//NRV\" becomes "Software\NRV", and a path of separators
// alone becomes empty.
QString normaliseKeyPath(const QString& path) {
    QStringList parts;
    QString part;
    for (QChar c : path) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/')) {
            if (!part.isEmpty())
                parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.isEmpty())
        parts.append(part);
    return parts.join(QLatin1Char('\\'));
}

// Expects a path that has been through normaliseKeyPath(); other separators would not match.
qsizetype findKey(const QList<Key>& keys, const QString& normalisedPath) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].path.compare(normalisedPath, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype findValue(const Key& key, const QString& name) {
    for (qsizetype i = 0; i < key.values.size(); ++i) {
        if (key.values[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

bool parseDWord(const QString& digits, quint32* out) {
    bool ok = false;
    const QString d = digits.trimmed();
    qulonglong v = d.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? d.mid(2).toULongLong(&ok, 16)
                                                                          : d.toULongLong(&ok, 10);
    // Accepts up to 4294967295; anything larger fails and leaves *out untouched.
    if (!ok || v > 0xFFFFFFFFull)
        return false;
    *out = quint32(v);
    return true;
}

// Never fails: whatever is neither quoted nor a valid dword is kept as trimmed text, so
// "dword:abc" reads as that text.
Value parseValue(const QString& name, const QString& raw) {
    Value v;
    v.name = name == QLatin1String("@") ? QString() : name;
    const QString t = raw.trimmed();
    // The quoted form is tested first, which is how "dword:1" in quotes stays a text. Two
    // characters are required so that a lone quote is not taken for a pair.
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) {
        v.text = t.mid(1, t.size() - 2);
        return v;
    }
    quint32 dw = 0;
    if (t.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive) && parseDWord(t.mid(6), &dw)) {
        v.isDWord = true;
        v.dword = dw;
        // The decimal text is filled in as well, so string reads need no case for dwords:
        // "dword:0x10" gives "16".
        v.text = QString::number(dw);
        return v;
    }
    v.text = t;
    return v;
}

} // namespace

QList<Key> parse(const QString& text) {
    QList<Key> keys;
    QHash<QString, qsizetype> index; // case-folded path -> position in keys
    qsizetype current = -1;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString path = normaliseKeyPath(t.mid(1, t.size() - 2));
            const QString folded = path.toCaseFolded();
            // A known path makes its existing key current again, so a repeated section adds its
            // values there. Positions are stored rather than pointers because appending may move
            // the keys.
            current = index.value(folded, -1);
            if (current < 0) {
                keys.append(Key{path, {}});
                current = keys.size() - 1;
                index.insert(folded, current);
            }
            continue;
        }
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // Drops lines with no "=", with an empty name, or ahead of the first section.
        if (eq <= 0 || current < 0)
            continue;
        keys[current].values.append(parseValue(t.left(eq).trimmed(), t.mid(eq + 1)));
    }
    return keys;
}

QString serialise(const QList<Key>& keys) {
    QString out;
    for (const Key& k : keys) {
        out += QLatin1Char('[') + k.path + QStringLiteral("]\n");
        for (const Value& v : k.values) {
            out += v.name.isEmpty() ? QStringLiteral("@") : v.name;
            out += QLatin1Char('=');
            if (v.isDWord)
                out += QStringLiteral("dword:") + QString::number(v.dword);
            else if (v.text != v.text.trimmed() || v.text.startsWith(QLatin1Char('"')) ||
                     v.text.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive))
                out += QLatin1Char('"') + v.text + QLatin1Char('"');
            else
                out += v.text;
            out += QLatin1Char('\n');
        }
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace platform::registry_detail
