#include "FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

QString shown(const QByteArray& b) {
    const QByteArray head = b.left(400);
    return QString::fromLatin1(head.toPercentEncoding(" !\"#$&'()*+,-./:;<=>?@[\\]^_`{|}~")) +
           (b.size() > head.size() ? QStringLiteral("... (%1 bytes)").arg(b.size()) : QString());
}

// Printable as it is; line breaks, control characters and surrogates as \uXXXX, so texts that
// differ in them do not look the same.
QString shown(const QString& s) {
    QString out;
    for (const QChar c : s.left(400)) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate() || c == QLatin1Char('\\'))
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + (s.size() > 400 ? QStringLiteral("... (%1 characters)").arg(s.size()) : QString());
}

} // namespace

void fail(const QString& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

void checkEqual(const QString& got, const QString& expected, const char* what) {
    if (got != expected)
        fail(QStringLiteral("%1\n  got:      %2\n  expected: %3")
                 .arg(QString::fromUtf8(what), shown(got), shown(expected)));
}

void checkEqual(const QByteArray& got, const QByteArray& expected, const char* what) {
    if (got != expected)
        fail(QStringLiteral("%1\n  got:      %2\n  expected: %3")
                 .arg(QString::fromUtf8(what), shown(got), shown(expected)));
}

void startApplication(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Parsers report what they skip through Qt's message handler; a fuzz run would drown in it.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    new QApplication(*argc, *argv); // lives as long as the process
}

QString scratchFile(const QString& name) {
    static const std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    return dir->filePath(name);
}

void writeScratchFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        fail(QStringLiteral("cannot write the scratch file %1: %2").arg(path, file.errorString()));
}

} // namespace fuzz
