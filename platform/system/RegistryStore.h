#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

namespace registry_detail {
struct Key;
}

// The machine-wide settings store that stands in for the desktop registry (local-machine hive).
// The module only reads it; the installer writes it with RegistryStoreWriter.
//
// File: named by $CORVANE_REGISTRY, else /etc/corvane/registry.ini. UTF-8 text (other bytes are
// read in the system code page):
//
//     ; comment (also "#")
//     [Software\NRV\Corvane]
//     ClientPath=C:\Corvane
//     ProfileType=0
//     [Software\smarteam\HomeDir]
//     @=D:\SmarTeam            <- "@" names the key's default value
//     Retries=dword:3          <- a dword value (decimal or 0x hex)
//     Note=" kept blanks "     <- double quotes keep the text exactly (and make "dword:1" a text)
//
// A section is a key path; "\" or "/" separate its parts; key paths and value names are compared
// without regard to case; the first of two equal value names wins; a repeated section adds to the
// first. Lines that are neither comments, sections nor name=value are ignored.
// Each open() reads the file again; nothing is cached. A file that is not a regular file or is
// larger than MaxSettingsFileSize is refused like a missing one, with errorText() saying why.
class RegistryStore {
public:
    RegistryStore();
    ~RegistryStore();
    RegistryStore(const RegistryStore&);
    RegistryStore& operator=(const RegistryStore&);

    static QString defaultFileName();
    static RegistryStore open(); // reads defaultFileName()
    static RegistryStore openFile(const QString& fileName);

    QString fileName() const { return m_fileName; }
    // False when the file could not be read; every key is then missing and errorText() says why.
    bool isReadable() const { return m_readable; }
    QString errorText() const { return m_error; }

    // A key exists when it has a section of its own or a section below it.
    bool keyExists(const QString& path) const;
    bool valueExists(const QString& path, const QString& name) const;
    // The text of a value (a dword gives its decimal text); "" names the default value.
    QString readString(const QString& path, const QString& name, bool* found = nullptr) const;
    // A dword, or a text that is a whole number; otherwise defaultValue with *found false.
    qint64 readInteger(const QString& path, const QString& name, qint64 defaultValue = 0,
                       bool* found = nullptr) const;
    QStringList valueNames(const QString& path) const;
    QStringList subKeyNames(const QString& path) const;

private:
    QString m_fileName;
    bool m_readable = false;
    QString m_error;
    std::shared_ptr<const QList<registry_detail::Key>> m_keys;

    const registry_detail::Key* key(const QString& path) const;
};

} // namespace platform
