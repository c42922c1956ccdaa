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
// removal and sorting by a column with tie-breaks.
class TOrloListView : public platform::ListView {
    Q_OBJECT
public:
    explicit TOrloListView(platform::Component* owner);

    bool columnsAutoSize() const { return m_columnsAutoSize; }
    void setColumnsAutoSize(bool on) { m_columnsAutoSize = on; }
    TCheckDuplicate checkDuplicate() const { return m_checkDuplicate; }
    void setCheckDuplicate(TCheckDuplicate c) { m_checkDuplicate = c; }

    // Value 0 is the caption, the others the sub-items; false for no values.
    bool AddRow(const QStringList& values);
    // Many rows as one: columns, padding, duplicates and widths are seen to once, after the last
    // row. Rows without values are left out; answers the number of rows added.
    int AddRows(const QList<QStringList>& rows);
    void ClearRows();
    void removeDuplicates();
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
    bool m_columnsAutoSize = true;
    TCheckDuplicate m_checkDuplicate = cd_None;
    int m_sortColumn = 0;
    bool m_descending = false;
};

} // namespace controls
