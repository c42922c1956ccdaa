#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLineEdit;
class QTableWidget;
class QLabel;

namespace host {

// The host's lookup window: a list of rows, a search box that filters them on any column, and
// single or multiple choice. The chosen rows are given back by their index in the original list.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    LookupDialog(const QString& title, const QStringList& headings, const QList<QStringList>& rows,
                 bool multiSelect, QWidget* parent = nullptr);

    void setSearchText(const QString& text); // filters as typing does
    QString searchText() const;
    // Selects the first visible row whose first column equals code; false when there is none.
    bool selectCode(const QString& code);
    void selectRow(int index, bool add = false); // by original index; hidden rows are not selectable
    QList<int> visibleRows() const;
    QList<int> chosenRows() const; // original indexes, in list order
    bool multiSelect() const { return m_multi; }
    int rowCount() const { return int(m_rows.size()); }
    const QStringList& row(int index) const { return m_rows.at(index); }

private:
    void applyFilter();

    QList<QStringList> m_rows;
    bool m_multi;
    QLineEdit* m_search;
    QTableWidget* m_table;
    QLabel* m_count;
};

} // namespace host
