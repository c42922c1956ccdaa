#pragma once

#include "platform/components/Component.h"

#include <QStringList>
#include <QVariant>

namespace platform {

// A table of a local database file (SQLite) read as a desktop table: opened whole, filtered,
// walked record by record. DatabaseName is the database file; TableName the table, with or
// without a ".DB" extension; Filter, used when Filtered is on, follows compileTableFilter.
// The table is read only: opening reads the records and lets go of the file.
class LocalTable : public Component {
    Q_OBJECT
public:
    explicit LocalTable(Component* owner = nullptr);

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name);
    QString tableName() const { return m_tableName; }
    void setTableName(const QString& name);
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter); // reopens an open table with the new filter
    bool filtered() const { return m_filtered; }
    void setFiltered(bool on);
    // Records beyond this many stop the opening with a TableError.
    int maxRecords() const { return m_maxRecords; }
    void setMaxRecords(int n) { m_maxRecords = qMax(0, n); }

    // Raises TableError; the table stays closed then.
    void open();
    void close();
    bool active() const { return m_active; }
    void setActive(bool on) { on ? open() : close(); }

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent; without regard to case
    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_row + 1; } // 0 when there is no current record
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void next();
    void prior();
    void last();

    // The current record's value of a field as text; null is empty. Raises TableError for an
    // unknown field, a closed table or no current record, and for binary data.
    QString fieldText(const QString& field) const;
    QVariant fieldValue(const QString& field) const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

signals:
    void activeChanged();
    void recordChanged();

private:
    void moveTo(int row);

    QString m_databaseName;
    QString m_tableName;
    QString m_filter;
    bool m_filtered = false;
    int m_maxRecords = 100000;
    bool m_active = false;
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace platform
