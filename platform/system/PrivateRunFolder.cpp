/*
 * Makes a temporary folder whose name carries the process ID, and uses that ID later to clear away
 * folders whose process has ended. The sweep runs before each new folder is made.
 */
#include "platform/system/PrivateRunFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

QTemporaryDir makeFolder(const QString& base, const QString& stem) {
    removeAbandonedRunFolders(base, stem);
    return QTemporaryDir(QDir(base).filePath(
        QStringLiteral("%1-%2-XXXXXX").arg(stem).arg(QCoreApplication::applicationPid())));
}

bool processIsGone(qint64 pid) {
    // Signal 0 delivers nothing and only tests for the process. Only ESRCH counts as gone: EPERM
    // means it runs under another user. IDs of 0 or below would address process groups.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

PrivateRunFolder::PrivateRunFolder(const QString& base, const QString& stem)
    : m_dir(makeFolder(base, stem)) {}

int removeAbandonedRunFolders(const QString& base, const QString& stem) {
    const QString head = stem + QLatin1Char('-');
    int removed = 0;
    const QDir folder(base);
    for (const QFileInfo& entry : folder.entryInfoList(
             {head + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString rest = entry.fileName().mid(head.size());
        bool ok = false;
        const qint64 pid = rest.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        // For the stem "print", "print-4321-Ab3dE9" leaves "4321-Ab3dE9" and passes the name
        // tests. "print-7-8-xyz" has a dash too many, as it belongs to the stem "print-7".
        if (!ok || rest.count(QLatin1Char('-')) != 1 || entry.ownerId() != ::getuid() || !processIsGone(pid))
            continue;
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace platform
