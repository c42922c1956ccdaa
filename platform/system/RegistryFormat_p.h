#pragma once

#include <QList>
#include <QString>

// The parsed form of a registry store file, shared by the reader and the installer's writer.
namespace platform::registry_detail {

struct Value {
    QString name; // "" is the key's default value, written "@"
    bool isDWord = false;
    QString text;
    quint32 dword = 0;
};

struct Key {
    QString path; // normalised: "\"-separated, no leading or trailing separator
    QList<Value> values;
};

QString normaliseKeyPath(const QString& path);
// Index of the key in the list (case-insensitive), or -1.
qsizetype findKey(const QList<Key>& keys, const QString& normalisedPath);
// Index of the first value of that name (case-insensitive), or -1.
qsizetype findValue(const Key& key, const QString& name);

QList<Key> parse(const QString& text);
QString serialise(const QList<Key>& keys);

} // namespace platform::registry_detail
