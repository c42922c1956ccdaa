#include "controls/OrloControls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QTreeWidget>

#include <exception>

namespace controls {

using namespace platform;

const PropertyTable& TOrloCheckBox::staticProperties() {
    static const PropertyTable table(QStringLiteral("TOrloCheckBox"), &TBitCheckBox::staticProperties());
    return table;
}

void TOrloMaskEdit::textChanged() {
    if (!m_suppress)
        MaskEdit::textChanged();
}

const PropertyTable& TOrloMaskEdit::staticProperties() {
    static const PropertyTable table(QStringLiteral("TOrloMaskEdit"), &MaskEdit::staticProperties());
    return table;
}

TOrloListView::TOrloListView(Component* owner) : ListView(owner) {
    OnCompare = LVCompareEvent(
        [this](Component*, ListItem* a, ListItem* b, int, int& result) { result = compareRows(a, b); }, this,
        QStringLiteral("CompareRows"));
    OnColumnClick = ColumnClickEvent([this](Component*, int column) { sortByColumn(column); }, this,
                                     QStringLiteral("ColumnClick"));
}

bool TOrloListView::AddRow(const QStringList& values) {
    return AddRows({values}) == 1;
}

int TOrloListView::AddRows(const QList<QStringList>& rows) {
    int added = 0;
    try {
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
        items()->endUpdate();
        if (added == 0)
            return 0;
        removeDuplicates();
        if (m_columnsAutoSize)
            sizeColumns();
        return added;
    } catch (const std::exception&) {
        return added;
    }
}

void TOrloListView::ClearRows() {
    items()->clear();
}

void TOrloListView::removeDuplicates() {
    if (m_checkDuplicate == cd_None)
        return;
    const bool upper = m_checkDuplicate == cd_CaseInsensitive;
    for (int i = items()->count() - 1; i >= 1; --i) {
        QString a = items()->at(i)->caption();
        QString b = items()->at(i - 1)->caption();
        if (upper) {
            a = a.toUpper();
            b = b.toUpper();
        }
        if (a == b)
            items()->remove(i);
    }
}

void TOrloListView::sizeColumns() {
    const int w = QFontMetrics(widget()->font()).horizontalAdvance(QLatin1Char('W'));
    for (int k = 0; k < columns()->count(); ++k) {
        ListColumn* c = columns()->at(k);
        int longest = int(c->caption().size());
        for (int i = 0; i < items()->count(); ++i) {
            const ListItem* r = items()->at(i);
            longest = qMax(longest, int((k == 0 ? r->caption() : r->subItem(k - 1)).size()));
        }
        c->setWidth(w * longest);
    }
}

void TOrloListView::sortByColumn(int column) {
    if (column == m_sortColumn)
        m_descending = !m_descending;
    else {
        m_sortColumn = column;
        m_descending = false;
    }
    alphaSort();
}

int TOrloListView::compareRows(const ListItem* a, const ListItem* b) const {
    auto text = [](const ListItem* r, int column) {
        return column == 0 ? r->caption() : r->subItem(column - 1);
    };
    auto cmp = [&](int column) {
        return QString::compare(text(a, column), text(b, column), Qt::CaseInsensitive);
    };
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
    return m_descending ? -result : result;
}

bool TOrloListView::eventFilter(QObject* watched, QEvent* event) {
    // A left press takes the focus first and goes on only when it got it.
    if (event->type() == QEvent::MouseButtonPress && watched == treeWidget()->viewport() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (!focused()) {
            if (canFocus())
                setFocus();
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
