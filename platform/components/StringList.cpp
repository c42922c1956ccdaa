/*
 * Keeps a list of texts in one QStringList, with lookup and sorting that ignore case through
 * compareText. Loading by setText or setCommaText clears the list and passes each piece to add, so
 * the sort order and the duplicate rule apply to loaded text too. A sorted list must stay in
 * compareText order because findSorted searches it by halves, which is why set and insert throw
 * while sorting is on. Names and values are not stored apart: they are cut out of the line at its
 * first equals sign on each call.
 */
#include "platform/components/StringList.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {
int compareText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

void checkIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}
} // namespace

// "a\r\nb\n\nc" gives "a", "b", an empty line and "c".
QStringList splitLines(const QString& text) {
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            out.append(current);
            current.clear();
            // The LF of a CR LF pair is skipped here, or the pair would end two lines.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current.append(c);
        }
    }
    // Text after the last break counts only if there is some, so "a\n" gives one line and an empty
    // text gives none.
    if (!current.isEmpty())
        out.append(current);
    return out;
}

const QString& StringList::at(int index) const {
    checkIndex(index, count());
    return m_items.at(index);
}

void StringList::set(int index, const QString& s) {
    checkIndex(index, count());
    if (m_sorted)
        throw std::logic_error("Operation not allowed on sorted list");
    m_items[index] = s;
}

// The first place whose text is not less than s serves both as the first match and as the
// insertion point: in "a", "C" the text "B" gives 1 with found false. The answer means nothing on
// an unsorted list.
int StringList::findSorted(const QString& s, bool* found) const {
    auto it = std::lower_bound(m_items.begin(), m_items.end(), s,
                               [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
    *found = it != m_items.end() && compareText(*it, s) == 0;
    return int(it - m_items.begin());
}

int StringList::add(const QString& s) {
    // An unsorted list appends without looking at m_duplicates.
    if (!m_sorted) {
        m_items.append(s);
        return count() - 1;
    }
    bool found = false;
    int at = findSorted(s, &found);
    if (found) {
        if (m_duplicates == Duplicates::Ignore)
            return -1;
        if (m_duplicates == Duplicates::Error)
            throw std::invalid_argument("String list does not allow duplicates");
        // Equal texts go after those already there, keeping the order they came in.
        while (at < count() && compareText(m_items.at(at), s) == 0)
            ++at;
    }
    m_items.insert(at, s);
    return at;
}

void StringList::insert(int index, const QString& s) {
    if (m_sorted)
        throw std::logic_error("Operation not allowed on sorted list");
    // Here the index may equal count(), which appends; checkIndex would refuse it.
    if (index < 0 || index > count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    m_items.insert(index, s);
}

void StringList::remove(int index) {
    checkIndex(index, count());
    m_items.removeAt(index);
}

void StringList::move(int from, int to) {
    checkIndex(from, count());
    checkIndex(to, count());
    m_items.move(from, to);
}

void StringList::exchange(int a, int b) {
    checkIndex(a, count());
    checkIndex(b, count());
    m_items.swapItemsAt(a, b);
}

// A plain scan from the front, so it works sorted or not and gives the first of several matches.
int StringList::indexOf(const QString& s) const {
    for (int i = 0; i < count(); ++i)
        if (compareText(m_items.at(i), s) == 0)
            return i;
    return -1;
}

QString StringList::text() const {
    QString out;
    for (const QString& s : m_items) {
        out += s;
        out += QStringLiteral("\r\n");
    }
    return out;
}

void StringList::setText(const QString& text) {
    m_items.clear();
    for (const QString& line : splitLines(text))
        add(line);
}

QString StringList::delimitedText(QChar delimiter) const {
    QStringList parts;
    for (const QString& s : m_items) {
        // An empty item is quoted as well, since a list of one empty text would otherwise give the
        // same result as an empty list.
        const bool quote = s.isEmpty() || s.contains(delimiter) || s.contains(u'"') ||
                           std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= 32; });
        if (quote) {
            QString q = s;
            q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            parts.append(u'"' + q + u'"');
        } else {
            parts.append(s);
        }
    }
    return parts.join(delimiter);
}

QString StringList::commaText() const {
    return delimitedText(u',');
}

// The text a b,"c ""d""", gives four items: a, b, c "d" and an empty one for the comma at the end.
void StringList::setCommaText(const QString& text) {
    // Blanks separate items too, except inside double quotes.
    m_items.clear();
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipSpace = [&] {
        while (i < n && text.at(i).unicode() <= 32)
            ++i;
    };
    skipSpace();
    while (i < n) {
        QString item;
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // A doubled quote inside quotes stands for one quote character and does not
                    // end the item.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            // At a comma this reads nothing and the item is empty, as between the commas of
            // "a,,b"; the comma is consumed below, so the loop still advances.
            while (i < n && text.at(i) != u',' && text.at(i).unicode() > 32)
                item += text.at(i++);
        }
        add(item);
        skipSpace();
        if (i < n && text.at(i) == u',') {
            ++i;
            skipSpace();
            // The loop would end here without the empty item that follows a closing comma.
            if (i == n)
                add(QString());
        }
    }
}

QString StringList::name(int index) const {
    const QString& s = at(index);
    const qsizetype eq = s.indexOf(u'=');
    return eq < 0 ? QString() : s.left(eq);
}

// Only the first equals sign divides the line: "a=b=c" has the name "a" and the value "b=c".
QString StringList::valueFromIndex(int index) const {
    const QString& s = at(index);
    const qsizetype eq = s.indexOf(u'=');
    return eq < 0 ? QString() : s.mid(eq + 1);
}

int StringList::indexOfName(const QString& name) const {
    for (int i = 0; i < count(); ++i) {
        const QString& s = m_items.at(i);
        const qsizetype eq = s.indexOf(u'=');
        // A line without an equals sign does not match, even when the name looked for is empty.
        if (eq >= 0 && compareText(s.left(eq), name) == 0)
            return i;
    }
    return -1;
}

QString StringList::value(const QString& name) const {
    const int i = indexOfName(name);
    return i < 0 ? QString() : valueFromIndex(i);
}

void StringList::setValue(const QString& name, const QString& value) {
    const int i = indexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            m_items.removeAt(i);
        return;
    }
    const QString line = name + u'=' + value;
    if (i >= 0 && !m_sorted)
        m_items[i] = line;
    else {
        // The new line may belong elsewhere in the order, so add has to place it. The old one goes
        // first, or changing "a=x" to "a=X" would meet it as a duplicate.
        if (i >= 0)
            m_items.removeAt(i);
        add(line);
    }
}

void StringList::setSorted(bool on) {
    if (on == m_sorted)
        return;
    // Switching on sorts at once because findSorted depends on it; switching off leaves the items
    // as they are.
    m_sorted = on;
    if (on)
        sort();
}

void StringList::sort() {
    // Stable, so texts that differ only in case keep their relative order, as they do in add.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
}

} // namespace platform
