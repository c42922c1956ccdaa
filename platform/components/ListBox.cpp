/*
 * Keeps a list of texts directly in a QListWidget, with no second copy, so items, count and
 * selection are read back from the widget. Setters that touch rows or the selection hold a Quiet
 * guard, which keeps the widget's selection signal from reaching OnClick. Sorting is done here
 * rather than by the widget: setItems sorts a whole list and addItem finds the place for a single
 * text, both using textLess.
 */
#include "platform/components/ListBox.h"

#include "platform/components/PropertyHelpers.h"

#include <QListWidget>

#include <algorithm>

namespace platform {

namespace {
// Raises the counter for the life of a scope and lowers it on any way out, early returns included.
// Being a count and not a flag, it also allows guarded scopes to nest.
struct Quiet {
    int& n;
    explicit Quiet(int& counter) : n(counter) { ++n; }
    ~Quiet() { --n; }
};

bool textLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}
} // namespace

ListBox::ListBox(Component* owner) : Control(owner, new QListWidget) {
    widget()->resize(121, 97);
    setColor(clWindow);
    applySelectionMode();
    // The widget sends this signal for changes made by the program as well as by the user; a
    // nonzero m_quiet marks the former.
    connect(listWidget(), &QListWidget::itemSelectionChanged, this, [this] {
        if (m_quiet == 0)
            OnClick(this);
    });
    connect(listWidget(), &QListWidget::itemDoubleClicked, this, [this] { OnDblClick(this); });
}

QListWidget* ListBox::listWidget() const {
    return static_cast<QListWidget*>(widget());
}

QStringList ListBox::items() const {
    QStringList out;
    if (!widget())
        return out;
    for (int i = 0; i < listWidget()->count(); ++i)
        out.append(listWidget()->item(i)->text());
    return out;
}

void ListBox::setItems(const QStringList& items) {
    if (!widget())
        return;
    Quiet q(m_quiet);
    QStringList list = items;
    // A stable sort leaves texts that differ only in case in the order they were given.
    if (m_sorted)
        std::stable_sort(list.begin(), list.end(), textLess);
    listWidget()->clear();
    listWidget()->addItems(list);
    // Leaves no row current, so itemIndex answers -1 after the list is replaced.
    listWidget()->setCurrentRow(-1);
}

int ListBox::addItem(const QString& s) {
    if (!widget())
        return -1;
    Quiet q(m_quiet);
    int at = count();
    if (m_sorted) {
        // Stops at the first row greater than the new text, so equals go after those already
        // there. Adding "APPLE" to "apple", "Pear" passes row 0, stops at row 1 and returns 1.
        at = 0;
        while (at < count() && !textLess(s, listWidget()->item(at)->text()))
            ++at;
    }
    listWidget()->insertItem(at, s);
    return at;
}

void ListBox::deleteItem(int index) {
    if (!widget() || index < 0 || index >= count())
        return;
    Quiet q(m_quiet);
    // takeItem hands the row over to the caller, which must delete it. The guard covers the
    // selection change this can cause.
    delete listWidget()->takeItem(index);
}

void ListBox::clear() {
    setItems({});
}

int ListBox::count() const {
    return widget() ? listWidget()->count() : 0;
}

int ListBox::indexOf(const QString& s) const {
    for (int i = 0; i < count(); ++i)
        if (QString::compare(listWidget()->item(i)->text(), s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ListBox::itemIndex() const {
    if (!widget())
        return -1;
    QListWidgetItem* cur = listWidget()->currentItem();
    // In a single-select list the current row is only the selection while it is selected.
    if (!m_multiSelect && cur && !cur->isSelected())
        return -1;
    return cur ? listWidget()->row(cur) : -1;
}

void ListBox::setItemIndex(int index) {
    if (!widget())
        return;
    Quiet q(m_quiet);
    // An index outside the list, such as -1, means no current row; a single-select list then loses
    // its selection as well.
    if (index < 0 || index >= count()) {
        if (!m_multiSelect)
            listWidget()->clearSelection();
        listWidget()->setCurrentRow(-1);
        return;
    }
    // With multiple selection only the current row moves and the selected rows stay as they are;
    // with single selection the two go together.
    if (m_multiSelect)
        listWidget()->setCurrentRow(index, QItemSelectionModel::NoUpdate);
    else
        listWidget()->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

bool ListBox::selected(int index) const {
    return widget() && index >= 0 && index < count() && listWidget()->item(index)->isSelected();
}

void ListBox::setSelected(int index, bool on) {
    if (!widget() || index < 0 || index >= count())
        return;
    Quiet q(m_quiet);
    // Clearing first keeps at most one row selected in a single-select list.
    if (!m_multiSelect && on)
        listWidget()->clearSelection();
    listWidget()->item(index)->setSelected(on);
}

int ListBox::selCount() const {
    // The platform answers -1 for a single-select list.
    if (!m_multiSelect)
        return -1;
    return widget() ? int(listWidget()->selectedItems().size()) : 0;
}

int ListBox::topIndex() const {
    if (!widget() || count() == 0)
        return 0;
    // The point is measured in the visible area, so scrolling changes which row is found there. If
    // no row is found the answer is 0.
    QListWidgetItem* top = listWidget()->itemAt(1, 1);
    return top ? listWidget()->row(top) : 0;
}

void ListBox::applySelectionMode() {
    if (!widget())
        return;
    // ExtendedSelect counts only while MultiSelect is on; otherwise its value is just remembered
    // until then.
    listWidget()->setSelectionMode(!m_multiSelect     ? QAbstractItemView::SingleSelection
                                   : m_extendedSelect ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::MultiSelection);
}

void ListBox::setMultiSelect(bool on) {
    m_multiSelect = on;
    applySelectionMode();
}

void ListBox::setExtendedSelect(bool on) {
    m_extendedSelect = on;
    applySelectionMode();
}

void ListBox::setSorted(bool on) {
    if (on == m_sorted)
        return;
    // Must be set before setItems, which sorts only when it sees the flag. Switching sorting off
    // leaves the rows in their present order.
    m_sorted = on;
    if (on) {
        // The current row is remembered by its text, since setItems drops it and sorting moves it.
        // With "b", "a" and "b" current, index 0 becomes index 1.
        const int index = itemIndex();
        const QString keep = index >= 0 ? items().at(index) : QString();
        setItems(items());
        if (index >= 0)
            setItemIndex(indexOf(keep));
    }
}

const PropertyTable& ListBox::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TListBox"), &Control::staticProperties());
        addStrings(t, QStringLiteral("Items"), QStringLiteral("TStrings"), &ListBox::items,
                   &ListBox::setItems);
        t.add(QStringLiteral("ItemIndex"), QStringLiteral("Integer"), &ListBox::itemIndex,
              &ListBox::setItemIndex);
        addEnum(t, QStringLiteral("Style"), QStringLiteral("TListBoxStyle"), &ListBox::style,
                &ListBox::setStyle, listBoxStyleNames());
        t.add(QStringLiteral("MultiSelect"), QStringLiteral("Boolean"), &ListBox::multiSelect,
              &ListBox::setMultiSelect);
        t.add(QStringLiteral("ExtendedSelect"), QStringLiteral("Boolean"), &ListBox::extendedSelect,
              &ListBox::setExtendedSelect);
        t.add(QStringLiteral("Sorted"), QStringLiteral("Boolean"), &ListBox::sorted, &ListBox::setSorted);
        t.add(QStringLiteral("ItemHeight"), QStringLiteral("Integer"), &ListBox::itemHeight,
              &ListBox::setItemHeight);
        return t;
    }();
    return table;
}

} // namespace platform
