/*
 * Shows rows in a table, narrows them as the user types and reports the choice as indexes into the
 * list it was given. Table row r holds m_rows[r] throughout: filtering hides rows and does not
 * remove or reorder them, so both sides can use the same index. Every change of the search text
 * runs applyFilter(), which also keeps hidden rows out of the selection. Callers preselect a row,
 * run the dialog and then read chosenRows().
 */
#include "host/services/LookupDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace host {

LookupDialog::LookupDialog(const QString& title, const QStringList& headings, const QList<QStringList>& rows,
                           bool multiSelect, QWidget* parent)
    : QDialog(parent), m_rows(rows), m_multi(multiSelect) {
    setWindowTitle(title);
    setObjectName(QStringLiteral("LookupDialog"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edtSearch"));
    m_search->setPlaceholderText(QStringLiteral("搜尋"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    // The widest row sets the column count when it exceeds the headings: 2 headings and a row of 4
    // texts give 4 columns, so no text is dropped.
    int columns = int(headings.size());
    for (const QStringList& r : m_rows)
        columns = std::max(columns, int(r.size()));
    m_table = new QTableWidget(int(m_rows.size()), columns, this);
    m_table->setObjectName(QStringLiteral("tblRows"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(m_multi ? QAbstractItemView::MultiSelection
                                      : QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->setHorizontalHeaderLabels(headings);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Short rows leave their remaining cells without an item, so item() can return null for them.
    // Sorting must stay off, or table rows would no longer match m_rows.
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_rows[r].size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(m_rows[r][c]));
    layout->addWidget(m_table, 1);

    m_count = new QLabel(this);
    layout->addWidget(m_count);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] {
        // In multiple choice a click toggles a row, so a double click must not close the window
        // halfway through choosing.
        if (!m_multi)
            accept();
    });
    connect(m_search, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    // Run once by hand because no text change has happened yet; it fills in the count label.
    applyFilter();
}

void LookupDialog::setSearchText(const QString& text) {
    m_search->setText(text);
}

QString LookupDialog::searchText() const {
    return m_search->text();
}

// A row stays visible when any of its texts contains the trimmed search text, ignoring case; an
// empty search shows every row. With 3 of 12 rows matching, the label reads "3 / 12".
void LookupDialog::applyFilter() {
    const QString needle = m_search->text().trimmed();
    int shown = 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        bool match = needle.isEmpty();
        for (int c = 0; !match && c < m_rows[r].size(); ++c)
            match = m_rows[r][c].contains(needle, Qt::CaseInsensitive);
        // A row that gets hidden also loses its selection, and clearing the search later does not
        // bring that selection back.
        m_table->setRowHidden(r, !match);
        if (match)
            ++shown;
        else if (m_table->item(r, 0) && m_table->item(r, 0)->isSelected())
            m_table->selectionModel()->select(m_table->model()->index(r, 0),
                                              QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    m_count->setText(QStringLiteral("%1 / %2").arg(shown).arg(m_rows.size()));
}

// The comparison is exact, including case and spaces, unlike the search box. Rows hidden by the
// current filter are passed over.
bool LookupDialog::selectCode(const QString& code) {
    for (int r : visibleRows()) {
        if (!m_rows[r].isEmpty() && m_rows[r][0] == code) {
            selectRow(r);
            return true;
        }
    }
    return false;
}

// An index out of range or a hidden row leaves the selection as it was. Adding to the selection
// works in multiple choice only; otherwise the earlier choice is cleared first.
void LookupDialog::selectRow(int index, bool add) {
    if (index < 0 || index >= m_rows.size() || m_table->isRowHidden(index))
        return;
    if (!add || !m_multi)
        m_table->clearSelection();
    m_table->selectionModel()->select(m_table->model()->index(index, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Moves keyboard focus to the row; NoUpdate keeps this from altering the selection just made.
    m_table->setCurrentCell(index, 0, QItemSelectionModel::NoUpdate);
}

QList<int> LookupDialog::visibleRows() const {
    QList<int> list;
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_table->isRowHidden(r))
            list << r;
    return list;
}

// Walks the rows from top to bottom, so the result follows list order and not the order of
// clicking.
QList<int> LookupDialog::chosenRows() const {
    QList<int> list;
    for (int r = 0; r < m_rows.size(); ++r)
        if (!m_table->isRowHidden(r) && m_table->selectionModel()->isRowSelected(r, QModelIndex()))
            list << r;
    return list;
}

} // namespace host
