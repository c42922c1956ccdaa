#pragma once

#include "platform/report/ClientDataSet.h"

#include <QString>

namespace platform {

// A field of a dataset named once and found by its index from then on: the name is looked up
// the first time and again only when the dataset's fields no longer have it at that index (new
// data, another dataset), so a report pays one comparison a row instead of a search.
class FieldBinding {
public:
    FieldBinding() = default;
    explicit FieldBinding(const QString& name) : m_name(name) {}

    const QString& name() const { return m_name; }
    void setName(const QString& name) {
        m_name = name;
        m_index = -1;
    }
    // The field's index in the dataset, -1 when it has none of that name.
    int index(const ClientDataSet& dataSet) const {
        const QList<DataField>& fields = dataSet.fields();
        if (m_index >= 0 && m_index < fields.size() &&
            fields[m_index].name.compare(m_name, Qt::CaseInsensitive) == 0)
            return m_index;
        m_index = dataSet.fieldIndex(m_name);
        return m_index;
    }

private:
    QString m_name;
    mutable int m_index = -1;
};

} // namespace platform
