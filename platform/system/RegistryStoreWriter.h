#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace platform {

namespace registry_detail {
struct Key;
}

// Writes the registry store file described in RegistryStore.h. Used by the installer and tests only:
// the module never writes settings. Comments of an existing file are not kept.
class RegistryStoreWriter {
public:
    // Starts from the file's present content when it exists.
    explicit RegistryStoreWriter(const QString& fileName);
    ~RegistryStoreWriter();

    void writeString(const QString& path, const QString& name, const QString& value);
    void writeInteger(const QString& path, const QString& name, quint32 value);
    void createKey(const QString& path);
    void deleteValue(const QString& path, const QString& name);
    void deleteKey(const QString& path); // and every key below it

    // Writes the whole file (folders are created); false with *error on failure, and when the
    // existing file was refused (not a regular file, too large, unreadable).
    bool save(QString* error = nullptr) const;

private:
    QString m_fileName;
    QString m_readError;
    std::unique_ptr<QList<registry_detail::Key>> m_keys;

    registry_detail::Key& keyForWrite(const QString& path);
    void setValue(const QString& path, const QString& name, bool isDWord, const QString& text, quint32 dword);
};

} // namespace platform
