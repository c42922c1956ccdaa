/*
 * Passes a table's changes on to controls. A table's signals reach the data source, which emits
 * its own, and a field link turns those into its two callbacks. Both stages hold guarded pointers
 * and drop the connections to the old object before taking a new one.
 */
#include "platform/localdb/DataSource.h"

#include "platform/localdb/TableError.h"

namespace platform {

DataSource::DataSource(Component* owner) : Component(owner) {}

void DataSource::setDataSet(LocalTable* table) {
    if (table == m_dataSet)
        return;
    // Without this the old table would go on reporting through this source.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = table;
    if (table) {
        connect(table, &LocalTable::activeChanged, this, &DataSource::stateChanged);
        connect(table, &LocalTable::recordChanged, this, &DataSource::dataChanged);
        // Guarded pointers are already null when destroyed is emitted, so listeners find no table
        // and see the link as inactive.
        connect(table, &QObject::destroyed, this, &DataSource::stateChanged);
    }
    emit stateChanged();
}

const PropertyTable& DataSource::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TDataSource"), &Component::staticProperties());
        t.addObject(QStringLiteral("DataSet"), QStringLiteral("TDataSet"), &DataSource::dataSet,
                    &DataSource::setDataSet);
        return t;
    }();
    return table;
}

void FieldDataLink::setDataSource(DataSource* source) {
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &DataSource::stateChanged, this, &FieldDataLink::sourceStateChanged);
        connect(source, &DataSource::dataChanged, this, &FieldDataLink::dataChanged);
        connect(source, &QObject::destroyed, this, &FieldDataLink::sourceStateChanged);
    }
    // The new source may already have an open table, or be null, so the state is worked out at
    // once instead of awaiting a signal.
    sourceStateChanged();
}

void FieldDataLink::setFieldName(const QString& name) {
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    dataChanged();
}

bool FieldDataLink::active() const {
    return m_source && m_source->dataSet() && m_source->dataSet()->active();
}

bool FieldDataLink::hasField() const {
    return active() && !m_fieldName.isEmpty() && m_source->dataSet()->fieldIndex(m_fieldName) >= 0;
}

QString FieldDataLink::fieldText() const {
    if (!active())
        throw TableError(QStringLiteral("No open table for field %1").arg(m_fieldName));
    // An unknown field or a missing current record is raised by the table itself.
    return m_source->dataSet()->fieldText(m_fieldName);
}

void FieldDataLink::sourceStateChanged() {
    const bool now = active();
    // OnActiveChange runs only on a real switch: replacing one open table with another leaves it
    // silent, and just OnDataChange follows.
    if (now != m_wasActive) {
        m_wasActive = now;
        if (OnActiveChange)
            OnActiveChange();
    }
    dataChanged();
}

void FieldDataLink::dataChanged() {
    if (OnDataChange)
        OnDataChange();
}

} // namespace platform
