/*
 * Edits a registry store file in memory and writes it back as a whole. The constructor loads the
 * present keys, the write and delete methods change only that list, and nothing reaches the file
 * until save(). A file that was refused on loading blocks save() for the life of the object.
 */
#include "platform/system/RegistryStoreWriter.h"

#include "platform/system/AtomicFile.h"
#include "platform/system/CodePage.h"
#include "platform/system/RegistryFormat_p.h"
#include "platform/system/SettingsFile.h"

#include <QFile>

namespace platform {

using namespace registry_detail;

RegistryStoreWriter::RegistryStoreWriter(const QString& fileName)
    : m_fileName(fileName), m_keys(std::make_unique<QList<Key>>()) {
    QByteArray bytes;
    QString reason;
    const SettingsFileStatus status = readSettingsFile(fileName, &bytes, &reason);
    // With any status other than these two the list stays empty and no error is kept, so save()
    // then writes a new store.
    if (status == SettingsFileStatus::Read)
        *m_keys = parse(decodeText(bytes));
    else if (status == SettingsFileStatus::Refused)
        m_readError = settingsFileError(QStringLiteral("registry store"), fileName, reason);
}

// Defined here because destroying the list needs the complete Key type from RegistryFormat_p.h.
RegistryStoreWriter::~RegistryStoreWriter() = default;

// Finds the key or appends an empty one. The reference points into the list, so it must not be
// used after another key is added or removed.
Key& RegistryStoreWriter::keyForWrite(const QString& path) {
    const QString p = normaliseKeyPath(path);
    qsizetype i = findKey(*m_keys, p);
    if (i < 0) {
        m_keys->append(Key{p, {}});
        i = m_keys->size() - 1;
    }
    return (*m_keys)[i];
}

void RegistryStoreWriter::setValue(const QString& path, const QString& name, bool isDWord,
                                   const QString& text, quint32 dword) {
    Key& k = keyForWrite(path);
    Value v{name, isDWord, text, dword};
    const qsizetype i = findValue(k, name);
    // Replaces the first value of that name, the one readers take, and with it the type and the
    // spelling of the name.
    if (i >= 0)
        k.values[i] = v;
    else
        k.values.append(v);
}

void RegistryStoreWriter::writeString(const QString& path, const QString& name, const QString& value) {
    setValue(path, name, false, value, 0);
}

void RegistryStoreWriter::writeInteger(const QString& path, const QString& name, quint32 value) {
    // The number is kept in both forms: 31 is stored as the text "31" and the dword 31.
    setValue(path, name, true, QString::number(value), value);
}

void RegistryStoreWriter::createKey(const QString& path) {
    // The call is made for its side effect; a key that exists keeps its values.
    keyForWrite(path);
}

void RegistryStoreWriter::deleteValue(const QString& path, const QString& name) {
    const qsizetype i = findKey(*m_keys, normaliseKeyPath(path));
    if (i < 0)
        return;
    Key& k = (*m_keys)[i];
    // Repeated names are all removed, since deleting just the first would let the next one show
    // through.
    for (qsizetype j = findValue(k, name); j >= 0; j = findValue(k, name))
        k.values.removeAt(j);
}

void RegistryStoreWriter::deleteKey(const QString& path) {
    const QString p = normaliseKeyPath(path);
    // The separator in the prefix limits the match to subkeys: deleting "Software\NRV" also
    // removes "software\nrv\Corvane" but keeps "Software\NRV2".
    const QString prefix = p + QLatin1Char('\\');
    m_keys->removeIf([&](const Key& k) {
        return k.path.compare(p, Qt::CaseInsensitive) == 0 || k.path.startsWith(prefix, Qt::CaseInsensitive);
    });
}

bool RegistryStoreWriter::save(QString* error) const {
    // What could not be read would be lost by writing the keys in memory over it.
    if (!m_readError.isEmpty()) {
        if (error)
            *error = m_readError;
        return false;
    }
    QString why;
    if (!writeFileAtomically(m_fileName, serialise(*m_keys).toUtf8(), &why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

} // namespace platform
