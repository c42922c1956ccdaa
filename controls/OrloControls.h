#pragma once

#include "controls/BtChkBox.h"
#include "platform/components/ListView.h"
#include "platform/components/MaskEdit.h"

namespace controls {

enum TCheckDuplicate { cd_None = 0, cd_CheckCase = 1, cd_CaseInsensitive = 2 };

// The selection panel's switch check box: the painted check box as it is.
class TOrloCheckBox : public TBitCheckBox {
    Q_OBJECT
public:
    explicit TOrloCheckBox(platform::Component* owner) : TBitCheckBox(owner) {}
    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }
};

// The panel's bound edits: a masked edit whose change notification can be held back.
class TOrloMaskEdit : public platform::MaskEdit {
    Q_OBJECT
public:
    explicit TOrloMaskEdit(platform::Component* owner) : platform::MaskEdit(owner) {}
    bool changeSuppressed() const { return m_suppress; }
    void setChangeSuppressed(bool on) { m_suppress = on; }
    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    void textChanged() override;

private:
    bool m_suppress = false;
};

// The panel's list of chosen values: rows added by AddRow, columns that grow to fit, duplicate
// removal and sorting by a column with tie-breaks. Widths and order follow the interface code page
// (platform::interfaceCodePage()).
class TOrloListView : public platform::ListView {
    Q_OBJECT
public:
    explicit TOrloListView(platform::Component* owner);

    bool columnsAutoSize() const { return m_columnsAutoSize; }
    void setColumnsAutoSize(bool on) { m_columnsAutoSize = on; }
    TCheckDuplicate checkDuplicate() const { return m_checkDuplicate; }
    void setCheckDuplicate(TCheckDuplicate c) { m_checkDuplicate = c; }

    // Value 0 is the caption, the others the sub-items; false for no values. Padding and column
    // widths look at the added row alone, unless it is wider than the others or the rows changed
    // since the last AddRow (sorting and duplicate removal still take in every row).
    bool AddRow(const QStringList& values);
    // Many rows as one: columns, padding, duplicates and widths are seen to once, after the last
    // row. Rows without values are left out; answers the number of rows added.
    int AddRows(const QList<QStringList>& rows);
    void ClearRows();
    // True when a row was removed.
    bool removeDuplicates();
    // Every column as wide as its longest text, looking at every row.
    void sizeColumns();

    int sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_descending; }
    // As a click on the column's header: make it the sort column or flip the direction; sort.
    void sortByColumn(int column);
    int compareRows(const platform::ListItem* a, const platform::ListItem* b) const;

    static const platform::PropertyTable& staticProperties();
    const platform::PropertyTable& properties() const override { return staticProperties(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString cellText(const platform::ListItem* row, int column);
    void widenColumnsFor(const platform::ListItem* row);
    void applyColumnWidths();

    bool m_columnsAutoSize = true;
    // What AddRow knows of the rows, valid while the row count is the one it was taken at.
    int m_paddedRows = 0; // row count when every row had m_paddedTo sub-items
    int m_paddedTo = 0;
    int m_sizedRows = -1;       // row count when m_longest was taken
    QList<qsizetype> m_longest; // per column, bytes of its longest text
    TCheckDuplicate m_checkDuplicate = cd_None;
    int m_sortColumn = 0;
    bool m_descending = false;
};

} // namespace controls
