#pragma once

#include "platform/system/AtomicFile.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {

// A Windows-style ini file: "[Section]" lines and "key=value" lines.
//  - Section and key names are compared without regard to case and trimmed; values are trimmed and
//    one pair of surrounding quotes ("..." or '...') is removed.
//  - Lines starting with ";" are comments; lines before the first section are ignored.
//  - A repeated key: reads take the first; a repeated section: the first one is used.
//  - A missing file reads as empty, so every read gives its default. So does a file that is refused
//    (not a regular file, larger than MaxSettingsFileSize, unreadable); errorText() then says why.
//  - The bytes are read as UTF-8, or in the system code page when they are not valid UTF-8.
// The file name may be Windows-style; it is mapped with nativePath(). The file is read and parsed
// once, in the constructor; lookups by section and key take constant time. Writes (installer and tests only)
// change the copy in memory until UpdateFile().
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    QString fileName() const { return m_fileName; }     // as given
    QString nativeFileName() const { return m_native; } // on this file system
    bool fileExists() const { return m_exists; }        // it was there and was read
    // Empty when the file was read or does not exist; otherwise why it was refused, naming the file.
    QString errorText() const { return m_error; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal written "0x1F" / "$1F"; anything else gives the default.
    qint64 ReadInteger(const QString& section, const QString& key, qint64 defaultValue) const;
    // An integer, non-zero meaning true; anything else gives the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    // The section's key=value lines in file order (repeated names kept), values as ReadString reads them.
    QStringList ReadSectionValues(const QString& section) const;
    QStringList ReadSection(const QString& section) const; // key names in file order
    QStringList ReadSections() const;                      // section names in file order, once each
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, qint64 value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);
    // Writes the file as UTF-8 through the atomic writer (folders are created); a Private file is
    // the owner's alone. False with *error on failure, and for a file that was refused when it was
    // read.
    bool UpdateFile(QString* error = nullptr, FileAccess access = FileAccess::Shared) const;

private:
    struct Entry {
        QString key;
        QString value;
        int line;
    };
    struct Section {
        QString name;
        int headerLine;
        int lastLine; // last line that belongs to the section's entries
        QList<Entry> entries;
        QHash<QString, int> keys; // case-folded key -> its first entry
    };

    QString m_fileName;
    QString m_native;
    bool m_exists = false;
    QString m_error;
    QStringList m_lines;
    QList<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // case-folded name -> its first section

    void reparse();
    const Section* section(const QString& name) const;
    const Entry* entry(const QString& section, const QString& key) const;
};

} // namespace platform
