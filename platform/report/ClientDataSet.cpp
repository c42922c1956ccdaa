/*
 * Keeps a packet of fields and rows in memory and moves a cursor over it. The packet comes from a
 * server's provider through dataRequest() or straight from setData(); open() and close() change
 * only the active flag and the cursor, so the rows outlast a close. The current row is a
 * zero-based index, -1 when there is none, with separate flags for the two ends. Moving the cursor
 * or reading a value needs an open dataset, while field lookup works on a closed one too.
 */
#include "platform/report/ClientDataSet.h"

#include "platform/automation/AutomationObject.h"

namespace platform {

ClientDataSet::ClientDataSet(Component* owner) : Component(owner) {}

Variant ClientDataSet::dataRequest(const Variant& data) {
    if (!m_server.deref().isObject())
        throw DataSetError(QStringLiteral("%1: no remote server for the data request").arg(name()));
    if (m_provider.isEmpty())
        throw DataSetError(QStringLiteral("%1: no provider name for the data request").arg(name()));
    const Variant answer = invoke(m_server.deref(), QStringLiteral("AS_DataRequest"), {m_provider, data});
    // Assigned only once the answer has been parsed, so a malformed one leaves the old rows in
    // place.
    m_packet = DataPacket::fromVariant(answer);
    // The old row index may lie beyond the new rows, so an open dataset starts over at the first.
    if (m_active)
        first();
    return answer;
}

void ClientDataSet::setData(const QList<DataField>& fields, const QList<QList<Variant>>& rows) {
    // Checked in full before anything is stored: a bad row leaves the dataset as it was, and
    // value() can rely on rows as wide as the field list.
    for (const auto& row : rows) {
        if (row.size() != fields.size())
            throw DataSetError(QStringLiteral("%1: a row has %2 values for %3 fields")
                                   .arg(name())
                                   .arg(row.size())
                                   .arg(fields.size()));
    }
    m_packet.fields = fields;
    m_packet.rows = rows;
    // Set before first(), which raises an error on a closed dataset.
    m_active = true;
    first();
}

void ClientDataSet::open() {
    m_active = true;
    first();
}

void ClientDataSet::close() {
    m_active = false;
    m_row = -1;
    m_eof = m_bof = true;
}

void ClientDataSet::first() {
    requireActive();
    m_row = m_packet.rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_packet.rows.isEmpty();
}

void ClientDataSet::next() {
    requireActive();
    // With 3 rows and m_row at 2, the test 3 < 3 fails, so the row stays and only eof is set. On
    // an empty dataset 0 < 0 fails likewise.
    if (m_row + 1 < m_packet.rows.size()) {
        ++m_row;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void ClientDataSet::prior() {
    requireActive();
    if (m_row > 0) {
        --m_row;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void ClientDataSet::last() {
    requireActive();
    // No rows gives -1, the mark for no current row.
    m_row = int(m_packet.rows.size()) - 1;
    m_eof = true;
    m_bof = m_packet.rows.isEmpty();
}

int ClientDataSet::recNo() const {
    return m_active ? m_row + 1 : 0;
}

void ClientDataSet::setRecNo(int recNo) {
    requireActive();
    if (recNo < 1 || recNo > m_packet.rows.size())
        throw DataSetError(QStringLiteral("%1: record %2 out of range 1..%3")
                               .arg(name())
                               .arg(recNo)
                               .arg(m_packet.rows.size()));
    m_row = recNo - 1;
    m_bof = m_eof = false;
}

int ClientDataSet::recordCount() const {
    return m_active ? int(m_packet.rows.size()) : 0;
}

ClientDataSet::Bookmark ClientDataSet::bookmark() const {
    requireActive();
    // On an empty dataset this is -1, which gotoBookmark() refuses.
    return m_row;
}

void ClientDataSet::gotoBookmark(Bookmark b) {
    requireActive();
    if (b < 0 || b >= m_packet.rows.size())
        throw DataSetError(QStringLiteral("%1: bookmark not found").arg(name()));
    m_row = b;
    m_bof = m_eof = false;
}

int ClientDataSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_packet.fields.size(); ++i) {
        if (m_packet.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Variant ClientDataSet::value(const QString& field) const {
    return value(requireField(field));
}

Variant ClientDataSet::value(int index) const {
    requireActive();
    if (index < 0 || index >= m_packet.fields.size())
        throw DataSetError(QStringLiteral("%1: field index %2 out of range").arg(name()).arg(index));
    // An open dataset without rows answers null for a known field instead of raising an error.
    if (m_row < 0)
        return Variant::null();
    return m_packet.rows[m_row][index];
}

QString ClientDataSet::displayText(const QString& field) const {
    return displayText(requireField(field));
}

QString ClientDataSet::displayText(int index) const {
    const Variant v = value(index);
    if (IsNullValue(v))
        return QString();
    if (v.isArray())
        return QString();
    return v.toText();
}

void ClientDataSet::requireActive() const {
    if (!m_active)
        throw DataSetError(
            QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name()));
}

int ClientDataSet::requireField(const QString& field) const {
    const int i = fieldIndex(field);
    if (i < 0)
        throw DataSetError(QStringLiteral("%1: Field '%2' not found").arg(name(), field));
    return i;
}

const PropertyTable& ClientDataSet::staticProperties() {
    // Built once, on the first call, with a pointer to the table of Component. Writing Active goes
    // through setActive(), so it opens or closes the dataset.
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TClientDataSet"), &Component::staticProperties());
        t.add(QStringLiteral("ProviderName"), QStringLiteral("string"), &ClientDataSet::providerName,
              &ClientDataSet::setProviderName);
        t.add(QStringLiteral("Active"), QStringLiteral("Boolean"), &ClientDataSet::active,
              &ClientDataSet::setActive);
        return t;
    }();
    return table;
}

} // namespace platform
