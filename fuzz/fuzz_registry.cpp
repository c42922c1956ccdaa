// The registry store: whatever the bytes, every key and value it lists can be read, and the file
// the installer's writer saves from it reads back the same.
#include "FuzzSupport.h"

#include "platform/system/RegistryStore.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QFile>
#include <QStringList>

using platform::RegistryStore;

namespace {

struct Value {
    QString key;
    QString name;
    QString text;
    bool isNumber = false;
};

// Every key below path, depth first, and the values of each as they read: text, and the number
// when there is one.
void walk(const RegistryStore& store, const QString& path, QStringList& lines, QList<Value>* values,
          int depth = 0) {
    fuzz::check(depth < 10000, "key paths nest without end");
    for (const QString& name : store.valueNames(path)) {
        Value v{path, name, {}, false};
        bool found = false;
        v.text = store.readString(path, name, &found);
        fuzz::check(found, "a listed value cannot be read");
        const qint64 number = store.readInteger(path, name, 0, &v.isNumber);
        lines << path + QLatin1Char('|') + name + QLatin1Char('=') + v.text +
                     (v.isNumber ? QStringLiteral(" #%1").arg(number) : QString());
        if (values)
            values->append(v);
    }
    for (const QString& child : store.subKeyNames(path)) {
        const QString sub = path.isEmpty() ? child : path + QLatin1Char('\\') + child;
        fuzz::check(store.keyExists(sub), "a listed key does not exist");
        lines << sub;
        walk(store, sub, lines, values, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Bytes that are not UTF-8 are read in the system code page: Big5, as an installation has it.
    qputenv("CORVANE_CODEPAGE", "950");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::scratchFile(QStringLiteral("registry.ini"));
    const QString saved = fuzz::scratchFile(QStringLiteral("saved.ini"));
    fuzz::writeScratchFile(path, fuzz::bytes(data, size));
    const RegistryStore store = RegistryStore::openFile(path);
    fuzz::check(store.isReadable(), "a small regular file is refused");
    QStringList read;
    QList<Value> values;
    walk(store, QString(), read, &values);

    // The writer starts from the file, writes every text value again as the installer would, and
    // saves to a file of its own.
    QFile::remove(saved);
    fuzz::check(QFile::copy(path, saved), "cannot copy the input");
    platform::RegistryStoreWriter copy(saved);
    for (const Value& v : values) {
        if (!v.isNumber)
            copy.writeString(v.key, v.name, v.text);
    }
    QString error;
    if (!copy.save(&error))
        fuzz::fail(QStringLiteral("cannot save: %1").arg(error));
    QStringList again;
    walk(RegistryStore::openFile(saved), QString(), again, nullptr);
    fuzz::checkEqual(again.join(QLatin1Char('\n')), read.join(QLatin1Char('\n')),
                     "the saved store reads back differently");
    return 0;
}
