/*
 * Turns Windows-style paths into paths of this file system by text alone, without looking at the
 * disk. nativePath() sorts a path by its prefix, picks a root for it and lets joinUnder() attach
 * the rest.
 */
#include "platform/system/NativePath.h"

#include <QStringList>

namespace platform {

namespace {

bool isSep(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Joins a root and a Windows-style remainder with '/' separators, collapsing runs.
QString joinUnder(const QString& root, const QString& rest) {
    QStringList parts;
    QString part;
    for (QChar c : rest) {
        if (isSep(c)) {
            if (!part.isEmpty())
                parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.isEmpty())
        parts.append(part);
    // An empty root gets no "/" added, which keeps relative paths relative. Root "/c" with
    // "\a\\b\" gives "/c/a/b/".
    QString out = root;
    if (parts.isEmpty())
        return out;
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('/')))
        out += QLatin1Char('/');
    out += parts.join(QLatin1Char('/'));
    // rest cannot be empty here, since parts holds at least one name.
    if (isSep(rest.back()))
        out += QLatin1Char('/');
    return out;
}

// Stops at one character so that "/" itself survives.
QString cleanRoot(QString root) {
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

} // namespace

bool hasDriveLetter(const QString& path) {
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() && path[0].unicode() < 128;
}

bool isUncPath(const QString& path) {
    // A third separator rules out a share, so "\\\x" is treated as rooted and becomes "/x".
    if (path.size() < 3 || !isSep(path[0]) || !isSep(path[1]) || isSep(path[2]))
        return false;
    return true;
}

QString driveRoot(QChar letter) {
    const QString var = QStringLiteral("CORVANE_DRIVE_") + letter.toUpper();
    const QString root = qEnvironmentVariable(var.toLatin1().constData());
    if (!root.isEmpty())
        return cleanRoot(root);
    return QStringLiteral("/") + letter.toLower();
}

QString nativePath(const QString& path) {
    if (path.isEmpty())
        return path;
    if (hasDriveLetter(path))
        return joinUnder(driveRoot(path[0]), path.mid(2));
    // Must come before the single-separator test, which a share would also pass.
    if (isUncPath(path)) {
        QString root = qEnvironmentVariable("CORVANE_UNC_ROOT");
        root = root.isEmpty() ? QStringLiteral("/net") : cleanRoot(root);
        return joinUnder(root, path.mid(2));
    }
    if (isSep(path[0]))
        return joinUnder(QStringLiteral("/"), path.mid(1));
    return joinUnder(QString(), path);
}

} // namespace platform
