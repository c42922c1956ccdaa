/*
 * Parses a mask into a list of positions, one for each character shown, and edits pictures in
 * which index i belongs to position i. After construction the methods only read that list; the
 * picture itself stays with the caller and must be at least length() characters long for the
 * editing steps. Those steps find their target with nextInput or previousInput, which hop over
 * literals, and overwrite in place, so a picture never grows or shrinks.
 */
#include "platform/components/MaskFormat.h"

#include <QStringList>

namespace platform {

namespace {
// Splits at semicolons not escaped with a backslash; the escapes stay in the fields.
QStringList maskFields(const QString& editMask) {
    // Starts with one empty field, so the mask field exists even for an empty string.
    QStringList fields{QString()};
    for (qsizetype i = 0; i < editMask.size(); ++i) {
        const QChar c = editMask.at(i);
        // The backslash is kept so that the constructor still sees the escape; a backslash at the
        // very end counts as an ordinary character.
        if (c == u'\\' && i + 1 < editMask.size()) {
            fields.last() += c;
            fields.last() += editMask.at(++i);
        } else if (c == u';') {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

bool isInputChar(QChar c) {
    return QStringLiteral("09#LlAaCc").contains(c);
}
} // namespace

MaskFormat::MaskFormat(const QString& editMask) {
    const QStringList fields = maskFields(editMask);
    // Anything but 0 saves the literals, an empty field included.
    if (fields.size() > 1)
        m_saveLiterals = fields.at(1).trimmed() != QStringLiteral("0");
    // Not trimmed, so a space can be the blank.
    if (fields.size() > 2 && !fields.at(2).isEmpty())
        m_blank = fields.at(2).at(0);
    const QString mask = fields.at(0);
    // Holds for the positions that follow: in ">LL<>L" the first two letters become upper case and
    // the third stays as typed.
    int caseMode = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'!')
            continue;
        // Has to be tested before the single signs, or "<>" would end as upper case.
        if (c == u'<' && i + 1 < mask.size() && mask.at(i + 1) == u'>') {
            caseMode = 0;
            ++i;
            continue;
        }
        if (c == u'>') {
            caseMode = 1;
            continue;
        }
        if (c == u'<') {
            caseMode = 2;
            continue;
        }
        // Makes "\9" a fixed 9 instead of a digit position.
        if (c == u'\\' && i + 1 < mask.size()) {
            m_positions.append(Position{mask.at(++i), true, 0});
            continue;
        }
        if (c == u'_') {
            m_positions.append(Position{u' ', true, 0});
            continue;
        }
        m_positions.append(Position{c, !isInputChar(c), caseMode});
    }
}

// Looks at the mask character alone, so the caller must rule out literals first: an escaped 0
// would otherwise accept digits.
bool MaskFormat::accepts(const Position& p, QChar ch) const {
    switch (p.ch.unicode()) {
    case '0':
    case '9':
        return ch.isDigit();
    case '#':
        return ch.isDigit() || ch == u'+' || ch == u'-';
    case 'L':
    case 'l':
        return ch.isLetter();
    case 'A':
    case 'a':
        return ch.isLetterOrNumber();
    case 'C':
    case 'c':
        return ch.isPrint();
    default:
        return false;
    }
}

QChar MaskFormat::applyCase(const Position& p, QChar ch) const {
    return p.caseMode == 1 ? ch.toUpper() : p.caseMode == 2 ? ch.toLower() : ch;
}

QString MaskFormat::emptyPicture() const {
    QString s;
    for (const Position& p : m_positions)
        s += p.literal ? p.ch : m_blank;
    return s;
}

// j walks the text and i the mask. With saved literals j also steps over each literal's place,
// unchecked, so "12/34" fits 99/99; without them "1234" gives the same picture. Missing or refused
// characters become blanks and do not shift the rest.
QString MaskFormat::pictureFromText(const QString& text) const {
    QString s;
    qsizetype j = 0;
    for (int i = 0; i < length(); ++i) {
        const Position& p = m_positions.at(i);
        if (p.literal) {
            s += p.ch;
            if (m_saveLiterals)
                ++j;
            continue;
        }
        const QChar c = j < text.size() ? text.at(j) : m_blank;
        ++j;
        s += (c == u' ' || c == m_blank || !accepts(p, c)) ? m_blank : applyCase(p, c);
    }
    return s;
}

// The length depends only on the mask: "20__/__/__" gives "20  /  /  ", or 20 and six spaces when
// literals are not saved. A typed character equal to the blank also reads as a space.
QString MaskFormat::textFromPicture(const QString& picture) const {
    QString s;
    for (int i = 0; i < length(); ++i) {
        const Position& p = m_positions.at(i);
        const QChar c = i < picture.size() ? picture.at(i) : m_blank;
        if (p.literal) {
            if (m_saveLiterals)
                s += p.ch;
        } else {
            s += c == m_blank ? QChar(u' ') : c;
        }
    }
    return s;
}

int MaskFormat::nextInput(int from) const {
    for (int i = qMax(0, from); i < length(); ++i)
        if (!m_positions.at(i).literal)
            return i;
    return -1;
}

// The position before itself is excluded.
int MaskFormat::previousInput(int before) const {
    for (int i = qMin(before, length()) - 1; i >= 0; --i)
        if (!m_positions.at(i).literal)
            return i;
    return -1;
}

// In 99/99 with the cursor at 2, typing 3 fills index 3 and returns 4. After the last input the
// cursor goes just behind it. On -1 the picture is unchanged.
int MaskFormat::typeChar(QString& picture, int cursor, QChar ch) const {
    const int at = nextInput(cursor);
    if (at < 0 || !accepts(m_positions.at(at), ch))
        return -1;
    picture[at] = applyCase(m_positions.at(at), ch);
    const int next = nextInput(at + 1);
    return next < 0 ? at + 1 : next;
}

// From cursor 3 in 99/99 this skips the slash, blanks index 1 and returns 1.
int MaskFormat::backspace(QString& picture, int cursor) const {
    const int at = previousInput(cursor);
    if (at < 0)
        return -1;
    picture[at] = m_blank;
    return at;
}

// The cursor stays put even when the blanked input lies behind a literal.
int MaskFormat::deleteChar(QString& picture, int cursor) const {
    const int at = nextInput(cursor);
    if (at < 0)
        return -1;
    picture[at] = m_blank;
    return cursor;
}

// The end to is exclusive, and literals inside the range survive.
void MaskFormat::clearRange(QString& picture, int from, int to) const {
    for (int i = qMax(0, from); i < qMin(to, length()); ++i)
        if (!m_positions.at(i).literal)
            picture[i] = m_blank;
}

} // namespace platform
