/*
 * Declares the column and row objects of a list view and the two lists that own them. Constructors
 * are private, so outside code gets a column or row from add or insert and gives it up through
 * remove or clear, after which its pointer is no longer valid. The objects keep a plain pointer to
 * their view and call it when they change, so the view has to outlive their use.
 */
#pragma once

#include "platform/components/ControlTypes.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTreeWidgetItem;

namespace platform {

class ListView;

// One column of a report-style list view. Width -1 sizes the column to its contents.
class ListColumn {
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    int width() const { return m_width; }
    void setWidth(int w);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment a);
    int index() const;

private:
    friend class ListColumns;
    explicit ListColumn(ListView* view) : m_view(view) {}
    ListView* m_view;
    QString m_caption;
    int m_width = 50;
    Alignment m_alignment = taLeftJustify;
};

class ListColumns {
public:
    ~ListColumns();
    int count() const { return int(m_columns.size()); }
    // Answers null for an index outside the list, so callers must check the result before using
    // it.
    ListColumn* at(int index) const { return m_columns.value(index); }
    ListColumn* operator[](int index) const { return at(index); }
    ListColumn* add();
    void remove(int index);
    void clear();
    void assign(const ListColumns& other);

private:
    friend class ListView;
    friend class ListColumn;
    explicit ListColumns(ListView* view) : m_view(view) {}
    ListView* m_view;
    // Owned: the columns are deleted on remove, clear, assign and destruction.
    QList<ListColumn*> m_columns;
};

// One row: its caption is column 0, sub-item k is column k + 1.
class ListItem {
public:
    QString caption() const { return m_caption; }
    void setCaption(const QString& c);
    QStringList subItems() const { return m_subItems; }
    void setSubItems(const QStringList& s);
    void addSubItem(const QString& s);
    QString subItem(int index) const { return m_subItems.value(index); } // empty when missing
    QVariant data() const { return m_data; }
    void setData(const QVariant& d) { m_data = d; }
    bool selected() const;
    void setSelected(bool on);
    bool focused() const;
    void setFocused(bool on);
    int index() const;
    ListView* listView() const { return m_view; }

private:
    friend class ListItems;
    friend class ListView;
    explicit ListItem(ListView* view);
    void refresh();

    ListView* m_view;
    // Owned by the tree widget once inserted, which is why the destructor of ListItems leaves it
    // alone.
    QTreeWidgetItem* m_row;
    QString m_caption;
    QStringList m_subItems;
    QVariant m_data;
};

class ListItems {
public:
    ~ListItems();
    int count() const { return int(m_items.size()); }
    ListItem* at(int index) const { return m_items.value(index); }
    ListItem* operator[](int index) const { return at(index); }
    ListItem* add();
    ListItem* insert(int index);
    void remove(int index);
    void clear();
    // The cast only satisfies the list's element type; the item is compared by address and not
    // changed. Answers -1 when it is not in the list.
    int indexOf(const ListItem* item) const { return int(m_items.indexOf(const_cast<ListItem*>(item))); }
    void assign(const ListItems& other); // captions, sub-items and data
    // Runs many changes without re-sorting after each; the list sorts once at the end.
    void beginUpdate();
    void endUpdate();

private:
    friend class ListView;
    friend class ListItem;
    explicit ListItems(ListView* view) : m_view(view) {}
    ListView* m_view;
    QList<ListItem*> m_items;
    // Depth of open beginUpdate calls; sorting waits until it is back to 0.
    int m_updating = 0;
};

} // namespace platform

// Lets pointers to both lists travel in a QVariant.
Q_DECLARE_METATYPE(platform::ListColumns*)
Q_DECLARE_METATYPE(platform::ListItems*)
