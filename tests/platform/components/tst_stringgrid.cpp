/*
 * Checks that a string grid and the QTableWidget it shows hold the same texts, whichever side the
 * change comes from. Cells are addressed column first in the grid and row first in the table
 * widget, so the two indexes swap places between the calls. Writes from the program go in through
 * setCell, while edits are played by changing a table item.
 */
#include "platform/components/ComponentFactory.h"
#include "platform/components/Form.h"
#include "platform/components/StringGrid.h"

#include <QTableWidget>
#include <QtTest>

using namespace platform;

class tst_StringGrid : public QObject {
    Q_OBJECT
private slots:
    void madeByClassName();
    void cellsInsideTheGridOnly_data();
    void cellsInsideTheGridOnly();
    void shrinkingDropsCellsOutside();
    void userEditsReachTheCells();
};

void tst_StringGrid::madeByClassName() {
    Form form;
    Control* c = ComponentFactory::instance().createControl(QStringLiteral("TStringGrid"), &form, &form);
    auto* grid = qobject_cast<StringGrid*>(c);
    QVERIFY(grid);
    // Sizes are set by property name and must show both in the grid's getter and in the table
    // widget.
    grid->setPropertyValue(QStringLiteral("RowCount"), 3);
    grid->setPropertyValue(QStringLiteral("ColCount"), 2);
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->tableWidget()->rowCount(), 3);
    QCOMPARE(grid->propertyValue(QStringLiteral("FixedRows")).toInt(), 1);
}

void tst_StringGrid::cellsInsideTheGridOnly_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("kept");
    // The rows assume 3 columns and 4 rows, so column 2, row 3 is the last cell and column 3 or
    // row 4 is just outside.
    QTest::newRow("inside") << 1 << 2 << true;
    QTest::newRow("fixed row") << 1 << 0 << true;
    QTest::newRow("last cell") << 2 << 3 << true;
    QTest::newRow("column past the end") << 3 << 1 << false;
    QTest::newRow("row past the end") << 1 << 4 << false;
    QTest::newRow("negative") << -1 << 1 << false;
}

void tst_StringGrid::cellsInsideTheGridOnly() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, kept);
    StringGrid grid(nullptr);
    grid.setColCount(3);
    grid.setRowCount(4);
    grid.setCell(col, row, QStringLiteral("X"));
    // A write outside the grid is ignored and reading there gives an empty string, with no
    // exception for the caller to catch.
    QCOMPARE(grid.cell(col, row), kept ? QStringLiteral("X") : QString());
    if (kept)
        QCOMPARE(grid.tableWidget()->item(row, col)->text(), QStringLiteral("X"));
}

void tst_StringGrid::shrinkingDropsCellsOutside() {
    StringGrid grid(nullptr);
    grid.setColCount(2);
    grid.setRowCount(4);
    grid.setCell(1, 1, QStringLiteral("A"));
    grid.setCell(1, 3, QStringLiteral("B"));
    // "B" stands in row 3, which is cut off at 3 rows. Growing back to 4 must give an empty cell
    // and not bring the old text back.
    grid.setRowCount(3);
    grid.setRowCount(4);
    QCOMPARE(grid.col(1), (QStringList{"", "A", "", ""}));
    QCOMPARE(grid.tableWidget()->item(1, 1)->text(), QStringLiteral("A"));
}

void tst_StringGrid::userEditsReachTheCells() {
    StringGrid grid(nullptr);
    int changes = 0;
    grid.OnChange = NotifyEvent([&](Component*) { ++changes; });
    grid.setCell(1, 1, QStringLiteral("program")); // a program's change fires nothing
    QCOMPARE(changes, 0);
    // Table row 2, column 1 is the grid's cell(1, 2). Setting the item's text directly takes the
    // same way as typing, so OnChange fires once.
    grid.tableWidget()->item(2, 1)->setText(QStringLiteral("typed"));
    QCOMPARE(grid.cell(1, 2), QStringLiteral("typed"));
    QCOMPARE(changes, 1);
    // Header cells cannot be edited.
    QVERIFY(!(grid.tableWidget()->item(0, 1)->flags() & Qt::ItemIsEditable));
    QVERIFY(grid.tableWidget()->item(1, 1)->flags() & Qt::ItemIsEditable);
}

QTEST_MAIN(tst_StringGrid)
#include "tst_stringgrid.moc"
