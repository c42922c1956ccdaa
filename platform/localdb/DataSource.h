#pragma once

#include "platform/components/Component.h"
#include "platform/localdb/LocalTable.h"

#include <QPointer>

namespace platform {

// Connects data-aware controls to a table: they hear when it opens or closes and when its current
// record changes.
class DataSource : public Component {
    Q_OBJECT
public:
    explicit DataSource(Component* owner = nullptr);

    LocalTable* dataSet() const { return m_dataSet; }
    void setDataSet(LocalTable* table);

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

signals:
    void stateChanged(); // the table was set, opened or closed
    void dataChanged();  // the current record changed

private:
    QPointer<LocalTable> m_dataSet;
};

// One field of a data source as a control sees it. OnDataChange runs when the record or the field
// changes, OnActiveChange when the link becomes active or inactive (a table set and open).
class FieldDataLink : public QObject {
    Q_OBJECT
public:
    FieldDataLink() = default;

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    bool active() const;
    // The table has the field and the link is active.
    bool hasField() const;
    // The field's text in the current record; raises TableError when it cannot be read.
    QString fieldText() const;

    std::function<void()> OnDataChange;
    std::function<void()> OnActiveChange;

private:
    void sourceStateChanged();
    void dataChanged();

    QPointer<DataSource> m_source;
    QString m_fieldName;
    bool m_wasActive = false;
};

} // namespace platform
