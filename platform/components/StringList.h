#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace platform {

enum class Duplicates { Ignore, Accept, Error };

// An ordered list of texts as the forms use it: whole-text access with line breaks, comma text,
// name=value lines, case-insensitive lookup, optional sorting.
//
// Item and line lists of the controls ("Items", "Lines", type "TStrings") are published as a
// QStringList inside the QVariant; a StringList converts to and from one with toList()/fromList().
class StringList {
public:
    StringList() = default;
    explicit StringList(const QStringList& lines) : m_items(lines) {}
    static StringList fromList(const QStringList& lines) { return StringList(lines); }
    const QStringList& toList() const { return m_items; }

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QString& at(int index) const; // raises std::out_of_range for a bad index
    QString operator[](int index) const { return at(index); }
    void set(int index, const QString& s);

    // Returns the index the text went to (sorted lists place it in order), or -1 when it was ignored.
    int add(const QString& s);
    void insert(int index, const QString& s); // not allowed on a sorted list
    void remove(int index);
    void clear() { m_items.clear(); }
    void move(int from, int to);
    void exchange(int a, int b);
    int indexOf(const QString& s) const; // without regard to case

    // Lines joined by CR LF, with a trailing line break; setting splits at CR LF, LF or CR.
    QString text() const;
    void setText(const QString& text);
    // Comma-separated; items with blanks, commas or quotes are double-quoted.
    QString commaText() const;
    void setCommaText(const QString& text);
    QString delimitedText(QChar delimiter) const;

    // Lines of the form name=value.
    QString name(int index) const;
    QString valueFromIndex(int index) const;
    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value); // an empty value removes the line
    int indexOfName(const QString& name) const;

    bool sorted() const { return m_sorted; }
    void setSorted(bool on);
    void sort();
    Duplicates duplicates() const { return m_duplicates; }
    void setDuplicates(Duplicates d) { m_duplicates = d; }

    bool operator==(const StringList& o) const { return m_items == o.m_items; }

private:
    int findSorted(const QString& s, bool* found) const;

    QStringList m_items;
    bool m_sorted = false;
    Duplicates m_duplicates = Duplicates::Ignore;
};

// Texts split at CR LF, LF or CR; a final line break does not start an empty line.
QStringList splitLines(const QString& text);

} // namespace platform

Q_DECLARE_METATYPE(platform::StringList)
