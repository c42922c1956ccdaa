/*
 * Fills a list view from lists of strings and keeps it padded, free of duplicates, sized and
 * sorted; the check box and the mask edit here add little to their bases. AddRow and AddRows take
 * the same path: missing columns, new rows, padding, duplicates, column widths. m_paddedRows,
 * m_paddedTo, m_sizedRows and m_longest remember what the last pass covered, so that AddRow can
 * handle just its new row while the row counts still match. A click on a header sets the column
 * and direction that compareRows reads.
 */
#include "controls/OrloControls.h"

#include "platform/system/CodePage.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QSet>
#include <QTreeWidget>

#include <exception>

namespace controls {

using namespace platform;

const PropertyTable& TOrloCheckBox::staticProperties() {
    static const PropertyTable table(QStringLiteral("TOrloCheckBox"), &TBitCheckBox::staticProperties());
    return table;
}

void TOrloMaskEdit::textChanged() {
    // While m_suppress is set, the base class does not hear of the change.
    if (!m_suppress)
        MaskEdit::textChanged();
}

const PropertyTable& TOrloMaskEdit::staticProperties() {
    static const PropertyTable table(QStringLiteral("TOrloMaskEdit"), &MaskEdit::staticProperties());
    return table;
}

TOrloListView::TOrloListView(Component* owner) : ListView(owner) {
    // Sorting hangs on these two events, so assigning another handler to either replaces that part
    // of it. The column number the compare event brings is ignored in favour of m_sortColumn.
    OnCompare = LVCompareEvent(
        [this](Component*, ListItem* a, ListItem* b, int, int& result) { result = compareRows(a, b); }, this,
        QStringLiteral("CompareRows"));
    OnColumnClick = ColumnClickEvent([this](Component*, int column) { sortByColumn(column); }, this,
                                     QStringLiteral("ColumnClick"));
}

// Returns false for an empty list or an exception. True does not promise that the row is still
// there, as it may have been dropped as a duplicate.
bool TOrloListView::AddRow(const QStringList& values) {
    if (values.isEmpty())
        return false;
    try {
        // The first value is the caption and the other n are sub-items, so n + 1 columns are
        // needed.
        const int n = int(values.size()) - 1;
        while (columns()->count() < n + 1) {
            ListColumn* c = columns()->add();
            c->setCaption(QStringLiteral("Data%1").arg(columns()->count()));
        }
        const int before = items()->count();
        items()->beginUpdate();
        ListItem* row = items()->add();
        row->setCaption(values.first());
        row->setSubItems(values.mid(1));
        // Every row has as many sub-items as the widest; only a wider row, or rows changed since the
        // last AddRow, make it look at all of them.
        auto pad = [](ListItem* r, int count) {
            QStringList s = r->subItems();
            if (s.size() >= count)
                return;
            while (s.size() < count)
                s.append(QString());
            r->setSubItems(s);
        };
        // With rows padded to 3, a new row of 2 sub-items gets one empty text, while one of 5 has
        // the whole list padded to 5.
        if (before != m_paddedRows || n > m_paddedTo) {
            m_paddedTo = 0;
            for (int i = 0; i < items()->count(); ++i)
                m_paddedTo = qMax(m_paddedTo, int(items()->at(i)->subItems().size()));
            for (int i = 0; i < items()->count(); ++i)
                pad(items()->at(i), m_paddedTo);
        } else {
            pad(row, m_paddedTo);
        }
        // Noted before duplicates are removed. After a removal the counts differ, and the next
        // AddRow goes over the whole list again.
        m_paddedRows = items()->count();
        items()->endUpdate();
        const bool removed = removeDuplicates();
        if (m_columnsAutoSize) {
            // The new row may be the one just removed, so it is used only if nothing was. The
            // widths can simply grow when they were measured for exactly the rows before this one
            // and for the same number of columns.
            if (!removed && before == m_sizedRows && m_longest.size() == columns()->count())
                widenColumnsFor(row);
            else
                sizeColumns();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Many rows at once: one padding pass and one sizing pass over the whole list.
int TOrloListView::AddRows(const QList<QStringList>& rows) {
    int added = 0;
    try {
        // Counts whole rows, caption included, unlike widest below, which counts sub-items.
        int columnsNeeded = 0;
        for (const QStringList& values : rows)
            columnsNeeded = qMax(columnsNeeded, int(values.size()));
        while (columns()->count() < columnsNeeded) {
            ListColumn* c = columns()->add();
            c->setCaption(QStringLiteral("Data%1").arg(columns()->count()));
        }
        items()->beginUpdate();
        for (const QStringList& values : rows) {
            if (values.isEmpty())
                continue;
            ListItem* row = items()->add();
            row->setCaption(values.first());
            row->setSubItems(values.mid(1));
            ++added;
        }
        int widest = 0;
        for (int i = 0; i < items()->count(); ++i)
            widest = qMax(widest, int(items()->at(i)->subItems().size()));
        for (int i = 0; i < items()->count(); ++i) {
            ListItem* r = items()->at(i);
            QStringList s = r->subItems();
            if (s.size() < widest) {
                while (s.size() < widest)
                    s.append(QString());
                r->setSubItems(s);
            }
        }
        m_paddedRows = items()->count();
        m_paddedTo = widest;
        items()->endUpdate();
        if (added == 0)
            return 0;
        removeDuplicates();
        if (m_columnsAutoSize)
            sizeColumns();
        // Counts the rows put in, including those removeDuplicates took out again, so the list may
        // have grown by less.
        return added;
    } catch (const std::exception&) {
        return added;
    }
}

void TOrloListView::ClearRows() {
    items()->clear();
    m_paddedRows = 0;
    m_paddedTo = 0;
    // No row count equals -1, so the next AddRow that sizes columns measures them anew and forgets
    // the cleared rows' widths.
    m_sizedRows = -1;
}

bool TOrloListView::removeDuplicates() {
    if (m_checkDuplicate == cd_None)
        return false;
    // Each row is compared with every row kept before it, not only with its neighbour: in a list
    // sorted without regard to case, a case variant may stand between two equal rows.
    const bool upper = m_checkDuplicate == cd_CaseInsensitive;
    // Only captions are compared: the first row with a caption stays, and a later one goes even if
    // its sub-items differ. Ignoring case, the captions a, B, b, a lose the rows 2 and 3.
    QSet<QString> kept;
    QList<int> doubles;
    for (int i = 0; i < items()->count(); ++i) {
        const QString caption = items()->at(i)->caption();
        const QString key = upper ? caption.toUpper() : caption;
        if (kept.contains(key))
            doubles.append(i);
        else
            kept.insert(key);
    }
    if (doubles.isEmpty())
        return false;
    items()->beginUpdate();
    // Removed from the end, so that the positions still to come stay right: taking out row 2 first
    // would move row 4 to 3.
    for (qsizetype k = doubles.size() - 1; k >= 0; --k)
        items()->remove(doubles[k]);
    items()->endUpdate();
    return true;
}

QString TOrloListView::cellText(const ListItem* row, int column) {
    return column == 0 ? row->caption() : row->subItem(column - 1);
}

void TOrloListView::sizeColumns() {
    // Widths count bytes of the interface code page, as the texts are stored: a Chinese character
    // takes two "W" widths.
    const int codePage = interfaceCodePage();
    m_longest.clear();
    for (int k = 0; k < columns()->count(); ++k) {
        // Starts from the heading, so that a column of short texts is still measured for its
        // title.
        qsizetype longest = encodedLength(columns()->at(k)->caption(), codePage);
        for (int i = 0; i < items()->count(); ++i)
            longest = qMax(longest, encodedLength(cellText(items()->at(i), k), codePage));
        m_longest.append(longest);
    }
    m_sizedRows = items()->count();
    applyColumnWidths();
}

// Compares the new row alone with the stored lengths. These can grow but not shrink here, so after
// rows have gone sizeColumns must be used.
void TOrloListView::widenColumnsFor(const ListItem* row) {
    const int codePage = interfaceCodePage();
    for (int k = 0; k < m_longest.size(); ++k)
        m_longest[k] = qMax(m_longest[k], encodedLength(cellText(row, k), codePage));
    m_sizedRows = items()->count();
    applyColumnWidths();
}

void TOrloListView::applyColumnWidths() {
    const int w = QFontMetrics(widget()->font()).horizontalAdvance(QLatin1Char('W'));
    // A longest text of 4 bytes with a "W" 11 pixels wide makes the column 44 wide.
    for (int k = 0; k < m_longest.size() && k < columns()->count(); ++k)
        columns()->at(k)->setWidth(w * int(m_longest[k]));
}

void TOrloListView::sortByColumn(int column) {
    // A second click on the same column turns the order round; another column starts ascending.
    // Both values must be set before alphaSort, as compareRows reads them.
    if (column == m_sortColumn)
        m_descending = !m_descending;
    else {
        m_sortColumn = column;
        m_descending = false;
    }
    alphaSort();
}

int TOrloListView::compareRows(const ListItem* a, const ListItem* b) const {
    const int codePage = interfaceCodePage();
    auto cmp = [&](int column) {
        return compareInCodePage(cellText(a, column), cellText(b, column), codePage, Qt::CaseInsensitive);
    };
    // The columns to compare, in turn, until one differs; -1 ends the list. Sorting by column 0
    // uses 0, 1; by 1 uses 1, 0; by 3 uses 3, 0, 1.
    int order[3] = {0, 1, -1};
    if (m_sortColumn == 1)
        order[0] = 1, order[1] = 0;
    else if (m_sortColumn >= 2)
        order[0] = m_sortColumn, order[1] = 0, order[2] = 1;
    int result = 0;
    for (int column : order) {
        if (column < 0 || result != 0)
            break;
        result = cmp(column);
    }
    // The sign is turned for the whole result, so the columns that break a tie run backwards too.
    return m_descending ? -result : result;
}

bool TOrloListView::eventFilter(QObject* watched, QEvent* event) {
    // A left press takes the focus first and goes on only when it got it.
    if (event->type() == QEvent::MouseButtonPress && watched == treeWidget()->viewport() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (!focused()) {
            if (canFocus())
                setFocus();
            // Returning true swallows the press, so a list that was refused the focus does not
            // react to the click.
            if (!focused())
                return true;
        }
    }
    return ListView::eventFilter(watched, event);
}

const PropertyTable& TOrloListView::staticProperties() {
    static const PropertyTable table(QStringLiteral("TOrloListView"), &ListView::staticProperties());
    return table;
}

} // namespace controls
