#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A dynamic library reached by its desktop name. A name ending in ".dll" stands for the native shared
// object: "KTBmpToFile.dll" is looked for as "KTBmpToFile.so" and "libKTBmpToFile.so", first in each
// search folder (names compared without regard to case), then through the system library path.
// A name with a folder part (Windows-style or native) is tried in that folder only.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary(); // unloads
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The native file names tried for a desktop name, in order (a native name, even versioned, as is).
    static QStringList nativeNames(const QString& name);

    // Loads the library; on failure errorText() names the library, the places tried and the reason.
    bool load(const QString& name, const QStringList& searchFolders = {});
    bool isLoaded() const { return m_handle != nullptr; }
    void unload();

    // The address of an exported symbol, or nullptr with errorText() set.
    void* symbol(const char* name);
    template <typename F> F function(const char* name) { return reinterpret_cast<F>(symbol(name)); }

    QString fileName() const { return m_fileName; } // the file that was loaded
    QString errorText() const { return m_error; }

private:
    void* m_handle = nullptr;
    QString m_name;
    QString m_fileName;
    QString m_error;
};

} // namespace platform
