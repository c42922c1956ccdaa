/*
 * A text grid that keeps its cell texts in m_cells and mirrors them in a QTableWidget. Changes
 * from code update the map first and then the table, with m_quiet raised so that the table's
 * cellChanged signal is ignored. An edit by the user takes the other way: the delegate commits,
 * cellChanged reaches userEdited, the map is updated and OnChange fires. Changes of size or of
 * fixed cells recreate the items from the map, except that added rows are just appended.
 */
#include "platform/components/StringGrid.h"

#include "platform/components/ComponentFactory.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace platform {

namespace {

// Raises the counter for the length of a scope. A counter rather than a flag lets such scopes
// nest, and the destructor lowers it on every way out.
struct Quiet {
    int& n;
    explicit Quiet(int& counter) : n(counter) { ++n; }
    ~Quiet() { --n; }
};

// Known to the factory by class name as soon as the library is loaded.
const bool registered = [] {
    ComponentFactory::instance().registerClass(
        QStringLiteral("TStringGrid"), [](Component* owner) -> Component* { return new StringGrid(owner); });
    return true;
}();

// Enter ends an edit at once, not after the event loop's next turn: whoever handles the key
// next (the form moving to another cell) finds the text already in the cell.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && object->isWidgetType()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* editor = static_cast<QWidget*>(object);
                // The commit must come before the close: it writes the text to the table and so,
                // through cellChanged, to m_cells while the editor still exists.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return false;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

StringGrid::StringGrid(Component* owner) : Control(owner, new QTableWidget) {
    // Only marks the constant as used; the registration itself ran when it was initialized.
    Q_UNUSED(registered);
    widget()->resize(320, 120);
    setColor(clWindow);
    QTableWidget* t = tableWidget();
    t->setItemDelegate(new CellDelegate(t));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->horizontalHeader()->setDefaultSectionSize(64);
    t->verticalHeader()->setDefaultSectionSize(24);
    // Done before cellChanged is connected; rebuild() is quiet in any case.
    rebuild();
    connect(t, &QTableWidget::cellChanged, this, [this](int row, int col) { userEdited(row, col); });
}

QTableWidget* StringGrid::tableWidget() const {
    return static_cast<QTableWidget*>(widget());
}

void StringGrid::setColCount(int n) {
    n = qMax(0, n);
    if (n == m_colCount)
        return;
    m_colCount = n;
    // At least one column stays free: going from 5 columns to 2 with 3 fixed leaves 1 fixed. With
    // no columns none is fixed.
    m_fixedCols = qMin(m_fixedCols, qMax(0, n - 1));
    rebuild();
}

void StringGrid::setRowCount(int n) {
    n = qMax(0, n);
    if (n == m_rowCount)
        return;
    const int before = m_rowCount;
    m_rowCount = n;
    m_fixedRows = qMin(m_fixedRows, qMax(0, n - 1));
    // Growing only appends rows: a cell being edited and the current cell stay as they are.
    if (n > before && before > 0 && widget())
        addRows(before);
    else
        rebuild();
}

// Expects a widget and m_rowCount already set to the new count; from is the old count. With 3 rows
// growing to 5, only rows 3 and 4 get items.
void StringGrid::addRows(int from) {
    Quiet q(m_quiet);
    QTableWidget* t = tableWidget();
    t->setRowCount(m_rowCount);
    for (int r = from; r < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c)
            t->setItem(r, c, newItem(c, r));
}

// Takes the column first, as the grid's own methods do, while QTableWidget takes the row first.
QTableWidgetItem* StringGrid::newItem(int col, int row) const {
    auto* item = new QTableWidgetItem(cell(col, row));
    if (row < m_fixedRows || col < m_fixedCols) {
        // Fixed cells can't be edited or selected in the table, but setCell can still change their
        // text.
        item->setFlags(item->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
        item->setBackground(toQColor(clBtnFace));
    }
    return item;
}

void StringGrid::setFixedCols(int n) {
    // Limits n to 0 up to one less than the column count, so 4 columns allow at most 3 fixed ones.
    n = qBound(0, n, qMax(0, m_colCount - 1));
    if (n == m_fixedCols)
        return;
    m_fixedCols = n;
    rebuild();
}

void StringGrid::setFixedRows(int n) {
    n = qBound(0, n, qMax(0, m_rowCount - 1));
    if (n == m_fixedRows)
        return;
    m_fixedRows = n;
    rebuild();
}

QString StringGrid::cell(int col, int row) const {
    // A cell that is not in the map reads as an empty string.
    return m_cells.value(QPoint(col, row));
}

void StringGrid::setCell(int col, int row, const QString& text) {
    // Positions outside the grid are ignored; the grid does not grow to hold them.
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount)
        return;
    // Empty texts are not stored, so the map holds only filled cells; userEdited keeps the same
    // rule.
    if (text.isEmpty())
        m_cells.remove(QPoint(col, row));
    else
        m_cells.insert(QPoint(col, row), text);
    if (!widget())
        return;
    // Setting the item's text emits cellChanged, which would otherwise count as an edit by the
    // user and fire OnChange.
    Quiet q(m_quiet);
    if (QTableWidgetItem* item = tableWidget()->item(row, col))
        item->setText(text);
}

// Always has one entry per row, empty ones included, so positions in the list match row numbers.
QStringList StringGrid::col(int c) const {
    QStringList out;
    for (int r = 0; r < m_rowCount; ++r)
        out << cell(c, r);
    return out;
}

QStringList StringGrid::row(int r) const {
    QStringList out;
    for (int c = 0; c < m_colCount; ++c)
        out << cell(c, r);
    return out;
}

int StringGrid::currentCol() const {
    return widget() ? tableWidget()->currentColumn() : -1;
}

int StringGrid::currentRow() const {
    return widget() ? tableWidget()->currentRow() : -1;
}

void StringGrid::setCurrent(int col, int row) {
    if (widget() && col >= 0 && row >= 0 && col < m_colCount && row < m_rowCount)
        tableWidget()->setCurrentCell(row, col);
}

void StringGrid::rebuild() {
    // Texts outside the new size are dropped for good: shrinking and then growing again gives
    // empty cells. erase returns the next entry, so the loop steps forward only when it keeps one.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.key().x() >= m_colCount || it.key().y() >= m_rowCount)
            it = m_cells.erase(it);
        else
            ++it;
    }
    if (!widget())
        return;
    Quiet q(m_quiet);
    QTableWidget* t = tableWidget();
    // Deletes all items along with their fixed look, so each cell is created again from the map.
    t->clear();
    t->setColumnCount(m_colCount);
    t->setRowCount(m_rowCount);
    for (int r = 0; r < m_rowCount; ++r)
        for (int c = 0; c < m_colCount; ++c)
            t->setItem(r, c, newItem(c, r));
}

void StringGrid::userEdited(int row, int col) {
    // Above 0 the change came from the grid's own code, which already has the text in the map.
    if (m_quiet > 0)
        return;
    const QTableWidgetItem* item = tableWidget()->item(row, col);
    const QString text = item ? item->text() : QString();
    if (text.isEmpty())
        m_cells.remove(QPoint(col, row));
    else
        m_cells.insert(QPoint(col, row), text);
    // Comes after the map is updated, so a handler that calls cell() gets the new text.
    notifyChange();
}

const PropertyTable& StringGrid::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TStringGrid"), &Control::staticProperties());
        t.add(QStringLiteral("ColCount"), QStringLiteral("LongInt"), &StringGrid::colCount,
              &StringGrid::setColCount);
        t.add(QStringLiteral("RowCount"), QStringLiteral("LongInt"), &StringGrid::rowCount,
              &StringGrid::setRowCount);
        t.add(QStringLiteral("FixedCols"), QStringLiteral("Integer"), &StringGrid::fixedCols,
              &StringGrid::setFixedCols);
        t.add(QStringLiteral("FixedRows"), QStringLiteral("Integer"), &StringGrid::fixedRows,
              &StringGrid::setFixedRows);
        t.addEvent(QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"), &Control::OnChange);
        return t;
    }();
    return table;
}

} // namespace platform
