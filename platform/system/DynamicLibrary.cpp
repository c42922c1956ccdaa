/*
 * Loads a shared library by a platform-neutral name and looks up its functions. load derives the
 * native file names, tries them in the given folders, and hands a bare name to the system's own
 * search last. The object owns at most one handle, which unload and the destructor close; failures
 * leave their text in m_error.
 */
#include "platform/system/DynamicLibrary.h"

#include "platform/system/NativePath.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

namespace platform {

namespace {

// The entry of a folder whose name matches without regard to case (the exact name first).
QString findInFolder(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.absoluteFilePath(fileName);
    // The listing is read only when the exact name is absent, and the result carries the spelling
    // found on disk.
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries) {
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(e);
    }
    return {};
}

} // namespace

DynamicLibrary::~DynamicLibrary() {
    unload();
}

QStringList DynamicLibrary::nativeNames(const QString& name) {
    QString base = name;
    // "KTBmpToFile.dll" yields KTBmpToFile.so and then libKTBmpToFile.so; a name already ending in
    // .so or containing ".so." is used unchanged.
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    else if (base.endsWith(QLatin1String(".so")) || base.contains(QLatin1String(".so.")))
        return {base};
    QStringList names{base + QStringLiteral(".so")};
    if (!base.startsWith(QLatin1String("lib")))
        names.append(QStringLiteral("lib") + base + QStringLiteral(".so"));
    return names;
}

bool DynamicLibrary::load(const QString& name, const QStringList& searchFolders) {
    // Releases the previous library first, so after a failed load nothing is loaded and pointers
    // from the old library must no longer be used.
    unload();
    m_name = name;
    m_error.clear();
    const QString native = nativePath(name);
    const qsizetype slash = native.lastIndexOf(QLatin1Char('/'));
    const QString fileName = slash < 0 ? native : native.mid(slash + 1);
    // A name with a path is looked for in that folder only; the search folders and the system
    // search are for bare names.
    QStringList folders = slash < 0 ? searchFolders : QStringList{native.left(slash + 1)};
    const QStringList names = nativeNames(fileName);

    QStringList tried;
    QStringList reasons;
    auto tryOpen = [&](const QString& path) {
        tried.append(path);
        // Clears any older message, so the one read after dlopen belongs to this attempt.
        dlerror();
        // RTLD_NOW makes unresolved functions fail here rather than at their first call;
        // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
        m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            m_fileName = path;
            return true;
        }
        if (const char* e = dlerror())
            reasons.append(QString::fromLocal8Bit(e));
        return false;
    };
    for (const QString& folder : folders) {
        for (const QString& n : names) {
            const QString found = findInFolder(nativePath(folder), n);
            if (!found.isEmpty() && tryOpen(found))
                return true;
        }
    }
    if (slash < 0) {
        for (const QString& n : names) {
            if (tryOpen(n)) {
                // Report where the system library path found it.
                link_map* map = nullptr;
                if (dlinfo(m_handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
                    m_fileName = QString::fromLocal8Bit(map->l_name);
                return true;
            }
        }
    }
    m_error = QStringLiteral("cannot load the library \"%1\" (tried %2)")
                  .arg(name, tried.join(QStringLiteral(", ")));
    // Only the last attempt's reason is added, although every path tried is listed.
    if (!reasons.isEmpty())
        m_error += QStringLiteral(": ") + reasons.last();
    return false;
}

void DynamicLibrary::unload() {
    if (m_handle)
        dlclose(m_handle);
    // m_name is kept, so that symbol can still name the library that is not loaded.
    m_handle = nullptr;
    m_fileName.clear();
}

// The pointer stays valid only while the library is loaded; on failure the result is null and
// m_error says why.
void* DynamicLibrary::symbol(const char* name) {
    if (!m_handle) {
        m_error = QStringLiteral("cannot look up \"%1\": the library \"%2\" is not loaded")
                      .arg(QString::fromLatin1(name), m_name);
        return nullptr;
    }
    dlerror();
    void* p = dlsym(m_handle, name);
    if (!p) {
        const char* e = dlerror();
        m_error =
            QStringLiteral("the library \"%1\" has no function \"%2\"%3")
                .arg(m_fileName, QString::fromLatin1(name),
                     e ? QStringLiteral(" (") + QString::fromLocal8Bit(e) + QLatin1Char(')') : QString());
    }
    return p;
}

} // namespace platform
