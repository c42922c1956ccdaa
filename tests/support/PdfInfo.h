#pragma once

// The page count of a PDF file as pdfinfo (poppler-utils) reads it.

#include <QProcess>
#include <QRegularExpression>
#include <QString>

// -1 when pdfinfo cannot read the file.
inline int pdfPageCount(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
