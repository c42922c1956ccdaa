#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The system ANSI code page as a decimal number, the way the desktop platform reports it.
// CORVANE_CODEPAGE (a decimal number) overrides it for installations and tests; otherwise it comes
// from the character set of the LC_CTYPE locale of the environment (see codePageFromCharset).
int systemCodePage();

// Character set name -> code page: Big5 950; GBK, GB2312, GB18030, EUC-CN 936; UTF-8 65001;
// Shift_JIS 932; EUC-KR 949; ISO-8859-n 28590+n; CPnnn / WINDOWS-nnn nnn; ASCII 20127; unknown 0.
int codePageFromCharset(const QString& charset);

// Locale name such as "zh_TW.Big5", "zh_CN.GB18030@euro", "en_US.UTF-8", "C" -> code page.
// Without a character set part, the glibc defaults apply (zh_TW 950, zh_CN 936, C/POSIX 20127,
// anything else ISO-8859-1 = 28591).
int codePageFromLocaleName(const QString& locale);

// Bytes that enter the system: UTF-8 when they are valid UTF-8 (a leading byte-order mark is dropped),
// otherwise decoded in the given code page (0 = the system code page).
QString decodeText(const QByteArray& bytes, int codePage = 0);

// Decodes bytes in one code page; invalid sequences become U+FFFD. Code page 65001 is UTF-8.
QString decodeCodePage(const QByteArray& bytes, int codePage);
// Encodes text in one code page; characters it cannot hold become '?'. Returns false when the code
// page is unknown (the result is then UTF-8).
QByteArray encodeCodePage(const QString& text, int codePage, bool* ok = nullptr);

// The interface code page of this process: the installation's UICodePage, which the code
// converter sets when it reads the configuration. Widths counted in bytes and list orders follow it.
// 950 until it is set.
int interfaceCodePage();
void setInterfaceCodePage(int codePage);

// The number of bytes the text takes in the code page (a character it cannot hold counts as the
// one byte "?" it becomes).
qsizetype encodedLength(const QString& text, int codePage);

// Orders two texts by their bytes in the code page (Big5 order for 950, GBK order for 936), ASCII
// letters compared without regard to case when asked: < 0, 0 or > 0.
int compareInCodePage(const QString& a, const QString& b, int codePage, Qt::CaseSensitivity cs);

} // namespace platform
