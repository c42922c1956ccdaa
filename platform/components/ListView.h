#pragma once

#include "platform/components/Control.h"
#include "platform/components/ListItems.h"

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

using LVCompareEvent = Event<Component*, ListItem*, ListItem*, int /*data*/, int& /*compare*/>;
using LVSelectItemEvent = Event<Component*, ListItem*, bool /*selected*/>;
using LVChangeEvent = Event<Component*, ListItem*, int /*change: 0 text, 1 state*/>;
// Before the current row changes: the row about to become current (none when it is cleared),
// the change (1, state) and whether to let it happen.
using LVChangingEvent = Event<Component*, ListItem*, int /*change*/, bool& /*allow*/>;

// A list of rows with columns (the report view). Only the report view is drawn; ViewStyle is kept
// as set. With SortType other than stNone the list keeps itself sorted after every change
// (OnCompare when assigned, otherwise captions without regard to case), in the order a stable sort
// of the whole list gives: a changed row is placed among rows in order by a binary search, rows
// equal to it keeping their places around it. A handler whose order changes for other reasons (a
// new sort column) calls alphaSort.
class ListView : public Control {
    Q_OBJECT
public:
    explicit ListView(Component* owner);
    ~ListView() override;

    ListColumns* columns() const { return m_columns; }
    void setColumns(ListColumns* other);
    ListItems* items() const { return m_items; }
    void setItems(ListItems* other);

    ListItem* selected() const; // the first selected row
    void setSelected(ListItem* item);
    ListItem* itemFocused() const;
    void setItemFocused(ListItem* item);
    int itemIndex() const;
    void setItemIndex(int index);
    int selCount() const;
    QList<ListItem*> selectedItems() const;
    void clearSelection();

    bool rowSelect() const { return m_rowSelect; }
    void setRowSelect(bool on) { m_rowSelect = on; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    bool hideSelection() const { return m_hideSelection; }
    void setHideSelection(bool on);
    bool showColumnHeaders() const;
    void setShowColumnHeaders(bool on);
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    bool columnClick() const { return m_columnClick; }
    void setColumnClick(bool on);
    ViewStyle viewStyle() const { return m_viewStyle; }
    void setViewStyle(ViewStyle v) { m_viewStyle = v; }
    SortType sortType() const { return m_sortType; }
    void setSortType(SortType s);

    using Comparator = std::function<int(ListItem*, ListItem*)>;
    void alphaSort();                           // OnCompare when assigned, else captions
    void customSort(const Comparator& compare); // stable
    // Column widths to fit header and texts.
    void autoSizeColumns();

    ColumnClickEvent OnColumnClick;
    LVCompareEvent OnCompare;
    LVSelectItemEvent OnSelectItem;
    LVChangeEvent OnItemChange;
    LVChangingEvent OnItemChanging;

    QTreeWidget* treeWidget() const;
    ListItem* itemOfRow(QTreeWidgetItem* row) const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ListColumn;
    friend class ListColumns;
    friend class ListItem;
    friend class ListItems;
    void columnsChanged();
    void itemChanged(ListItem* item);
    // A row was added or changed: sorts the list, or notes the row until the update ends.
    void rowChanged(ListItem* item);
    void rowRemoved(ListItem* item);
    void sortIfNeeded();
    Comparator rowOrder();
    void sortRows(const Comparator& compare);
    void placeRow(ListItem* item, const Comparator& compare);
    bool allowCurrent(ListItem* next);

    ListColumns* m_columns;
    ListItems* m_items;
    bool m_rowSelect = false;
    bool m_readOnly = false;
    bool m_hideSelection = true;
    bool m_multiSelect = false;
    bool m_columnClick = true;
    ViewStyle m_viewStyle = vsIcon;
    SortType m_sortType = stNone;
    // The rows are in the order of OnCompare as it was then (m_orderedBy), but for m_changedRow
    // or, when m_manyChanged, several rows.
    bool m_inOrder = true;
    LVCompareEvent m_orderedBy;
    ListItem* m_changedRow = nullptr;
    bool m_manyChanged = false;
    int m_quiet = 0;
    int m_asking = 0; // inside OnItemChanging, or a change already allowed
};

} // namespace platform

Q_DECLARE_METATYPE(platform::LVCompareEvent)
Q_DECLARE_METATYPE(platform::LVSelectItemEvent)
Q_DECLARE_METATYPE(platform::LVChangeEvent)
Q_DECLARE_METATYPE(platform::LVChangingEvent)
