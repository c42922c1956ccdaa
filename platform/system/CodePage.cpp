/*
 * Translates between bytes in numbered code pages and Unicode text, and works out which code page
 * applies. Charset and locale names are mapped to numbers, iconvName turns a number into a name
 * for iconv, and convert does the work with UTF-32LE as the Unicode side. Code page 65001 bypasses
 * iconv and uses Qt's own UTF-8 conversion. Lengths and comparisons build on the encoder, so they
 * count and order bytes rather than characters.
 */
#include "platform/system/CodePage.h"

#include <QAtomicInt>
#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace platform {

namespace {

QString iconvName(int codePage) {
    switch (codePage) {
    case 65001:
        return QStringLiteral("UTF-8");
    case 20127:
        return QStringLiteral("ASCII");
    default:
        // ISO-8859 pages are numbered from 28590, so 28605 gives ISO-8859-15; a number without a
        // rule of its own becomes a CP name, such as CP950.
        if (codePage >= 28591 && codePage <= 28606)
            return QStringLiteral("ISO-8859-%1").arg(codePage - 28590);
        return QStringLiteral("CP%1").arg(codePage);
    }
}

// Conversion descriptors are costly to open and are kept per thread, one per pair of character sets
// (a process uses a handful).
class Converters {
public:
    // Runs when the owning thread ends, as the only instance is thread-local.
    ~Converters() {
        for (iconv_t cd : std::as_const(m_open))
            iconv_close(cd);
    }
    iconv_t get(const char* from, const char* to) {
        const QByteArray key = QByteArray(from) + '>' + to;
        const auto it = m_open.constFind(key);
        if (it != m_open.constEnd()) {
            // A descriptor carries shift state from one call to the next, so a reused one must not
            // start where the last text stopped.
            iconv(*it, nullptr, nullptr, nullptr, nullptr); // back to the initial state
            return *it;
        }
        const iconv_t cd = iconv_open(to, from);
        // A failed open is not stored, so an unknown name is tried again on the next call.
        if (cd != iconv_t(-1))
            m_open.insert(key, cd);
        return cd;
    }

private:
    QHash<QByteArray, iconv_t> m_open;
};

// Runs iconv over the whole input; undecodable bytes are replaced so that no input is lost silently.
QByteArray convert(const QByteArray& in, const char* from, const char* to, const QByteArray& replacement,
                   bool* ok) {
    // One set per thread, because two threads must not use the same descriptor at once.
    thread_local Converters converters;
    iconv_t cd = converters.get(from, to);
    if (cd == iconv_t(-1)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char buffer[4096];
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Whatever was converted before an error is kept, so this append comes before the result
        // is examined.
        out.append(buffer, qsizetype(dst - buffer));
        if (r == size_t(-1)) {
            // The buffer is merely full; it has just been emptied, and iconv has already moved src
            // forward, so the loop goes on from there.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip one input unit and mark it.
            out.append(replacement);
            // A UTF-32LE character takes 4 bytes, and skipping fewer would misalign all that
            // follow. Other input moves on by a single byte, so decoding can pick up again at the
            // next one.
            const size_t skip = qstrcmp(from, "UTF-32LE") == 0 ? 4 : 1;
            src += qMin(skip, srcLeft);
            srcLeft -= qMin(skip, srcLeft);
        }
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    // A call without input writes out what the converter still holds, such as the closing shift
    // sequence of a stateful character set.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, qsizetype(dst - buffer));
    return out;
}

} // namespace

int codePageFromCharset(const QString& charset) {
    QString c = charset.trimmed().toUpper();
    // Dropping underscores lets one spelling serve several: Shift_JIS becomes SHIFTJIS, and
    // ANSI_X3.4-1968, glibc's name for ASCII, becomes ANSIX3.4-1968.
    c.remove(QLatin1Char('_'));
    if (c.isEmpty())
        return 0;
    if (c.startsWith(QLatin1String("BIG5")) || c == QLatin1String("CNBIG5"))
        return 950;
    if (c == QLatin1String("GBK") || c == QLatin1String("GB2312") || c == QLatin1String("GB18030") ||
        c == QLatin1String("EUC-CN") || c == QLatin1String("EUCCN"))
        return 936;
    if (c == QLatin1String("UTF-8") || c == QLatin1String("UTF8"))
        return 65001;
    if (c == QLatin1String("SHIFTJIS") || c == QLatin1String("SJIS") || c == QLatin1String("EUC-JP"))
        return 932;
    if (c == QLatin1String("EUC-KR") || c == QLatin1String("EUCKR"))
        return 949;
    if (c == QLatin1String("ANSIX3.4-1968") || c == QLatin1String("ASCII") || c == QLatin1String("US-ASCII"))
        return 20127;
    if (c.startsWith(QLatin1String("ISO-8859-")) || c.startsWith(QLatin1String("ISO8859-"))) {
        bool ok = false;
        // The number follows the last hyphen: ISO-8859-15 gives 28605, while 17 is out of range
        // and gives 0.
        const int n = c.mid(c.lastIndexOf(QLatin1Char('-')) + 1).toInt(&ok);
        return ok && n >= 1 && n <= 16 ? 28590 + n : 0;
    }
    for (const char* prefix : {"CP", "WINDOWS-", "MS"}) {
        const QLatin1String p(prefix);
        if (c.startsWith(p)) {
            bool ok = false;
            const int n = c.mid(p.size()).toInt(&ok);
            if (ok && n > 0)
                return n;
        }
    }
    return 0;
}

int codePageFromLocaleName(const QString& locale) {
    QString name = locale.trimmed();
    // The modifier goes first, so that zh_CN.GB18030@euro leaves GB18030 as the character set.
    const qsizetype at = name.indexOf(QLatin1Char('@'));
    if (at >= 0)
        name.truncate(at);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // An explicit character set decides alone: if it is unknown the answer is 0, not the default
    // of the language.
    if (dot >= 0)
        return codePageFromCharset(name.mid(dot + 1));
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return 20127;
    if (name == QLatin1String("zh_TW") || name == QLatin1String("zh_HK"))
        return 950;
    if (name == QLatin1String("zh_CN") || name == QLatin1String("zh_SG"))
        return 936;
    return 28591;
}

int systemCodePage() {
    bool ok = false;
    const int forced = qEnvironmentVariable("CORVANE_CODEPAGE").trimmed().toInt(&ok);
    // An override that is not a positive number is ignored.
    if (ok && forced > 0)
        return forced;
    // A private locale object: the process-wide locale is not ours to change.
    locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    // The environment may name a locale that is not installed; the C locale then stands in.
    if (loc == locale_t(0))
        loc = newlocale(LC_CTYPE_MASK, "C", locale_t(0));
    if (loc == locale_t(0))
        return 20127;
    // Copied before freelocale, since the returned string may belong to the locale object.
    const QString charset = QString::fromLatin1(nl_langinfo_l(CODESET, loc));
    freelocale(loc);
    const int cp = codePageFromCharset(charset);
    // The result is never 0, which decodeText needs because it uses 0 to mean "ask the system".
    return cp ? cp : 20127;
}

QString decodeCodePage(const QByteArray& bytes, int codePage) {
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    bool ok = false;
    const QByteArray name = iconvName(codePage).toLatin1();
    // The replacement is U+FFFD already in UTF-32LE, because convert appends it to the output as
    // it is.
    const QByteArray utf32 =
        convert(bytes, name.constData(), "UTF-32LE", QByteArray("\xFD\xFF\x00\x00", 4), &ok);
    // For an unknown code page Latin-1 turns each byte into one character, so nothing is dropped.
    if (!ok)
        return QString::fromLatin1(bytes);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(utf32.constData()), utf32.size() / 4);
}

QByteArray encodeCodePage(const QString& text, int codePage, bool* ok) {
    if (codePage == 65001) {
        if (ok)
            *ok = true;
        return text.toUtf8();
    }
    // UTF-32 joins surrogate pairs into one unit, so a character the code page lacks becomes one
    // "?" and not two.
    const QList<uint> ucs4 = text.toUcs4();
    QByteArray in(reinterpret_cast<const char*>(ucs4.constData()), ucs4.size() * 4);
    bool known = false;
    const QByteArray name = iconvName(codePage).toLatin1();
    QByteArray out = convert(in, "UTF-32LE", name.constData(), QByteArray("?"), &known);
    if (ok)
        *ok = known;
    return known ? out : text.toUtf8();
}

QString decodeText(const QByteArray& bytes, int codePage) {
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    // Stateless makes a sequence cut off at the end count as an error, instead of being held back
    // for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(b);
    if (!utf8.hasError())
        return text;
    return decodeCodePage(b, codePage ? codePage : systemCodePage());
}

namespace {

QAtomicInt interfacePage(950);

bool isAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

QByteArray orderBytes(const QString& text, int codePage, Qt::CaseSensitivity cs) {
    // ASCII text skips the converter; its bytes are taken to be the same in every code page.
    QByteArray bytes = isAscii(text) ? text.toLatin1() : encodeCodePage(text, codePage);
    if (cs == Qt::CaseInsensitive) {
        // In the double-byte code pages a trail byte may fall in the ASCII letters and must stay.
        const bool doubleByte = codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const uchar b = uchar(bytes[i]);
            if (b >= 0x80 && doubleByte) {
                // Steps over the trail byte: in 950 the pair A4 61 stays whole although 61 is the
                // letter "a".
                ++i;
                continue;
            }
            if (b >= 'a' && b <= 'z')
                bytes[i] = char(b - 'a' + 'A');
        }
    }
    return bytes;
}

} // namespace

int interfaceCodePage() {
    return interfacePage.loadRelaxed();
}

void setInterfaceCodePage(int codePage) {
    // Zero and negative numbers are ignored and the previous page stays in force.
    if (codePage > 0)
        interfacePage.storeRelaxed(codePage);
}

// In code page 950 an ASCII letter followed by one Big5 character counts 1 + 2 = 3.
qsizetype encodedLength(const QString& text, int codePage) {
    return isAscii(text) ? text.size() : encodeCodePage(text, codePage).size();
}

// Characters the code page lacks all become "?", so two different texts can compare as equal.
int compareInCodePage(const QString& a, const QString& b, int codePage, Qt::CaseSensitivity cs) {
    const QByteArray x = orderBytes(a, codePage, cs);
    const QByteArray y = orderBytes(b, codePage, cs);
    const int common = int(qMin(x.size(), y.size()));
    const int c = common ? std::memcmp(x.constData(), y.constData(), size_t(common)) : 0;
    if (c != 0)
        return c;
    // When the shared part is equal the shorter text comes first: "AB" before "ABC".
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

} // namespace platform
