/*
 * Presents a tree widget as a flat list of items, with events, selection and automatic sorting.
 * Clicks and keys pass a guard that may refuse a new current row, then return as tree signals that
 * the constructor turns into the control's events. A changed item runs through rowChanged and
 * sortIfNeeded, which either places that single row or sorts the whole list. The item list and the
 * tree's top-level rows must stay in the same order, since row numbers are used for both. While
 * the code moves rows itself, m_quiet mutes the events and m_asking keeps the same change from
 * being asked about twice.
 */
#include "platform/components/ListView.h"

#include "platform/components/PropertyHelpers.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

namespace platform {

namespace {

// Asks before the current row moves. A refused move during a click or key stroke also holds the
// selection that the view would change next in the same stroke, so the refused row stays unselected.
class CurrentGuard : public QItemSelectionModel {
public:
    using Ask = std::function<bool(const QModelIndex&)>;
    CurrentGuard(QAbstractItemModel* model, QObject* parent, Ask ask)
        : QItemSelectionModel(model, parent), m_ask(std::move(ask)) {}

    // Drops any earlier refusal, so every stroke is judged afresh.
    void beginStroke() {
        m_inStroke = true;
        m_refused = false;
    }
    // Must follow each beginStroke: a refusal left standing would go on blocking selection and
    // current row changes made by the program.
    void endStroke() {
        m_inStroke = false;
        m_refused = false;
    }

    // Asks only when the row changes or when a current row appears or goes away. A move from
    // column 0 to column 2 of the same row passes without a question.
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        const QModelIndex now = currentIndex();
        const bool moves = index.isValid() != now.isValid() || (index.isValid() && index.row() != now.row());
        // The earlier refusal is tested first, so a stroke that was refused once is not asked
        // about again, whatever row it reaches next.
        if (m_refused || (moves && !m_ask(index))) {
            // Outside a stroke this stays false: a refused call from the program blocks that one
            // call and nothing after it.
            m_refused = m_inStroke;
            return;
        }
        QItemSelectionModel::setCurrentIndex(index, command);
    }
    // Both overloads are needed, as a view may select by index or by range, and either would
    // otherwise select the refused row.
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        if (!m_refused)
            QItemSelectionModel::select(index, command);
    }
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        if (!m_refused)
            QItemSelectionModel::select(selection, command);
    }

private:
    Ask m_ask;
    bool m_inStroke = false;
    // Can be true only between beginStroke and endStroke.
    bool m_refused = false;
};

// The view with the user's strokes marked for the guard.
class GuardedTree : public QTreeWidget {
public:
    // Null until the ListView constructor has installed the guard, hence the checks in the
    // handlers. The tree owns the guard as its QObject parent.
    CurrentGuard* guard = nullptr;

protected:
    // The stroke stays open until the release, so selection changes from dragging with the button
    // held are covered too.
    void mousePressEvent(QMouseEvent* e) override {
        if (guard)
            guard->beginStroke();
        QTreeWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QTreeWidget::mouseReleaseEvent(e);
        if (guard)
            guard->endStroke();
    }
    // A key stroke begins and ends within this one event, since the view moves the current row and
    // selects while handling the press.
    void keyPressEvent(QKeyEvent* e) override {
        if (guard)
            guard->beginStroke();
        QTreeWidget::keyPressEvent(e);
        if (guard)
            guard->endStroke();
    }
};

// Holds a counter raised for the length of a scope, so early returns and exceptions lower it
// again. As a count it also nests.
struct Counter {
    int& n;
    explicit Counter(int& counter) : n(counter) { ++n; }
    ~Counter() { --n; }
};

} // namespace

ListView::ListView(Component* owner)
    : Control(owner, new GuardedTree), m_columns(new ListColumns(this)), m_items(new ListItems(this)) {
    QTreeWidget* t = treeWidget();
    QItemSelectionModel* plain = t->selectionModel();
    // The guard works with model indexes and the handlers with items, so the row is translated
    // here. An invalid index means the current row is being cleared and is passed on as null.
    auto* guard = new CurrentGuard(t->model(), t, [this](const QModelIndex& index) {
        return allowCurrent(index.isValid() ? itemOfRow(treeWidget()->topLevelItem(index.row())) : nullptr);
    });
    t->setSelectionModel(guard);
    // A view does not delete the selection model it had when it is given another, so the one it
    // made itself is deleted here.
    delete plain;
    // The tree keeps its rows' selected flags from its selection model's signals, wired once to
    // the model it made itself; wire them to the guard as well.
    connect(guard, SIGNAL(selectionChanged(QItemSelection, QItemSelection)), t,
            SLOT(_q_selectionChanged(QItemSelection, QItemSelection)), Qt::UniqueConnection);
    connect(guard, SIGNAL(currentChanged(QModelIndex, QModelIndex)), t,
            SLOT(_q_emitCurrentItemChanged(QModelIndex, QModelIndex)), Qt::UniqueConnection);
    // Set last, when the guard is installed and wired; from here on, mouse and key events open
    // strokes. The cast holds because the constructor created the widget as a GuardedTree.
    static_cast<GuardedTree*>(t)->guard = guard;
    widget()->resize(250, 150);
    setColor(clWindow);
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setUniformRowHeights(true);
    t->setSortingEnabled(false);
    t->setAllColumnsShowFocus(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    t->header()->setSectionsClickable(true);
    t->header()->setStretchLastSection(false);
    t->header()->setSortIndicatorShown(false);
    setMultiSelect(false);
    setHideSelection(true);
    // Gives the tree its first column and header label even though no columns exist yet. It reads
    // both collections, so they have to be created before this point.
    columnsChanged();

    connect(t->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_columnClick)
            OnColumnClick(this, column);
    });
    // Has to come after setSelectionModel, so that the signal connected to is the guard's and not
    // that of the deleted model.
    connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& on, const QItemSelection& off) {
                if (m_quiet)
                    return;
                auto fire = [this](const QItemSelection& sel, bool state) {
                    for (const QModelIndex& i : sel.indexes()) {
                        // The selection holds one index for each column, so counting column 0
                        // alone reports a row once: a selected row of three columns gives three
                        // indexes but one pair of events.
                        if (i.column() != 0)
                            continue;
                        if (ListItem* item = itemOfRow(treeWidget()->topLevelItem(i.row()))) {
                            OnSelectItem(this, item, state);
                            OnItemChange(this, item, 1);
                        }
                    }
                };
                // Deselected rows are reported before selected ones. Going from row 2 to row 5 in
                // single selection fires false for row 2, then true for row 5.
                fire(off, false);
                fire(on, true);
            });
    connect(t, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        if (m_quiet)
            return;
        ListItem* item = itemOfRow(row);
        if (!item)
            return;
        // The signal also comes for data other than text, so the stored caption is compared to
        // find real renames. It is updated before itemChanged, because handlers and the sort read
        // the caption from the item.
        if (column == 0 && row->text(0) != item->m_caption) {
            // The user renamed the row in place.
            item->m_caption = row->text(0);
            itemChanged(item);
        } else if (column > 0) {
            item->refresh(); // sub-items are not edited in place
        }
    });
}

// The items go before the columns, the reverse of the order in which they were created.
ListView::~ListView() {
    markDestroying();
    delete m_items;
    delete m_columns;
}

QTreeWidget* ListView::treeWidget() const {
    return static_cast<QTreeWidget*>(widget());
}

// Each row carries its item's address in the user data of column 0. A null row, or one without
// that data, gives null, which callers have to expect.
ListItem* ListView::itemOfRow(QTreeWidgetItem* row) const {
    return row ? reinterpret_cast<ListItem*>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Copies the contents and keeps its own collection. Null is ignored here, while setItems takes
// null as a request to empty the list.
void ListView::setColumns(ListColumns* other) {
    if (other)
        m_columns->assign(*other);
}

void ListView::setItems(ListItems* other) {
    if (other)
        m_items->assign(*other);
    else
        m_items->clear();
}

// Brings header, widths and row texts in line with the column collection. The whole rebuild runs
// under m_quiet, so it is not mistaken for the user's editing.
void ListView::columnsChanged() {
    if (!widget())
        return;
    QTreeWidget* t = treeWidget();
    ++m_quiet;
    const int n = m_columns->count();
    // One tree column remains even without list columns, as the captions live in column 0.
    t->setColumnCount(qMax(1, n));
    QStringList labels;
    for (int k = 0; k < n; ++k)
        labels.append(m_columns->at(k)->caption());
    // An empty list would leave the old header text in place; a single empty label wipes it.
    t->setHeaderLabels(labels.isEmpty() ? QStringList{QString()} : labels);
    for (int k = 0; k < n; ++k) {
        const ListColumn* c = m_columns->at(k);
        const Alignment a = c->alignment();
        t->headerItem()->setTextAlignment(k, Qt::Alignment(a == taRightJustify ? Qt::AlignRight
                                                           : a == taCenter     ? Qt::AlignHCenter
                                                                               : Qt::AlignLeft) |
                                                 Qt::AlignVCenter);
        // A negative width stands for fitting the column to its contents; zero and above are taken
        // as pixels.
        if (c->width() < 0)
            t->resizeColumnToContents(k);
        else
            t->setColumnWidth(k, c->width());
    }
    for (ListItem* i : m_items->m_items)
        i->refresh();
    --m_quiet;
}

void ListView::autoSizeColumns() {
    for (int k = 0; k < m_columns->count(); ++k)
        treeWidget()->resizeColumnToContents(k);
}

// The change is reported before the row is sorted, so a handler still sees it at its old index.
void ListView::itemChanged(ListItem* item) {
    OnItemChange(this, item, 0);
    rowChanged(item);
}

void ListView::rowChanged(ListItem* item) {
    if (m_sortType == stNone) {
        // Without sorting nobody keeps the order, so it counts as lost, and the next sort after
        // sorting is turned on covers the whole list.
        m_inOrder = false;
        return;
    }
    // Several changes to one row still count as one. During an update, changing A twice leaves a
    // single row to place; changing A and then B sets m_manyChanged and leads to a full sort.
    if (!m_changedRow)
        m_changedRow = item;
    else if (m_changedRow != item)
        m_manyChanged = true;
    sortIfNeeded();
}

void ListView::rowRemoved(ListItem* item) {
    // Taking rows away leaves the others in order.
    if (m_changedRow == item)
        m_changedRow = nullptr;
    // An empty list is in order by definition, so rows added one by one from here can each be
    // placed without a full sort.
    if (m_items->m_items.isEmpty()) {
        m_inOrder = true;
        m_orderedBy = OnCompare;
        m_changedRow = nullptr;
        m_manyChanged = false;
    }
}

// Does nothing while an update is open; the changed rows stay noted until a later call finds the
// update finished.
void ListView::sortIfNeeded() {
    if (m_sortType == stNone || m_items->m_updating > 0)
        return;
    // Placing a single row relies on all others being in order under the very handler in use now.
    // If OnCompare was replaced since, m_orderedBy differs and the list is sorted in full.
    if (m_inOrder && !m_manyChanged && m_orderedBy == OnCompare) {
        ListItem* changed = m_changedRow;
        // Cleared before the comparing starts, as that may run the OnCompare handler.
        m_changedRow = nullptr;
        if (changed)
            placeRow(changed, rowOrder());
        return;
    }
    alphaSort();
}

// Turning sorting off leaves the rows where they are. If no row changes before it is turned on
// again, m_inOrder still holds and no sort is run.
void ListView::setSortType(SortType s) {
    if (s == m_sortType)
        return;
    m_sortType = s;
    sortIfNeeded();
}

// The function looks up OnCompare at each comparison rather than keeping a copy.
ListView::Comparator ListView::rowOrder() {
    return [this](ListItem* a, ListItem* b) {
        if (OnCompare) {
            // A handler that leaves the result alone declares the two rows equal, which keeps
            // their present order.
            int result = 0;
            OnCompare(this, a, b, 0, result);
            return result;
        }
        return QString::compare(a->caption(), b->caption(), Qt::CaseInsensitive);
    };
}

// Sorts whatever the sort type and even during an update, then records the order and its handler
// so that later changes can be placed one at a time.
void ListView::alphaSort() {
    if (!widget())
        return;
    sortRows(rowOrder());
    m_inOrder = true;
    m_orderedBy = OnCompare;
    m_changedRow = nullptr;
    m_manyChanged = false;
}

void ListView::customSort(const Comparator& compare) {
    if (!widget() || !compare)
        return;
    sortRows(compare);
    // The rows now follow a foreign order, so the next automatic sort may not use the binary
    // search and has to be a full one.
    m_inOrder = false;
}

// Sorts a copy of the list first and leaves the tree untouched when the order turns out the same,
// so selection and scrolling are not disturbed without need.
void ListView::sortRows(const Comparator& compare) {
    QList<ListItem*> order = m_items->m_items;
    std::stable_sort(order.begin(), order.end(), [&](ListItem* a, ListItem* b) { return compare(a, b) < 0; });
    if (order == m_items->m_items)
        return;
    QTreeWidget* t = treeWidget();
    ++m_quiet;
    // Selection and current row live in the tree and are lost when the rows are taken out, so they
    // are noted first.
    const QList<ListItem*> wasSelected = selectedItems();
    ListItem* current = itemFocused();
    // takeChildren hands the rows over without deleting them; the items still point to them and
    // they are added again below.
    t->invisibleRootItem()->takeChildren();
    m_items->m_items = order;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(order.size());
    for (ListItem* i : order)
        rows.append(i->m_row);
    t->addTopLevelItems(rows);
    for (ListItem* i : wasSelected)
        i->m_row->setSelected(true);
    // NoUpdate moves only the current row; otherwise this would change the selection just
    // restored. Under m_quiet the guard lets it through without asking.
    if (current)
        t->setCurrentItem(current->m_row, 0, QItemSelectionModel::NoUpdate);
    --m_quiet;
}

// Moves one row to its place and expects all the others to be in order already. An item that is
// not in the list is ignored.
void ListView::placeRow(ListItem* item, const Comparator& compare) {
    QList<ListItem*>& rows = m_items->m_items;
    const qsizetype from = rows.indexOf(item);
    if (from < 0 || !widget())
        return;
    rows.removeAt(from);
    // Among the rows equal to it the row keeps its place, as the stable sort has it.
    const auto lo = std::lower_bound(rows.begin(), rows.end(), item,
                                     [&](ListItem* r, ListItem* x) { return compare(r, x) < 0; });
    const auto hi =
        std::upper_bound(lo, rows.end(), item, [&](ListItem* x, ListItem* r) { return compare(x, r) < 0; });
    // Positions count without the row itself, so they serve as final indexes. With b, d, f and b
    // renamed to e, from is 0 and d, f remain; lo and hi are both 1, so the row goes to 1: d, e,
    // f. If lo is 1, hi is 3 and from is 2, it stays at 2.
    const qsizetype to = std::clamp(from, qsizetype(lo - rows.begin()), qsizetype(hi - rows.begin()));
    rows.insert(to, item);
    // The list is whole again by now and the tree was never touched, so there is nothing to move.
    if (to == from)
        return;
    QTreeWidget* t = treeWidget();
    ++m_quiet;
    const bool wasSelected = item->m_row->isSelected();
    const bool wasCurrent = t->currentItem() == item->m_row;
    // Taking the current row out would make a neighbour current, and in single selection select it.
    if (wasCurrent)
        t->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    t->takeTopLevelItem(int(from));
    t->insertTopLevelItem(int(to), item->m_row);
    if (wasSelected)
        item->m_row->setSelected(true);
    if (wasCurrent)
        t->setCurrentItem(item->m_row, 0, QItemSelectionModel::NoUpdate);
    --m_quiet;
}

// Walks the item list, so the result is in row order and not in the order of clicking.
QList<ListItem*> ListView::selectedItems() const {
    QList<ListItem*> out;
    for (ListItem* i : m_items->m_items)
        if (i->m_row->isSelected())
            out.append(i);
    return out;
}

ListItem* ListView::selected() const {
    for (ListItem* i : m_items->m_items)
        if (i->m_row->isSelected())
            return i;
    return nullptr;
}

void ListView::clearSelection() {
    if (widget())
        treeWidget()->clearSelection();
}

// Lets the change pass unasked when the code itself moves rows, when a question or an allowed
// change is under way, or when no handler is assigned.
bool ListView::allowCurrent(ListItem* next) {
    if (m_quiet || m_asking || !OnItemChanging)
        return true;
    // If the handler moves the current row itself, that move is allowed at once instead of calling
    // the handler again.
    Counter asking(m_asking);
    bool allow = true;
    OnItemChanging(this, next, 1, allow);
    return allow;
}

// Null or an item of another list only clears the selection, without a question. An item that is
// already current is not asked about either, since the current row would not move.
void ListView::setSelected(ListItem* item) {
    // Asked once, before anything changes: a refusal keeps selection and current row.
    if (item && item->listView() == this && !item->focused() && !allowCurrent(item))
        return;
    // The answer is already given, so allowCurrent says yes to whatever the lines below change.
    Counter allowed(m_asking);
    clearSelection();
    if (item && item->listView() == this) {
        item->m_row->setSelected(true);
        item->setFocused(true);
    }
}

ListItem* ListView::itemFocused() const {
    return widget() ? itemOfRow(treeWidget()->currentItem()) : nullptr;
}

void ListView::setItemFocused(ListItem* item) {
    if (item)
        item->setFocused(true);
    else if (widget())
        treeWidget()->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
}

int ListView::itemIndex() const {
    ListItem* s = selected();
    return s ? s->index() : -1;
}

// Goes through setSelected, so OnItemChanging may refuse it and the index then stays as it was.
void ListView::setItemIndex(int index) {
    setSelected(m_items->at(index));
}

int ListView::selCount() const {
    return int(selectedItems().size());
}

// Works on two levels: the flags bar editing of the present rows, and the triggers decide whether
// a key or click opens an editor at all.
void ListView::setReadOnly(bool on) {
    m_readOnly = on;
    for (ListItem* i : m_items->m_items) {
        Qt::ItemFlags f = i->m_row->flags();
        i->m_row->setFlags(on ? f & ~Qt::ItemIsEditable : f | Qt::ItemIsEditable);
    }
    if (widget())
        treeWidget()->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                                         : QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::SelectedClicked);
}

// Changes only the colours used while the view is inactive. Hiding paints the selection as
// ordinary text on the ordinary background; the rows remain selected. Showing copies the active
// colours, so the selection looks the same with or without focus.
void ListView::setHideSelection(bool on) {
    m_hideSelection = on;
    if (!widget())
        return;
    QPalette p = widget()->palette();
    if (on) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Inactive, QPalette::Text));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Active, QPalette::HighlightedText));
    }
    widget()->setPalette(p);
}

bool ListView::showColumnHeaders() const {
    return widget() && !treeWidget()->isHeaderHidden();
}

void ListView::setShowColumnHeaders(bool on) {
    if (widget())
        treeWidget()->setHeaderHidden(!on);
}

void ListView::setMultiSelect(bool on) {
    m_multiSelect = on;
    if (widget())
        treeWidget()->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::SingleSelection);
}

// The flag is kept besides the header's setting because the sectionClicked handler checks it
// before firing OnColumnClick.
void ListView::setColumnClick(bool on) {
    m_columnClick = on;
    if (widget())
        treeWidget()->header()->setSectionsClickable(on);
}

// The base class sees the event first, and what it handles raises no click here. The event is read
// as a mouse event only after its type has been checked.
bool ListView::eventFilter(QObject* watched, QEvent* event) {
    const bool handled = Control::eventFilter(watched, event);
    if (!handled && widget() && watched == treeWidget()->viewport()) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
            OnClick(this);
        else if (event->type() == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton)
            OnDblClick(this);
    }
    return handled;
}

// The table is built on the first call and shared by all lists; it extends the table of Control.
const PropertyTable& ListView::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TListView"), &Control::staticProperties());
        // Reading hands out the live collection, while writing copies from the one given. A value
        // of another type throws and leaves the list unchanged.
        t.addRaw(
            QStringLiteral("Columns"), QStringLiteral("TListColumns"),
            [](const Component& c) { return QVariant::fromValue(static_cast<const ListView&>(c).columns()); },
            [](Component& c, const QVariant& v) {
                if (!v.canConvert<ListColumns*>())
                    throw PropertyError(QStringLiteral("Invalid value for property \"Columns\""));
                static_cast<ListView&>(c).setColumns(v.value<ListColumns*>());
            });
        t.addRaw(
            QStringLiteral("Items"), QStringLiteral("TListItems"),
            [](const Component& c) { return QVariant::fromValue(static_cast<const ListView&>(c).items()); },
            [](Component& c, const QVariant& v) {
                if (!v.canConvert<ListItems*>())
                    throw PropertyError(QStringLiteral("Invalid value for property \"Items\""));
                static_cast<ListView&>(c).setItems(v.value<ListItems*>());
            });
        t.add(QStringLiteral("ItemIndex"), QStringLiteral("Integer"), &ListView::itemIndex,
              &ListView::setItemIndex);
        t.add(QStringLiteral("RowSelect"), QStringLiteral("Boolean"), &ListView::rowSelect,
              &ListView::setRowSelect);
        t.add(QStringLiteral("ReadOnly"), QStringLiteral("Boolean"), &ListView::readOnly,
              &ListView::setReadOnly);
        t.add(QStringLiteral("HideSelection"), QStringLiteral("Boolean"), &ListView::hideSelection,
              &ListView::setHideSelection);
        t.add(QStringLiteral("ShowColumnHeaders"), QStringLiteral("Boolean"), &ListView::showColumnHeaders,
              &ListView::setShowColumnHeaders);
        t.add(QStringLiteral("MultiSelect"), QStringLiteral("Boolean"), &ListView::multiSelect,
              &ListView::setMultiSelect);
        t.add(QStringLiteral("ColumnClick"), QStringLiteral("Boolean"), &ListView::columnClick,
              &ListView::setColumnClick);
        addEnum(t, QStringLiteral("ViewStyle"), QStringLiteral("TViewStyle"), &ListView::viewStyle,
                &ListView::setViewStyle, viewStyleNames());
        addEnum(t, QStringLiteral("SortType"), QStringLiteral("TSortType"), &ListView::sortType,
                &ListView::setSortType, sortTypeNames());
        t.addEvent(QStringLiteral("OnColumnClick"), QStringLiteral("TLVColumnClickEvent"),
                   &ListView::OnColumnClick);
        t.addEvent(QStringLiteral("OnCompare"), QStringLiteral("TLVCompareEvent"), &ListView::OnCompare);
        t.addEvent(QStringLiteral("OnSelectItem"), QStringLiteral("TLVSelectItemEvent"),
                   &ListView::OnSelectItem);
        // The property names differ from the members here: OnChange is stored in OnItemChange, and
        // OnChanging in OnItemChanging.
        t.addEvent(QStringLiteral("OnChange"), QStringLiteral("TLVChangeEvent"), &ListView::OnItemChange);
        t.addEvent(QStringLiteral("OnChanging"), QStringLiteral("TLVChangingEvent"),
                   &ListView::OnItemChanging);
        return t;
    }();
    return table;
}

} // namespace platform
