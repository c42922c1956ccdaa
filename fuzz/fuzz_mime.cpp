// Mail messages built from hostile names, subjects and file names: either the builder refuses
// them with MailError, or the message is 7-bit text in CRLF lines of at most 998 characters with
// exactly the headers it writes, and a reader gets every name, address, subject, body and
// attachment back as it went in.
//
// Input: fields separated by NUL bytes: sender name, sender address, receiver list, subject, body,
// then a file name and its bytes for each attachment.
#include "FuzzSupport.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/MimeMessage.h"

#include <QFileInfo>
#include <QRegularExpression>

using delivery::MailAddress;
using delivery::MailContent;

namespace {

constexpr int MaxLine = 998;     // what SMTP carries
constexpr int MaxFileName = 255; // bytes of a file name on the file systems the pictures are on

struct Header {
    QByteArray name;
    // The text after the first ": ", with continuation lines appended and their leading blank
    // kept.
    QByteArray value; // unfolded
};

// A header text as a reader takes it (RFC 2047): words of the form =?UTF-8?B?...?= decoded, the
// blanks between two such words dropped, anything else as it stands.
QString decodedText(const QByteArray& value) {
    // The anchors make a part count as an encoded word only when the whole of it matches; a word
    // with other text attached stays as it stands.
    static const QRegularExpression word(QStringLiteral("^=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString out;
    QByteArray run; // the bytes of adjacent encoded words, decoded together
    bool previousEncoded = false;
    const QList<QByteArray> parts = value.split(' ');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QRegularExpressionMatch m = word.match(QString::fromLatin1(parts[i]));
        const bool encoded = m.hasMatch();
        // The run is flushed except between two encoded words, because a character's bytes may be
        // split across them. "=?UTF-8?B?5Lg=?= =?UTF-8?B?rQ==?=" holds E4 B8 and then AD; joined
        // they read as one character, while decoded apart each would give replacement characters.
        if (!(encoded && previousEncoded)) {
            out += QString::fromUtf8(run);
            run.clear();
            // Puts back the blank that split() took. "a  b" splits into "a", "" and "b", so both
            // of its blanks return.
            if (i > 0)
                out += QLatin1Char(' ');
        }
        if (encoded)
            run += QByteArray::fromBase64(m.captured(1).toLatin1());
        else
            out += QString::fromLatin1(parts[i]);
        previousEncoded = encoded;
    }
    return out + QString::fromUtf8(run);
}

// The addresses of a header, split at the commas that stand outside a quoted display name.
QList<QByteArray> splitAddresses(const QByteArray& value) {
    // Starting with one empty part keeps parts.last() valid; an empty value therefore gives one
    // empty part, not none.
    QList<QByteArray> parts{QByteArray()};
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // An escaped character is taken together with its backslash, so that \" inside a name does
        // not end the quoting and expose a later comma. Both bytes are kept; readAddress removes
        // the backslash.
        if (quoted && c == '\\' && i + 1 < value.size()) {
            parts.last() += c;
            parts.last() += value[++i];
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted)
            parts << QByteArray();
        else
            parts.last() += c;
    }
    return parts;
}

// Undoes the form name <address>. The last "<" is the one that counts, since a quoted display name
// may hold others. Text without a closing <...> is taken whole as the address, with an empty name,
// so a sent name that was lost shows up in checkAddress.
MailAddress readAddress(const QByteArray& text) {
    MailAddress a;
    const qsizetype open = text.lastIndexOf('<');
    if (open < 0 || !text.endsWith('>')) {
        a.address = QString::fromLatin1(text);
        return a;
    }
    // For "Ann <a@b>" open is 4 and the size 9, so 9 - 4 - 2 = 3 characters from position 5 give
    // "a@b".
    a.address = QString::fromLatin1(text.mid(open + 1, text.size() - open - 2));
    QByteArray name = text.left(open);
    fuzz::check(name.endsWith(' '), "no blank between a display name and its address");
    name.chop(1);
    // The size test keeps a lone quote, which both starts and ends the name, from passing as a
    // quoted one.
    if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2) {
        QByteArray plain;
        for (qsizetype i = 1; i + 1 < name.size(); ++i) {
            // The bound i + 2 keeps the escaped character in front of the closing quote. In "a\"b"
            // the backslash is skipped and the quote after it is added unchecked, giving a"b.
            if (name[i] == '\\' && i + 2 < name.size())
                ++i;
            else
                fuzz::check(name[i] != '"', "an unescaped quote inside a quoted name");
            plain += name[i];
        }
        a.name = QString::fromLatin1(plain);
    } else {
        a.name = decodedText(name);
    }
    return a;
}

void checkAddress(const MailAddress& got, const MailAddress& sent, const char* what) {
    fuzz::checkEqual(got.address, sent.address, what);
    fuzz::checkEqual(got.name, sent.name, what);
}

// name="..." (plain or encoded words) or name*=UTF-8''percent-encoded.
QString parameter(const QByteArray& header, const QByteArray& name) {
    // The leading "; " stops "name" from matching inside "filename". The 4 added below is that ";
    // " plus the =" after the name.
    const qsizetype plain = header.indexOf("; " + name + "=\"");
    if (plain >= 0) {
        const qsizetype start = plain + name.size() + 4;
        const qsizetype end = header.indexOf('"', start);
        // This also fails when the value itself holds a bare quote, as the first quote found would
        // then not be the last character.
        fuzz::check(end > 0 && end == header.size() - 1, "a quoted parameter is not the last");
        return decodedText(header.mid(start, end - start));
    }
    const qsizetype extended = header.indexOf("; " + name + "*=UTF-8''");
    fuzz::check(extended >= 0, "an attachment header has no file name");
    // The 11 is "; " (2) plus "*=UTF-8''" (9). A value of a%20b reads as "a b".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(header.mid(extended + name.size() + 11)));
}

// Reads from lines[i] up to the empty line and leaves i just past it, on the first line of the
// content. The caller's cursor is moved, so calls must follow the order of the message.
QList<Header> readHeaders(const QList<QByteArray>& lines, qsizetype& i) {
    QList<Header> headers;
    for (; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QByteArray& line = lines[i];
        if (line.startsWith(' ') || line.startsWith('\t')) {
            fuzz::check(!headers.isEmpty(), "a continuation line without a header");
            // Unfolding removes only the line break. The blank that stays separates encoded words
            // folded onto several lines, and decodedText drops it there.
            headers.last().value += line;
            continue;
        }
        const qsizetype colon = line.indexOf(": ");
        fuzz::check(colon > 0, "a header line without a name");
        headers << Header{line.left(colon), line.mid(colon + 2)};
    }
    fuzz::check(i < lines.size(), "the headers do not end");
    ++i;
    return headers;
}

// Collects lines up to the next one that begins with the delimiter and leaves i on it, for the
// caller to check. Base64 has no "-", so content cannot be mistaken for a delimiter.
QByteArray base64Part(const QList<QByteArray>& lines, qsizetype& i, const QByteArray& boundary) {
    QByteArray encoded;
    for (; i < lines.size() && !lines[i].startsWith("--" + boundary); ++i) {
        fuzz::check(lines[i].size() <= 76, "a base64 line longer than 76");
        encoded += lines[i];
    }
    // Strict decoding is needed here: the lenient default skips characters outside the alphabet
    // and would hide a damaged part.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    fuzz::check(bool(decoded), "a part is not base64");
    return *decoded;
}

// The body as it should arrive, with each kind of line break turned into CRLF. CRLF is reduced to
// LF first, or its CR would count as a second break: "a\r\nb\rc" becomes "a\r\nb\r\nc".
QByteArray canonical(const QString& body) {
    QString t = body;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
}

// Walks the message once from top to bottom with the cursor i, which readHeaders and base64Part
// move along. Each step relies on the one before having left i at the right line.
void read(const QByteArray& message, const MailContent& sent) {
    for (qsizetype i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\r')
            fuzz::check(i + 1 < message.size() && message[i + 1] == '\n', "a bare CR");
        else if (c == '\n')
            fuzz::check(i > 0 && message[i - 1] == '\r', "a bare LF");
        else
            fuzz::check(c >= 0x20 && c < 0x7f, "a byte that is not printable ASCII");
    }
    fuzz::check(message.endsWith("\r\n"), "the message does not end with a line break");
    // Works on a copy, since replace() changes the array in place. Dropping the final LF avoids an
    // empty last line, which would upset the check at the end that the closing delimiter is the
    // last line.
    const QList<QByteArray> lines = QByteArray(message).replace("\r\n", "\n").chopped(1).split('\n');
    for (const QByteArray& l : lines) {
        if (l.size() > MaxLine)
            fuzz::fail(QStringLiteral("a line of %1 characters: %2")
                           .arg(l.size())
                           .arg(QString::fromLatin1(l.left(80))));
    }

    qsizetype i = 0;
    const QList<Header> headers = readHeaders(lines, i);
    QByteArrayList names;
    for (const Header& h : headers)
        names << h.name;
    // Comparing the joined names fixes both number and order, which the indexes below depend on: 0
    // sender, 1 receivers, 2 subject, 6 content type.
    fuzz::checkEqual(names.join(','), QByteArray("From,To,Subject,Date,Message-ID,MIME-Version,Content-Type"),
                     "the headers are not the ones written");
    checkAddress(readAddress(headers[0].value), sent.from, "the sender reads back differently");
    const QList<QByteArray> to = splitAddresses(headers[1].value);
    fuzz::check(to.size() == sent.to.size(), "the receivers are not all there");
    // Every receiver but the first still has the blank that follows the comma, which mid(1)
    // removes.
    for (int r = 0; r < to.size(); ++r)
        checkAddress(readAddress(r == 0 ? to[r] : to[r].mid(1)), sent.to[r],
                     "a receiver reads back differently");
    fuzz::checkEqual(decodedText(headers[2].value), sent.subject, "the subject reads back differently");
    const QByteArray type = headers[6].value;
    const QByteArray prefix = "multipart/mixed; boundary=\"";
    fuzz::check(type.startsWith(prefix) && type.endsWith('"'), "no boundary");
    const QByteArray boundary = type.mid(prefix.size(), type.size() - prefix.size() - 1);

    // The preamble is expected to be exactly one line.
    fuzz::check(i < lines.size() && !lines[i].startsWith("--"), "no preamble");
    ++i;
    fuzz::check(i < lines.size() && lines[i] == "--" + boundary, "the body part does not start");
    ++i;
    QList<Header> part = readHeaders(lines, i);
    fuzz::check(part.size() == 2 && part[0].value == "text/plain; charset=UTF-8", "the body is not text");
    fuzz::checkEqual(base64Part(lines, i, boundary), canonical(sent.body), "the body reads back differently");
    for (const delivery::MailAttachment& a : sent.attachments) {
        fuzz::check(i < lines.size() && lines[i] == "--" + boundary, "an attachment does not start");
        ++i;
        part = readHeaders(lines, i);
        fuzz::check(part.size() == 3 && part[0].name == "Content-Type" &&
                        part[1].name == "Content-Disposition",
                    "an attachment's headers are not the ones written");
        // The file name stands in two headers, and both must give it back.
        fuzz::checkEqual(parameter(part[0].value, "name"), a.fileName, "a file name reads back differently");
        fuzz::checkEqual(parameter(part[1].value, "filename"), a.fileName,
                         "a file name reads back differently");
        fuzz::checkEqual(base64Part(lines, i, boundary), a.data, "an attachment reads back differently");
    }
    fuzz::check(i + 1 == lines.size() && lines[i] == "--" + boundary + "--",
                "the message does not end with its boundary");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> fields = fuzz::bytes(data, size).split('\0');
    // Fields the input does not reach read as empty text, so short inputs still get as far as the
    // parsers.
    auto field = [&](int i) { return i < fields.size() ? QString::fromUtf8(fields[i]) : QString(); };
    MailContent content;
    try {
        content.from = delivery::parseAddress(field(1));
        // Set after parsing, as the assignment above replaces the name too. The raw field thus
        // reaches the builder without passing through the address parser.
        content.from.name = field(0);
        content.to = delivery::parseAddressList(field(2));
    } catch (const delivery::MailError&) {
        return 0;
    }
    content.subject = field(3);
    content.body = field(4);
    // Takes pairs of name and bytes; a last name without bytes is dropped. With 8 fields, 5 and 6
    // make an attachment and 7 is left over. Skipped names do not count towards the limit of
    // three.
    for (int f = 5; f + 1 < fields.size() && content.attachments.size() < 3; f += 2) {
        // An attachment is a file: its name is what follows the last slash, as the file system holds it.
        const QString name = QFileInfo(QString::fromUtf8(fields[f])).fileName();
        // U+FFFD is what fromUtf8 puts in place of malformed bytes, so such names are left out.
        // The length is counted in UTF-8 bytes, not characters.
        if (name.isEmpty() || name.toUtf8().size() > MaxFileName || name.contains(QChar(0xFFFD)))
            continue;
        content.attachments << delivery::MailAttachment{name, fields[f + 1]};
    }
    // A fixed date keeps the clock out of the content, so it depends on the input alone.
    content.date = QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC);
    QByteArray message;
    try {
        message = delivery::buildMimeMessage(content);
    } catch (const delivery::MailError&) {
        return 0;
    }
    read(message, content);
    return 0;
}
