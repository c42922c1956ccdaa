/*
 * Reads and edits a settings file as a list of text lines, with an index of sections and keys
 * built over it. Lookups go through the index; each edit changes the lines and then calls reparse,
 * so comments, blank lines and order survive. Nothing reaches the disk until UpdateFile writes all
 * lines back. Names are matched trimmed and without regard to case.
 */
#include "platform/system/IniFile.h"

#include "platform/system/AtomicFile.h"
#include "platform/system/CodePage.h"
#include "platform/system/NativePath.h"
#include "platform/system/SettingsFile.h"

#include <QFile>

namespace platform {

namespace {

// Strips one matching pair only, so blanks inside the quotes survive and a lone quote stays as it
// is.
QString unquote(const QString& raw) {
    const QString t = raw.trimmed();
    if (t.size() >= 2 && (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('\'')) &&
        t.back() == t.front())
        return t.mid(1, t.size() - 2);
    return t;
}

// Accepts decimal and two hexadecimal forms: "0x1F" and "$1F" both give 31. On failure out is left
// untouched.
bool parseInteger(const QString& text, qint64* out) {
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

} // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName), m_native(nativePath(fileName)) {
    QByteArray bytes;
    QString reason;
    const SettingsFileStatus status = readSettingsFile(m_native, &bytes, &reason);
    if (status == SettingsFileStatus::Refused)
        m_error = settingsFileError(QStringLiteral("settings file"), m_native, reason);
    // A refused file counts as not existing and reads as empty; m_error is what tells it from a
    // missing one.
    m_exists = status == SettingsFileStatus::Read;
    if (m_exists) {
        m_lines = decodeText(bytes).split(QLatin1Char('\n'));
        for (QString& l : m_lines) {
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        }
        // A final line break leaves an empty last piece after the split. Dropping it keeps the
        // file from growing by a line at each save, since UpdateFile adds the break again.
        if (!m_lines.isEmpty() && m_lines.back().isEmpty())
            m_lines.removeLast();
    }
    reparse();
}

// Rebuilds the whole index from m_lines. Line numbers and any Section or Entry pointer obtained
// earlier are stale afterwards.
void IniFile::reparse() {
    m_sections.clear();
    m_sectionIndex.clear();
    Section* current = nullptr;
    bool currentIsFirst = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            // "[ Main ]" gives "Main"; without a closing bracket the rest of the line is the name.
            const QString name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
            const QString folded = name.toCaseFolded();
            const auto known = m_sectionIndex.constFind(folded);
            // When a section name comes up again, the keys under the later header are skipped:
            // only the first block is read.
            currentIsFirst = known == m_sectionIndex.constEnd();
            if (currentIsFirst) {
                m_sectionIndex.insert(folded, int(m_sections.size()));
                // The last line starts as the header itself, so a key written to an empty section
                // lands right below it.
                m_sections.append(Section{name, i, i, {}, {}});
                current = &m_sections.back();
            } else {
                current = &m_sections[*known];
            }
            continue;
        }
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // Skips keys before the first header, lines without "=" and lines with nothing before it.
        if (!current || eq <= 0 || !currentIsFirst)
            continue;
        const QString key = t.left(eq).trimmed();
        const QString folded = key.toCaseFolded();
        if (!current->keys.contains(folded)) // the first of two equal keys is read
            current->keys.insert(folded, int(current->entries.size()));
        // Repeated keys are still listed here, so ReadSectionValues shows them all while a lookup
        // finds the first.
        current->entries.append(Entry{key, unquote(t.mid(eq + 1)), i});
        // Moves only on key lines, so a new key goes after the last one and before any trailing
        // comments or blank lines.
        current->lastLine = i;
    }
}

const IniFile::Section* IniFile::section(const QString& name) const {
    const auto i = m_sectionIndex.constFind(name.trimmed().toCaseFolded());
    return i == m_sectionIndex.constEnd() ? nullptr : &m_sections[*i];
}

// The pointer leads into m_sections and holds only until the next reparse.
const IniFile::Entry* IniFile::entry(const QString& sectionName, const QString& key) const {
    const Section* s = section(sectionName);
    if (!s)
        return nullptr;
    const auto i = s->keys.constFind(key.trimmed().toCaseFolded());
    return i == s->keys.constEnd() ? nullptr : &s->entries[*i];
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const Entry* e = entry(section, key);
    return e ? e->value : defaultValue;
}

// A value that is not a number counts as missing and gives the default.
qint64 IniFile::ReadInteger(const QString& section, const QString& key, qint64 defaultValue) const {
    const Entry* e = entry(section, key);
    qint64 v = defaultValue;
    if (e && parseInteger(e->value, &v))
        return v;
    return defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // Any number other than 0 is true; a word such as "yes" is no number and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList IniFile::ReadSectionValues(const QString& sectionName) const {
    QStringList out;
    if (const Section* s = section(sectionName)) {
        for (const Entry& e : s->entries)
            out.append(e.key + QLatin1Char('=') + e.value);
    }
    return out;
}

QStringList IniFile::ReadSection(const QString& sectionName) const {
    QStringList out;
    if (const Section* s = section(sectionName)) {
        for (const Entry& e : s->entries)
            out.append(e.key);
    }
    return out;
}

QStringList IniFile::ReadSections() const {
    QStringList out;
    for (const Section& s : m_sections)
        out.append(s.name);
    return out;
}

bool IniFile::SectionExists(const QString& section) const {
    return this->section(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return entry(section, key) != nullptr;
}

void IniFile::WriteString(const QString& sectionName, const QString& key, const QString& value) {
    // Values with surrounding blanks or quotes are quoted so that they read back unchanged.
    QString stored = value;
    // A value already in quotes gets a second pair, because unquote takes off just the outer one
    // on reading.
    if (value != value.trimmed() ||
        (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
         value.back() == value.front()))
        stored = QLatin1Char('"') + value + QLatin1Char('"');
    const QString line = key.trimmed() + QLatin1Char('=') + stored;
    // An existing key is replaced in its line, a new key joins its section, and a new section goes
    // to the end of the file after a blank line.
    if (const Entry* e = entry(sectionName, key)) {
        m_lines[e->line] = e->key + QLatin1Char('=') + stored; // the key keeps its spelling
    } else if (const Section* s = section(sectionName)) {
        m_lines.insert(s->lastLine + 1, line);
    } else {
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + sectionName.trimmed() + QLatin1Char(']'));
        m_lines.append(line);
    }
    // The edits above shift line numbers, so the index must be rebuilt before the next lookup.
    reparse();
}

void IniFile::WriteInteger(const QString& section, const QString& key, qint64 value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    // Removing the first of several equal keys brings the next one to light, so this repeats until
    // none is found.
    while (const Entry* e = entry(section, key)) {
        m_lines.removeAt(e->line);
        reparse();
    }
}

void IniFile::EraseSection(const QString& sectionName) {
    // Takes out the header and everything up to the next header, comments included. A later block
    // of the same name then becomes the first one and is removed in the next round.
    while (const Section* s = section(sectionName)) {
        int end = s->headerLine + 1;
        while (end < m_lines.size() && !m_lines[end].trimmed().startsWith(QLatin1Char('[')))
            ++end;
        m_lines.erase(m_lines.begin() + s->headerLine, m_lines.begin() + end);
        reparse();
    }
}

bool IniFile::UpdateFile(QString* error, FileAccess access) const {
    // A file that was refused was never read: writing the copy in memory would replace its content.
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return false;
    }
    // The output is UTF-8 with plain line feeds, even when the file was read in another code page
    // or with carriage returns.
    const QByteArray bytes = (m_lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    QString why;
    if (!writeFileAtomically(m_native, bytes, &why, access)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

} // namespace platform
