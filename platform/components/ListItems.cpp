/*
 * Holds the columns and rows of a list view as objects of their own and mirrors the rows into a
 * QTreeWidget. A changed column notifies the view through columnsChanged; a changed row first
 * writes itself into its tree row with refresh and then reports to the view. Adding and removing
 * rows must keep m_items and the tree's top-level rows together, which is why both are changed in
 * the same method.
 */
#include "platform/components/ListItems.h"

#include "platform/components/ListView.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace platform {

void ListColumn::setCaption(const QString& c) {
    m_caption = c;
    m_view->columnsChanged();
}

void ListColumn::setWidth(int w) {
    m_width = w;
    m_view->columnsChanged();
}

void ListColumn::setAlignment(Alignment a) {
    m_alignment = a;
    m_view->columnsChanged();
}

int ListColumn::index() const {
    return int(m_view->columns()->m_columns.indexOf(const_cast<ListColumn*>(this)));
}

ListColumns::~ListColumns() {
    qDeleteAll(m_columns);
}

ListColumn* ListColumns::add() {
    auto* c = new ListColumn(m_view);
    m_columns.append(c);
    m_view->columnsChanged();
    return c;
}

void ListColumns::remove(int index) {
    if (index < 0 || index >= count())
        return;
    delete m_columns.takeAt(index);
    m_view->columnsChanged();
}

void ListColumns::clear() {
    qDeleteAll(m_columns);
    m_columns.clear();
    m_view->columnsChanged();
}

void ListColumns::assign(const ListColumns& other) {
    if (&other == this)
        return;
    qDeleteAll(m_columns);
    m_columns.clear();
    // Columns are copied field by field into new objects bound to this view, and the view hears of
    // it once, after the last one.
    for (const ListColumn* o : other.m_columns) {
        auto* c = new ListColumn(m_view);
        c->m_caption = o->m_caption;
        c->m_width = o->m_width;
        c->m_alignment = o->m_alignment;
        m_columns.append(c);
    }
    m_view->columnsChanged();
}

ListItem::ListItem(ListView* view) : m_view(view), m_row(new QTreeWidgetItem) {
    // Stores the item's address in the row, so that the row can lead back to its ListItem.
    m_row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(this)));
    if (!view->readOnly())
        m_row->setFlags(m_row->flags() | Qt::ItemIsEditable);
}

void ListItem::refresh() {
    // Raised while the row is being written and lowered at the end; an early return added in
    // between would leave it raised.
    ++m_view->m_quiet;
    m_row->setText(0, m_caption);
    // Covers whichever is larger, the tree's columns or the texts. With 3 columns and one
    // sub-item, column 1 gets that text and column 2 is written empty.
    const int columns = qMax(m_view->treeWidget()->columnCount(), int(m_subItems.size()) + 1);
    for (int k = 1; k < columns; ++k)
        m_row->setText(k, m_subItems.value(k - 1));
    for (int k = 0; k < m_view->columns()->count(); ++k) {
        const Alignment a = m_view->columns()->at(k)->alignment();
        m_row->setTextAlignment(k, Qt::Alignment(a == taRightJustify ? Qt::AlignRight
                                                 : a == taCenter     ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
    }
    --m_view->m_quiet;
}

void ListItem::setCaption(const QString& c) {
    if (c == m_caption)
        return;
    m_caption = c;
    refresh();
    m_view->itemChanged(this);
}

void ListItem::setSubItems(const QStringList& s) {
    if (s == m_subItems)
        return;
    m_subItems = s;
    refresh();
    m_view->itemChanged(this);
}

void ListItem::addSubItem(const QString& s) {
    m_subItems.append(s);
    refresh();
    m_view->itemChanged(this);
}

bool ListItem::selected() const {
    return m_row->isSelected();
}

void ListItem::setSelected(bool on) {
    if (on == selected())
        return;
    // Setting a row selected does not deselect others by itself, so a single-select view is
    // cleared first.
    if (on && !m_view->multiSelect())
        m_view->clearSelection();
    m_row->setSelected(on);
}

bool ListItem::focused() const {
    return m_view->treeWidget()->currentItem() == m_row;
}

void ListItem::setFocused(bool on) {
    // NoUpdate moves the focus without touching the selection.
    if (on)
        m_view->treeWidget()->setCurrentItem(m_row, 0, QItemSelectionModel::NoUpdate);
    else if (focused())
        m_view->treeWidget()->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
}

int ListItem::index() const {
    return m_view->items()->indexOf(this);
}

ListItems::~ListItems() {
    // The rows belong to the tree widget, which may already be gone.
    qDeleteAll(m_items);
}

ListItem* ListItems::add() {
    return insert(count());
}

ListItem* ListItems::insert(int index) {
    // An index out of range is moved to the nearest end: with 3 rows, 10 becomes 3 and -1 becomes
    // 0.
    index = qBound(0, index, count());
    auto* item = new ListItem(m_view);
    m_items.insert(index, item);
    m_view->treeWidget()->insertTopLevelItem(index, item->m_row);
    item->refresh();
    m_view->rowChanged(item);
    return item;
}

void ListItems::remove(int index) {
    if (index < 0 || index >= count())
        return;
    ListItem* item = m_items.takeAt(index);
    // The view is told while the item and its row still exist. Deleting the row also takes it out
    // of the tree.
    m_view->rowRemoved(item);
    delete item->m_row;
    delete item;
}

void ListItems::clear() {
    // Clearing the tree deletes the rows, so the items are freed afterwards without touching
    // m_row. The view gets null, as no single row is meant.
    m_view->treeWidget()->clear();
    qDeleteAll(m_items);
    m_items.clear();
    m_view->rowRemoved(nullptr);
}

void ListItems::assign(const ListItems& other) {
    if (&other == this)
        return;
    beginUpdate();
    clear();
    for (const ListItem* o : other.m_items) {
        ListItem* i = add();
        // The fields are written directly so that one refresh serves them all; the setters would
        // refresh and notify for each.
        i->m_caption = o->m_caption;
        i->m_subItems = o->m_subItems;
        i->m_data = o->m_data;
        i->refresh();
    }
    endUpdate();
}

void ListItems::beginUpdate() {
    ++m_updating;
}

void ListItems::endUpdate() {
    // Only the outermost call of a nested set sorts, and a call without a matching beginUpdate is
    // ignored.
    if (m_updating > 0 && --m_updating == 0)
        m_view->sortIfNeeded();
}

} // namespace platform
