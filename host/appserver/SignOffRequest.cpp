/*
 * Parses the text of a sign-off request in one pass from left to right. parseSignOffRequest()
 * drives a Reader whose reading methods skip blanks, consume one part and move a shared position
 * on. Whatever does not fit ends in fail(), which raises with that position, so a partial list is
 * never returned.
 */
#include "host/appserver/SignOffRequest.h"

#include "host/appserver/SqlToken.h"

namespace host {

namespace {

class Reader {
public:
    explicit Reader(const QString& text) : m_text(text) {}

    void skipSpace() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // When the word does not fit, only blanks have been passed, so the caller can try another word
    // at the same place.
    bool take(QStringView word) {
        skipSpace();
        if (QStringView(m_text).mid(m_pos).startsWith(word, Qt::CaseInsensitive)) {
            m_pos += word.size();
            return true;
        }
        return false;
    }
    void expect(QStringView word) {
        if (!take(word))
            fail(QStringLiteral("expected \"%1\"").arg(word));
    }
    QString name() {
        skipSpace();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() &&
               (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == QLatin1Char('_')))
            ++m_pos;
        if (m_pos == start)
            fail(QStringLiteral("expected an attribute name"));
        return m_text.mid(start, m_pos - start);
    }
    QString quoted() {
        skipSpace();
        if (m_pos >= m_text.size() ||
            (m_text[m_pos] != QLatin1Char('\'') && m_text[m_pos] != QLatin1Char('"')))
            fail(QStringLiteral("expected a quoted value"));
        // A doubled quote inside a value stands for the quote itself, as the client writes key values.
        const QChar quote = m_text[m_pos];
        QString v;
        // For 'A''1' the first turn adds A, finds the quote doubled and adds one quote; the second
        // adds 1 and ends, giving A'1. m_pos stays on the opening quote until then, so an
        // unterminated value is reported at its start.
        for (qsizetype i = m_pos + 1;; ++i) {
            const qsizetype close = m_text.indexOf(quote, i);
            if (close < 0)
                fail(QStringLiteral("unterminated value"));
            v += QStringView(m_text).mid(i, close - i);
            if (close + 1 < m_text.size() && m_text[close + 1] == quote) {
                v += quote;
                i = close + 1;
                continue;
            }
            m_pos = close + 1;
            return v;
        }
    }
    bool atEnd() {
        skipSpace();
        return m_pos >= m_text.size();
    }
    [[noreturn]] void fail(const QString& what) const {
        throw SqlError(QStringLiteral("Sign-off request: %1 at offset %2").arg(what).arg(m_pos), int(m_pos));
    }

private:
    // Only a reference, so the text has to outlive the Reader.
    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

QList<SignOffForm> parseSignOffRequest(const QString& text) {
    Reader r(text);
    QList<SignOffForm> forms;
    r.expect(u"<FormSet>");
    for (;;) {
        // The closing tag is tried first, so an empty form set gives an empty list.
        if (r.take(u"</FormSet>"))
            break;
        r.expect(u"<Form");
        SignOffForm f;
        bool hasType = false, hasSheet = false;
        // Each turn consumes an attribute or raises, also at the end of the text, where name()
        // finds nothing, so the loop ends. An attribute given twice keeps its last value.
        while (!r.take(u"/>")) {
            const QString attr = r.name();
            r.expect(u"=");
            const QString value = r.quoted();
            if (attr.compare(QLatin1String("qmProgramID"), Qt::CaseInsensitive) == 0) {
                f.programId = value;
            } else if (attr.compare(QLatin1String("qmFormType"), Qt::CaseInsensitive) == 0) {
                f.formType = value;
                hasType = true;
            } else if (attr.compare(QLatin1String("qmSheetNo"), Qt::CaseInsensitive) == 0) {
                f.sheetNo = value;
                hasSheet = true;
            } else if (attr.compare(QLatin1String("qmParameter3"), Qt::CaseInsensitive) == 0) {
                f.parameter3 = value;
            } else if (attr.compare(QLatin1String("qmParameter4"), Qt::CaseInsensitive) == 0) {
                f.parameter4 = value;
            } else {
                r.fail(QStringLiteral("unknown attribute \"%1\"").arg(attr));
            }
        }
        // Empty counts as missing: qmSheetNo='' is refused too. The program ID and both parameters
        // may be left out and then stay empty.
        if (!hasType || !hasSheet || f.formType.isEmpty() || f.sheetNo.isEmpty())
            r.fail(QStringLiteral("a form needs qmFormType and qmSheetNo"));
        forms.append(f);
    }
    if (!r.atEnd())
        r.fail(QStringLiteral("text after </FormSet>"));
    return forms;
}

} // namespace host
