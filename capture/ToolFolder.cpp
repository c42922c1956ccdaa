#include "capture/ToolFolder.h"

#include "capture/CaptureMessages.h"

#include "platform/system/NativePath.h"
#include "platform/system/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace capture {

namespace {

const QString kToolKey = QStringLiteral("\\SOFTWARE\\NRV\\Quorlex");
const QString kToolValue = QStringLiteral("QuorlexPath");

// An entry spelled exactly as asked wins over one that differs only in case. The link test catches
// a link whose target is gone, for which exists() is false.
QString matchIgnoringCase(const QDir& folder, const QString& name) {
    if (QFileInfo::exists(folder.filePath(name)) || QFileInfo(folder.filePath(name)).isSymLink())
        return name;
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return name;
}

} // namespace

QString GetToolPath() {
    const platform::RegistryStore registry = platform::RegistryStore::open();
    // A store that is not there is an installation without the tool; one that is there and cannot
    // be read is a fault worth telling.
    if (!registry.isReadable()) {
        if (QFileInfo::exists(registry.fileName()))
            showCaptureMessage(kRegistryFailed + registry.errorText());
        return {};
    }
    return registry.readString(kToolKey, kToolValue);
}

QString toolEntry(const QString& toolPath, const QStringList& parts) {
    QString path = platform::nativePath(toolPath);
    // Stops at one character, so the root "/" survives: "/opt/tool//" becomes "/opt/tool".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const QString& part : parts) {
        // Each part is looked up in the folder resolved so far, so parts must run from the
        // outermost inwards.
        const QString name = matchIgnoringCase(QDir(path), part);
        path = path.endsWith(QLatin1Char('/')) ? path + name : path + QLatin1Char('/') + name;
    }
    return path;
}

QString settingsFile(const QString& toolPath) {
    return toolEntry(toolPath, {QStringLiteral("quorlex.ini")});
}

QString resourceFolder(const QString& toolPath) {
    return toolEntry(toolPath, {QStringLiteral("Resource")});
}

QStringList converterLibraryFiles(const QString& toolPath) {
    // The name the tool gives its library first, with this platform's suffix, then as it is
    // (a shared object may carry any name), then the platform's own forms of the name.
    const QStringList parts{QStringLiteral("Bin"), QStringLiteral("TandrelDll")};
    QStringList files;
    for (const char* name : {"Tandrel.dll.so", "Tandrel.dll", "Tandrel.so", "libTandrel.so"}) {
        const QString file = toolEntry(toolPath, parts + QStringList{QString::fromLatin1(name)});
        if (QFileInfo(file).isFile())
            files.append(file);
    }
    return files;
}

void emptyFolder(const QString& folder) {
    const QFileInfo info(folder);
    // isDir() follows links, so the link needs its own test. A missing folder also ends here.
    if (info.isSymLink() || !info.isDir())
        return;
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link reports what it points at; only the link itself is ever removed.
        if (entry.isSymLink()) {
            // A link whose target is gone is no folder by this test, so it is removed.
            if (entry.isDir())
                continue;
        } else if (!entry.isFile()) {
            continue;
        }
        if (!QFile::remove(entry.absoluteFilePath()))
            return;
    }
}

} // namespace capture
