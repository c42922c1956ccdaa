#pragma once

#include "platform/designer/DesignedProperties.h"

#include <QList>
#include <QWidget>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace platform {

class RuntimeDesigner;

// The designer's property panel (its menu shows it as the components' viewer): the published properties of
// the selection by name, one row each (a font as its five parts). With several objects selected it lists the
// properties they all have and shows a value where they agree; a value typed in goes to all of them. Texts
// are typed as they are, lists as quoted texts separated by commas, booleans are ticked. Event handlers are
// listed only when the designer asks for them, and never edited.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(RuntimeDesigner* designer);

    void refresh();
    void scheduleRefresh(); // once the current event is done
    QTableWidget* table() const { return m_table; }
    int rowOf(const QString& property) const; // -1 when not listed

private:
    struct Row {
        QString key;
        ValueKind kind = ValueKind::Text;
        const PropertyInfo* info = nullptr; // null for the name and event rows
        QString fontPart;
    };

    void addRow(const Row& row, const QString& text, bool editable);
    QString valueText(const Row& row, Component* object) const;
    void commit(QTableWidgetItem* item);
    // Gives the object the row's value parsed from text; the reason when it cannot.
    QString assign(const Row& row, Component* object, const QString& text, bool checked);
    bool editable(const Row& row) const;

    RuntimeDesigner* m_designer;
    QLabel* m_title;
    QTableWidget* m_table;
    QLabel* m_status;
    QList<Row> m_rows;
    bool m_filling = false;
};

} // namespace platform
