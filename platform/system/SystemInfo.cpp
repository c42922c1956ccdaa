/*
 * Answers questions about the running process from the environment, the account database, the
 * dynamic loader and /proc; the functions keep no state between calls.
 */
#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

QString userName() {
    const QString forced = qEnvironmentVariable("CORVANE_USER");
    if (!forced.isEmpty())
        return forced;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() returns -1 when the system states no limit, and a fixed size is used then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    // A user id without an entry gives return code 0 with a null result, so both are tested. The
    // name points into buffer and is copied into the QString before the buffer goes.
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    return qEnvironmentVariable("USER");
}

QString tempFolder() {
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

QString executableFileName() {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.canonicalFilePath();
    return target;
}

QString moduleFileName(const void* addressInModule) {
    Dl_info info{};
    if (!addressInModule || dladdr(addressInModule, &info) == 0)
        return {};
    // The main program may be reported by the name it was started with, which need not be a path.
    const QFileInfo file(info.dli_fname ? QString::fromLocal8Bit(info.dli_fname) : QString());
    // A bare program name that is no file in the current folder ends up here and is answered
    // through /proc.
    if (file.filePath().isEmpty() || !file.isFile())
        return executableFileName();
    return file.canonicalFilePath();
}

} // namespace platform
