/*
 * Turns the text of a layout style into a StyleDocument and back. Reading goes line by line: a
 * section line opens the header or an object, and a key line is split at its equals sign, its
 * value parsed and then given to the header or to the latest section. The first fault ends the
 * reading with its line and reason, while unknown header entries are only noted. Writing escapes
 * texts in the form the value parser undoes, so the two sides must be changed together.
 */
#include "platform/designer/StyleFile.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace platform {

namespace {

// The result is always false, so a caller can record the fault and leave in one statement. error
// may be null.
bool fail(StyleFileError* error, int line, const QString& message) {
    if (error) {
        error->line = line;
        error->message = message;
    }
    return false;
}

bool isObjectName(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Allows one dot at most, so Font.Name passes and Font.Name.Size does not.
bool isKey(const QString& s) {
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(s).hasMatch();
}

// Escaping line breaks is what keeps an entry on one line, since the reader splits the bytes at
// line feeds before it looks at quotes.
QString quote(const QString& text) {
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A pair stands as it is; a surrogate without its partner has no UTF-8 form and is escaped.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += ch;
            out += text[++i];
            continue;
        }
        switch (ch.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            // The control characters without a short escape end up here; 0x01, for one, is written
            // with the digits 0001.
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || ch.isSurrogate())
                out += QStringLiteral("\\u%1").arg(int(ch.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += ch;
        }
    }
    return out + QLatin1Char('"');
}

// Reads the texts of a quoted value: "a", "b" ... Answers an empty string or the fault.
QString readQuoted(const QString& value, QStringList& texts) {
    qsizetype i = 0;
    const qsizetype n = value.size();
    // Each pass reads one text and the comma after it. A comma at the end of the value therefore
    // leads back to the check for an opening quote and is refused.
    while (true) {
        if (i >= n || value[i] != u'"')
            return QStringLiteral("a text in double quotes was expected");
        ++i;
        QString text;
        bool closed = false;
        while (i < n) {
            const QChar ch = value[i++];
            if (ch == u'"') {
                closed = true;
                break;
            }
            if (ch != u'\\') {
                text += ch;
                continue;
            }
            // A backslash as the last character leaves closed false, so it is reported as a text
            // without its closing quote.
            if (i >= n)
                break;
            const QChar e = value[i++];
            switch (e.unicode()) {
            case '"':
            case '\\':
                text += e;
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u': {
                const QString digits = value.mid(i, 4);
                const bool hex =
                    digits.size() == 4 && std::all_of(digits.begin(), digits.end(), [](QChar d) {
                        return (d >= u'0' && d <= u'9') || (d.toLower() >= u'a' && d.toLower() <= u'f');
                    });
                if (!hex)
                    return QStringLiteral("\\u must be followed by four hexadecimal digits");
                const uint code = digits.toUInt(nullptr, 16);
                // One escape adds one UTF-16 unit, so a character beyond 0xFFFF takes two escapes
                // in a row.
                text += QChar(char16_t(code));
                i += 4;
                break;
            }
            default:
                return QStringLiteral("unknown escape \\%1").arg(e);
            }
        }
        if (!closed)
            return QStringLiteral("a text is not closed with a double quote");
        texts << text;
        while (i < n && value[i].isSpace())
            ++i;
        if (i >= n)
            return {};
        if (value[i] != u',')
            return QStringLiteral("unexpected text after a closing quote");
        ++i;
        while (i < n && value[i].isSpace())
            ++i;
    }
}

// Only a bad or too new Format stops the reading. A Class that is not exactly one quoted text
// lands among the skipped notes, like an unknown key.
bool readHeaderEntry(const StyleEntry& e, StyleDocument& document, bool& haveFormat, StyleFileError* error) {
    if (e.key.compare(QStringLiteral("Format"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int format = e.bare.toInt(&ok);
        if (e.quoted || !ok || format < 1)
            return fail(error, e.line, QStringLiteral("invalid format version"));
        if (format > kStyleFormat)
            return fail(error, e.line,
                        QStringLiteral("format version %1 is newer than this program reads (%2)")
                            .arg(format)
                            .arg(kStyleFormat));
        document.format = format;
        haveFormat = true;
    } else if (e.key.compare(QStringLiteral("Class"), Qt::CaseInsensitive) == 0 && e.quoted &&
               e.texts.size() == 1) {
        document.className = e.texts.first();
    } else if (error) {
        error->skipped << StyleFileNote{e.line, QStringLiteral("unknown header entry %1").arg(e.key)};
    }
    return true;
}

} // namespace

StyleEntry StyleEntry::integer(const QString& key, int value) {
    return StyleEntry{0, key, false, {}, QString::number(value)};
}

StyleEntry StyleEntry::boolean(const QString& key, bool value) {
    return StyleEntry{0, key, false, {}, value ? QStringLiteral("True") : QStringLiteral("False")};
}

StyleEntry StyleEntry::text(const QString& key, const QString& value) {
    return StyleEntry{0, key, true, {value}, {}};
}

// An empty list is marked unquoted, so nothing follows its equals sign and it reads back with no
// texts. A list of one empty text is written as a pair of quotes and stays distinct.
StyleEntry StyleEntry::list(const QString& key, const QStringList& values) {
    return StyleEntry{0, key, !values.isEmpty(), values, {}};
}

// A bare value goes out as it is, so it must hold no double quote or line break if it is to be
// read back.
QString formatStyleValue(const StyleEntry& entry) {
    if (!entry.quoted)
        return entry.bare;
    QStringList quoted;
    for (const QString& t : entry.texts)
        quoted << quote(t);
    return quoted.join(u',');
}

// Fills only the value fields; key and line stay as the caller set them. After a fault, texts may
// still hold those read before it.
bool parseStyleValue(const QString& text, StyleEntry& entry, QString* fault) {
    const QString value = text.trimmed();
    entry.texts.clear();
    entry.bare.clear();
    entry.quoted = value.startsWith(u'"');
    QString why;
    if (entry.quoted)
        why = readQuoted(value, entry.texts);
    else if (value.contains(u'"'))
        why = QStringLiteral("a value that holds a double quote must be quoted");
    else
        entry.bare = value;
    if (fault)
        *fault = why;
    return why.isEmpty();
}

// Sections are gathered in a local list and handed over at the end, so after a failure document
// has none, though it may already hold values from the header.
bool parseStyleText(const QByteArray& bytes, StyleDocument& document, StyleFileError* error) {
    document = StyleDocument();
    if (bytes.size() > kMaxStyleSize)
        return fail(error, 0,
                    QStringLiteral("the style is larger than %1 bytes (%2 bytes)")
                        .arg(kMaxStyleSize)
                        .arg(bytes.size()));
    const QList<QByteArray> lines = bytes.split('\n');
    bool inHeader = false;
    bool haveHeader = false;
    bool haveFormat = false;
    int headerLine = 0;
    QHash<QString, int> sectionLines;
    QList<StyleSection> sections;

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        QByteArray raw = lines[i];
        if (i == 0 && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        // A decoder for each line lets the fault name its line. The conversion runs when the
        // result becomes a QString, so hasError is asked only afterwards. Trimming also drops the
        // carriage return of a CRLF line end.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = QString(decoder(raw)).trimmed();
        if (decoder.hasError())
            return fail(error, lineNo, QStringLiteral("the line is not UTF-8 text"));
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;

        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return fail(error, lineNo, QStringLiteral("a section name must end with \"]\""));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // The first section has to be the header, matched with regard to case. A second one is
            // refused below, as the space in its name does not fit an object name.
            if (!haveHeader) {
                if (name != kStyleHeader)
                    return fail(
                        error, lineNo,
                        QStringLiteral("not a layout style: it must begin with [%1]").arg(kStyleHeader));
                haveHeader = inHeader = true;
                headerLine = lineNo;
                continue;
            }
            if (!isObjectName(name))
                return fail(error, lineNo, QStringLiteral("invalid object name \"%1\"").arg(name));
            // The lookup gives 0 for a name not seen yet, which cannot be a real line number here.
            if (const int first = sectionLines.value(name.toLower())) {
                return fail(
                    error, lineNo,
                    QStringLiteral("object %1 appears twice (first on line %2)").arg(name).arg(first));
            }
            sectionLines.insert(name.toLower(), lineNo);
            sections << StyleSection{lineNo, name, {}};
            inHeader = false;
            continue;
        }

        // The first equals sign ends the key, so Caption="a=b" keeps the second one in its value.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return fail(error, lineNo, QStringLiteral("expected [object] or property=value"));
        if (!haveHeader)
            return fail(error, lineNo,
                        QStringLiteral("not a layout style: it must begin with [%1]").arg(kStyleHeader));
        StyleEntry entry;
        entry.line = lineNo;
        entry.key = line.left(eq).trimmed();
        if (!isKey(entry.key))
            return fail(error, lineNo, QStringLiteral("invalid property name \"%1\"").arg(entry.key));
        QString fault;
        if (!parseStyleValue(line.mid(eq + 1), entry, &fault))
            return fail(error, lineNo, fault);

        if (inHeader) {
            if (!readHeaderEntry(entry, document, haveFormat, error))
                return false;
            continue;
        }
        // Once the header is seen, inHeader turns false only when a section is added, so there is
        // a last one here.
        StyleSection& section = sections.last();
        for (const StyleEntry& e : section.entries) {
            if (e.key.compare(entry.key, Qt::CaseInsensitive) == 0)
                return fail(error, lineNo,
                            QStringLiteral("%1 is given twice for %2 (first on line %3)")
                                .arg(entry.key, section.name)
                                .arg(e.line));
        }
        section.entries << entry;
    }

    // Reached without a header only when the text holds nothing but blank lines and comments.
    if (!haveHeader)
        return fail(error, 1,
                    QStringLiteral("not a layout style: it must begin with [%1]").arg(kStyleHeader));
    if (!haveFormat)
        return fail(error, headerLine, QStringLiteral("the format version is missing"));
    document.sections = sections;
    return true;
}

// Section names and keys are written unchecked, so they must fit the reader's name patterns to be
// read back. An empty class name leaves out the Class line.
QByteArray writeStyleText(const StyleDocument& document) {
    QString out;
    out += QStringLiteral("; Layout style, written by the run-time designer\n");
    out += QStringLiteral("[%1]\nFormat=%2\n").arg(kStyleHeader).arg(document.format);
    if (!document.className.isEmpty())
        out += QStringLiteral("Class=%1\n").arg(quote(document.className));
    for (const StyleSection& section : document.sections) {
        out += QStringLiteral("\n[%1]\n").arg(section.name);
        for (const StyleEntry& e : section.entries) {
            out += e.key + u'=' + formatStyleValue(e) + u'\n';
        }
    }
    return out.toUtf8();
}

} // namespace platform
