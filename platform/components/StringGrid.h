#pragma once

#include "platform/components/Control.h"

#include <QHash>
#include <QPoint>

class QTableWidget;
class QTableWidgetItem;

namespace platform {

// A grid of texts addressed by column and row (Cells[col, row]), with leading fixed rows and
// columns drawn as headers that the user cannot edit. Cells outside the grid read empty and
// writes to them are ignored; shrinking the grid drops the cells that fall outside.
class StringGrid : public Control {
    Q_OBJECT
public:
    explicit StringGrid(Component* owner);

    int colCount() const { return m_colCount; }
    void setColCount(int n);
    int rowCount() const { return m_rowCount; }
    void setRowCount(int n);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    QStringList col(int col) const;
    QStringList row(int row) const;

    // The current cell, as the user or the program moved to it.
    int currentCol() const;
    int currentRow() const;
    void setCurrent(int col, int row);

    QTableWidget* tableWidget() const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    void rebuild();
    void addRows(int from);
    QTableWidgetItem* newItem(int col, int row) const;
    void userEdited(int row, int col);

    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_quiet = 0;
    QHash<QPoint, QString> m_cells; // (col, row) -> text
};

} // namespace platform
