#pragma once

// The words of a PDF file with their boxes, as pdftotext (poppler-utils) finds them.

#include <QProcess>
#include <QString>
#include <QStringList>

// Every page and word of the file, in order, as the "<page ...>" and "<word xMin=...>text</word>"
// lines of pdftotext -bbox; empty when pdftotext cannot read the file.
inline QStringList pdfWordBoxes(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList words;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QString word = line.trimmed();
        if (word.startsWith(QLatin1String("<word")) || word.startsWith(QLatin1String("<page")))
            words << word;
    }
    return words;
}
