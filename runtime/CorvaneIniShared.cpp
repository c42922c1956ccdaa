/*
 * Holds the parsing and decision rules that both configuration loaders apply to raw settings:
 * password decoding, port limits, flags, conversion kinds and package folders. The functions keep
 * no state and report bad input through a default or sentinel result. The loaders pass in texts
 * already read; only ReadPort queries the ini file itself.
 */
#include "runtime/CorvaneIniShared.h"

#include "platform/system/CodePage.h"
#include "platform/system/IniFile.h"

namespace runtime {

QString DecodeStoredPassword(const QString& stored, const QString& neverSet) {
    QByteArray assembled;
    // Positions count from 1, and an odd last character is ignored. The pair "41" at position 1 is
    // 01000001, rotated left by 1 to 10000010, hex 82. At position 8 the shift is 0 and the byte
    // stays as it is.
    for (qsizetype i = 1; 2 * i <= stored.size(); ++i) {
        const QString pair = stored.mid(2 * i - 2, 2);
        // toUInt alone would also take a sign or a blank; a pair is exactly two hex digits.
        const auto isHex = [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                   (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        };
        if (!isHex(pair[0]) || !isHex(pair[1]))
            return PasswordNotHex;
        const uint byte = pair.toUInt(nullptr, 16);
        const int shift = int(i % 8);
        const quint8 b = quint8(byte);
        assembled.append(char(quint8((b << shift) | (b >> ((8 - shift) % 8)))));
    }
    if (assembled.isEmpty())
        return neverSet;
    // Decoded only after all bytes are assembled, because one character may span several pairs in
    // a multi-byte code page.
    const QString text = platform::decodeCodePage(assembled, platform::systemCodePage());
    // Tells a password deliberately stored as empty from none stored, which returned neverSet
    // above.
    if (text == PasswordStoredEmpty)
        return QString();
    return text;
}

int ReadPort(const platform::IniFile& ini, const QString& section, const QString& key, int defaultPort) {
    const qint64 port = ini.ReadInteger(section, key, defaultPort);
    // The range is tested on the 64-bit value before the cast, so a huge number cannot wrap into a
    // valid port.
    return port >= 1 && port <= 65535 ? int(port) : defaultPort;
}

bool ParseSupportCallBack(const QString& value) {
    const QString v = value.toUpper();
    return v == QLatin1String("1") || v == QLatin1String("Y") || v == QLatin1String("YES") ||
           v == QLatin1String("TRUE");
}

quint8 UIConversionFor(const QString& uiCodePage, const QString& systemCodePage) {
    // A UI page other than "950" gives 1 whatever the system page is; "950" on a "936" system
    // gives 3.
    if (uiCodePage != QLatin1String("950"))
        return 1;
    return systemCodePage == QLatin1String("936") ? 3 : 0;
}

quint8 DBConversionFor(const QString& uiCodePage, const QString& dbCodePage) {
    // Only the two crossed pairs convert; equal or other pages give 0.
    if (uiCodePage == QLatin1String("950") && dbCodePage == QLatin1String("936"))
        return 2;
    if (uiCodePage == QLatin1String("936") && dbCodePage == QLatin1String("950"))
        return 1;
    return 0;
}

QStringList ResolveWorkDLLPath(const QStringList& sectionLines, const QString& base,
                               const QString& defaultFolder) {
    if (sectionLines.isEmpty())
        return {defaultFolder};
    auto nameOf = [](const QString& line) { return line.section(QLatin1Char('='), 0, 0); };
    QStringList folders;
    for (const QString& line : sectionLines) {
        const QString name = nameOf(line);
        QString value;
        // The search starts at the first line and reaches the line itself at the latest, so it
        // finds a match. "A=X" and "a=Y" give folder X twice.
        for (const QString& other : sectionLines) {
            if (nameOf(other).compare(name, Qt::CaseInsensitive) == 0) {
                // Everything after the first "=" is the value; without "=", indexOf gives -1 and
                // the whole line is taken.
                value = other.mid(other.indexOf(QLatin1Char('=')) + 1);
                break;
            }
        }
        if (!value.endsWith(QLatin1Char('\\')))
            value += QLatin1Char('\\');
        folders.append(ResolveWorkPath(value, base));
    }
    return folders;
}

} // namespace runtime
