/*
 * Parses mail addresses and writes a complete MIME message from a MailContent. parseAddress and
 * parseAddressList turn typed text into checked addresses, and buildMimeMessage puts them, the
 * subject, the body and the attachments into one byte array. Header values pass checkHeaderText,
 * which refuses line breaks, and are then written plain, quoted or as encoded words. Body and
 * attachments travel as base64, so their content cannot disturb the message's structure.
 */
#include "host/delivery/MimeMessage.h"

#include "host/delivery/DeliveryError.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace delivery {

namespace {

const QByteArray CRLF = QByteArrayLiteral("\r\n");

// Control characters fail the test too, tabs included, so a subject with a tab goes out as encoded
// words.
bool isPlainAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// Encoded words of at most 75 characters, never splitting a character's UTF-8 bytes. The first
// one also fits into a line of 76 after the `used` characters ahead of it ("Subject: "), and so do
// the following ones after the blank that folds them.
QByteArray encodedWords(const QString& text, const QByteArray& separator = CRLF + ' ', int used = 1) {
    QByteArrayList words;
    QByteArray chunk;
    auto flush = [&] {
        if (!chunk.isEmpty())
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one unit of two QChars, because half a pair has no valid
        // UTF-8 form.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        i += length - 1;
        // "=?UTF-8?B?" and "?=" take 12 characters; 3 bytes give 4 base64 characters.
        const int room = words.isEmpty() ? 76 - used : 75;
        // For a subject, used is 9 and room is 67: (67 - 12) / 4 = 13 groups, so 39 bytes become a
        // word of 64 characters. Later words have room 75, which gives 45 bytes and 72 characters.
        // Whole groups of 3 bytes keep padding out of the calculation.
        const qsizetype bytesThatFit = qsizetype((room - 12) / 4) * 3;
        if (chunk.size() + bytes.size() > bytesThatFit)
            flush();
        chunk += bytes;
    }
    flush();
    return words.join(separator);
}

// Plain text a reader would take as an encoded word of its own ("=?UTF-8?B?QQ==?=" reads "A").
bool looksEncoded(const QString& text) {
    return text.contains(QLatin1String("=?"));
}

// A header value: plain when it is short printable ASCII, otherwise encoded words.
QByteArray headerText(const QString& text, int used) {
    // A subject has 76 - 9 = 67 characters to stay plain. Longer ASCII text is encoded as well,
    // since readers drop the folds between encoded words and get the text back unchanged.
    if (isPlainAscii(text) && text.size() <= 76 - used && !looksEncoded(text))
        return text.toLatin1();
    return encodedWords(text, CRLF + ' ', used);
}

QByteArray addressText(const MailAddress& a, int used = 1) {
    if (a.name.isEmpty())
        return a.address.toLatin1();
    static const QRegularExpression atom(QStringLiteral("^[A-Za-z0-9 !#$%&'*+/=?^_`{|}~-]+$"));
    QByteArray name;
    // Must come before the atom test, whose character set includes "=" and "?" and would let such
    // a name through as plain text.
    if (looksEncoded(a.name))
        name = encodedWords(a.name, CRLF + ' ', used);
    else if (atom.match(a.name).hasMatch() && a.name.size() <= 60)
        name = a.name.toLatin1();
    else if (isPlainAscii(a.name) && a.name.size() <= 60)
        name = '"' + a.name.toLatin1().replace('\\', "\\\\").replace('"', "\\\"") + '"';
    else
        name = encodedWords(a.name, CRLF + ' ', used);
    return name + " <" + a.address.toLatin1() + '>';
}

QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Exact or slightly generous: 100 bytes give 136 base64 characters, so 136 + 2 + 2 = 140 is
    // reserved for lines of 76 and 60 characters with their two line ends.
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + CRLF;
    return out;
}

// text/plain travels with CRLF line ends, whatever the memo gave.
QByteArray canonicalText(const QString& body) {
    QString t = body;
    // CRLF pairs are reduced first, so that the replacement of single CRs does not make two line
    // ends out of one. "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
}

// Goes by the last suffix of the name without looking at the data: "Page.TIF" is image/tiff, and
// an unknown or absent suffix gives the general binary type.
QByteArray contentType(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "image/jpeg";
    if (suffix == QLatin1String("png"))
        return "image/png";
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return "image/tiff";
    if (suffix == QLatin1String("bmp"))
        return "image/bmp";
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    return "application/octet-stream";
}

// name="..." for a plain name; RFC 2231 filename*=UTF-8''... (and an encoded name= for older
// readers) otherwise.
QByteArray fileNameParameters(const QString& fileName, const char* parameter) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9 ._()+,-]+$"));
    if (plain.match(fileName).hasMatch() && fileName.size() <= 60)
        return QByteArray(parameter) + "=\"" + fileName.toLatin1() + '"';
    // The parameter decides the form for a name that is not plain: "name" gets encoded words,
    // "filename" the percent form. "Fax ä.pdf" becomes filename*=UTF-8''Fax%20%C3%A4.pdf.
    if (QByteArray(parameter) == "name")
        return "name=\"" + encodedWords(fileName, " ") + '"'; // no folding inside quotes
    return QByteArray(parameter) + "*=UTF-8''" + fileName.toUtf8().toPercentEncoding();
}

QByteArray rfc5322Date(const QDateTime& when) {
    const QDateTime t = when.isValid() ? when : QDateTime::currentDateTime();
    const int offset = t.offsetFromUtc() / 60;
    // The sign is written apart from the digits because the division works on the absolute value:
    // -210 minutes gives "-", 210 / 60 = 3 and 210 % 60 = 30, so "-0330".
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names in English, as mail headers require, whatever the
    // user's language.
    return (QLocale::c().toString(t, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + zone).toLatin1();
}

} // namespace

// A line break in a header value would end that header and let the rest of the value start
// another. Tabs and non-ASCII characters pass. The error quotes just the given description, so
// callers simplify text they put into it.
void checkHeaderText(const QString& what, const QString& value) {
    for (QChar c : value) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            throw MailError(QStringLiteral("The %1 contains a line break; the mail was not sent").arg(what));
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            throw MailError(
                QStringLiteral("The %1 contains a control character; the mail was not sent").arg(what));
    }
}

MailAddress parseAddress(const QString& text) {
    checkHeaderText(QStringLiteral("address \"%1\"").arg(text.simplified()), text);
    MailAddress a;
    QString t = text.trimmed();
    // The last "<" is used, so a display name may contain one itself.
    const qsizetype open = t.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && t.endsWith(QLatin1Char('>'))) {
        a.name = t.left(open).trimmed();
        if (a.name.size() >= 2 && a.name.startsWith(QLatin1Char('"')) && a.name.endsWith(QLatin1Char('"'))) {
            a.name = a.name.mid(1, a.name.size() - 2);
            static const QRegularExpression escaped(QStringLiteral("\\\\(.)"));
            // Undoes the escaping inside a quoted name: a backslash and the character after it
            // become that character.
            a.name.replace(escaped, QStringLiteral("\\1"));
        }
        t = t.mid(open + 1, t.size() - open - 2).trimmed();
    }
    // A practical check: an ASCII local part of the usual characters, "@", a host name.
    static const QRegularExpression address(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    // The host needs no dot, so "root@localhost" passes. Two dots in a row are refused separately,
    // as the pattern allows them. Passing also means the address is ASCII, so toLatin1 later loses
    // nothing.
    if (!address.match(t).hasMatch() || t.contains(QStringLiteral("..")))
        throw MailError(QStringLiteral("\"%1\" is not an e-mail address").arg(text.trimmed()));
    a.address = t;
    return a;
}

QList<MailAddress> parseAddressList(const QString& text) {
    checkHeaderText(QStringLiteral("address list"), text);
    QList<MailAddress> list;
    // "," and ";" part the addresses, except inside a quoted display name or between "<" and ">"
    // ("Evil, Inc" <x@y.tw> is one address).
    QStringList parts(QString{});
    bool quoted = false;
    bool angle = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Takes the backslash and its follower together, so an escaped quote does not end the
        // quoted name. Both are kept for parseAddress to unescape.
        if (quoted && c == QLatin1Char('\\') && i + 1 < text.size()) {
            parts.last() += c;
            parts.last() += text[++i];
            continue;
        }
        if (c == QLatin1Char('"') && !angle)
            quoted = !quoted;
        else if (c == QLatin1Char('<') && !quoted)
            angle = true;
        else if (c == QLatin1Char('>') && !quoted)
            angle = false;
        if (!quoted && !angle && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            parts.append(QString());
            continue;
        }
        parts.last() += c;
    }
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            list.append(parseAddress(part));
    }
    if (list.isEmpty())
        throw MailError(QStringLiteral("The mail has no receiver address"));
    return list;
}

QByteArray buildMimeMessage(const MailContent& content) {
    checkHeaderText(QStringLiteral("subject"), content.subject);
    checkHeaderText(QStringLiteral("sender name"), content.from.name);
    for (const MailAddress& a : content.to)
        checkHeaderText(QStringLiteral("address \"%1\"").arg(a.address.simplified()), a.name + a.address);
    for (const MailAttachment& f : content.attachments)
        checkHeaderText(QStringLiteral("attachment name \"%1\"").arg(f.fileName.simplified()), f.fileName);

    // "=_" cannot occur in base64 text, so the boundary cannot appear inside the body or an
    // attachment.
    const QByteArray boundary = "=_corvane_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QString domain = content.from.address.mid(content.from.address.indexOf(QLatin1Char('@')) + 1);
    QByteArrayList to;
    for (const MailAddress& a : content.to)
        to.append(addressText(a, to.isEmpty() ? 4 : 1));

    QByteArray m;
    m += "From: " + addressText(content.from, 6) + CRLF;
    m += "To: " + to.join("," + CRLF + ' ') + CRLF;
    m += "Subject: " + headerText(content.subject, 9) + CRLF;
    m += "Date: " + rfc5322Date(content.date) + CRLF;
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain.toLatin1() +
         '>' + CRLF;
    m += "MIME-Version: 1.0" + CRLF;
    m += "Content-Type: multipart/mixed;" + CRLF + " boundary=\"" + boundary + '"' + CRLF;
    // The empty line ends the message headers. The sentence after it stands before the first
    // boundary, where MIME readers ignore it.
    m += CRLF;
    m += "This is a multi-part message in MIME format." + CRLF;

    m += "--" + boundary + CRLF;
    m += "Content-Type: text/plain; charset=UTF-8" + CRLF;
    m += "Content-Transfer-Encoding: base64" + CRLF + CRLF;
    // Each base64 line ends in CRLF, so the next boundary starts on a line of its own, as it must.
    m += base64Lines(canonicalText(content.body));
    for (const MailAttachment& f : content.attachments) {
        m += "--" + boundary + CRLF;
        m +=
            "Content-Type: " + contentType(f.fileName) + "; " + fileNameParameters(f.fileName, "name") + CRLF;
        m += "Content-Disposition: attachment; " + fileNameParameters(f.fileName, "filename") + CRLF;
        m += "Content-Transfer-Encoding: base64" + CRLF + CRLF;
        m += base64Lines(f.data);
    }
    // The two hyphens after the boundary mark the end of the last part.
    m += "--" + boundary + "--" + CRLF;
    return m;
}

} // namespace delivery
