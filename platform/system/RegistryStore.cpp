/*
 * Gives read access to a registry store file parsed into a list of keys. openFile() reads and
 * parses the file once; after that the queries work on the list in memory, normalising the key
 * path first and ignoring case. The list is constant and held by shared pointer, so copies of a
 * store are cheap and see the same data. A store that could not be read holds an empty list, so
 * queries need no check of their own.
 */
#include "platform/system/RegistryStore.h"

#include "platform/system/CodePage.h"
#include "platform/system/RegistryFormat_p.h"
#include "platform/system/SettingsFile.h"

#include <QSet>

namespace platform {

using namespace registry_detail;

// Starts with an empty list rather than a null pointer, because the queries dereference m_keys
// without testing it.
RegistryStore::RegistryStore() : m_keys(std::make_shared<const QList<Key>>()) {}
RegistryStore::~RegistryStore() = default;
// Copies the pointer, not the keys. As the copy operations are declared, there is no implicit
// move, so even std::move leaves the source with its list.
RegistryStore::RegistryStore(const RegistryStore&) = default;
RegistryStore& RegistryStore::operator=(const RegistryStore&) = default;

QString RegistryStore::defaultFileName() {
    const QString env = qEnvironmentVariable("CORVANE_REGISTRY");
    return env.isEmpty() ? QStringLiteral("/etc/corvane/registry.ini") : env;
}

RegistryStore RegistryStore::open() {
    return openFile(defaultFileName());
}

RegistryStore RegistryStore::openFile(const QString& fileName) {
    RegistryStore store;
    store.m_fileName = fileName;
    QByteArray bytes;
    QString reason;
    // Every status but Read ends here, a missing file included, unlike in IniFile, where a missing
    // file is no error.
    if (readSettingsFile(fileName, &bytes, &reason) != SettingsFileStatus::Read) {
        store.m_error = settingsFileError(QStringLiteral("registry store"), fileName, reason);
        return store;
    }
    store.m_keys = std::make_shared<const QList<Key>>(parse(decodeText(bytes)));
    store.m_readable = true;
    return store;
}

// The pointer leads into the shared list and is valid as long as some store still holds that list.
const Key* RegistryStore::key(const QString& path) const {
    const qsizetype i = findKey(*m_keys, normaliseKeyPath(path));
    return i < 0 ? nullptr : &m_keys->at(i);
}

bool RegistryStore::keyExists(const QString& path) const {
    const QString p = normaliseKeyPath(path);
    // The empty path stands for the root, which exists whenever the file was read, even with no
    // keys in it.
    if (p.isEmpty())
        return m_readable;
    // The closing separator keeps "Software\NRV" from matching "Software\NRVX", while
    // "Software\NRV\Corvane" still counts as below it.
    const QString prefix = p + QLatin1Char('\\');
    for (const Key& k : *m_keys) {
        if (k.path.compare(p, Qt::CaseInsensitive) == 0 || k.path.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool RegistryStore::valueExists(const QString& path, const QString& name) const {
    const Key* k = key(path);
    return k && findValue(*k, name) >= 0;
}

QString RegistryStore::readString(const QString& path, const QString& name, bool* found) const {
    const Key* k = key(path);
    const qsizetype i = k ? findValue(*k, name) : -1;
    if (found)
        *found = i >= 0;
    // k is not null when i is 0 or more, since i is -1 without a key.
    return i >= 0 ? k->values[i].text : QString();
}

qint64 RegistryStore::readInteger(const QString& path, const QString& name, qint64 defaultValue,
                                  bool* found) const {
    const Key* k = key(path);
    const qsizetype i = k ? findValue(*k, name) : -1;
    if (found)
        *found = false;
    if (i < 0)
        return defaultValue;
    const Value& v = k->values[i];
    if (v.isDWord) {
        if (found)
            *found = true;
        return v.dword;
    }
    bool ok = false;
    // Text is read as decimal only: "12" gives 12, but a plain "0x10" gives the default, although
    // "dword:0x10" gives 16.
    const qint64 n = v.text.trimmed().toLongLong(&ok);
    if (found)
        *found = ok;
    return ok ? n : defaultValue;
}

QStringList RegistryStore::valueNames(const QString& path) const {
    QStringList names;
    QSet<QString> seen;
    if (const Key* k = key(path)) {
        for (const Value& v : k->values) {
            // Lists a repeated name once, in the spelling of its first value, which is also the
            // one the reads use.
            if (!seen.contains(v.name.toCaseFolded())) {
                seen.insert(v.name.toCaseFolded());
                names.append(v.name);
            }
        }
    }
    return names;
}

QStringList RegistryStore::subKeyNames(const QString& path) const {
    const QString p = normaliseKeyPath(path);
    const QString prefix = p.isEmpty() ? QString() : p + QLatin1Char('\\');
    QStringList names;
    QSet<QString> seen;
    for (const Key& k : *m_keys) {
        if (!prefix.isEmpty() && !k.path.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Takes the first part after the prefix: under "Software", the key "Software\NRV\Corvane"
        // yields "NRV", even if "Software\NRV" has no section of its own. For the key itself
        // nothing is left or the prefix does not match, so it is not listed.
        const QString child = k.path.mid(prefix.size()).section(QLatin1Char('\\'), 0, 0);
        if (!child.isEmpty() && !seen.contains(child.toCaseFolded())) {
            seen.insert(child.toCaseFolded());
            names.append(child);
        }
    }
    return names;
}

} // namespace platform
