/*
 * Holds rows from a remote provider as a list of packets and moves a cursor over them.
 * dataRequest() starts a query, getNextPacket() adds blocks while m_more is set, and moves to a
 * row not yet fetched ask for it through reach(). Rows count from 0 inside and from 1 in record
 * numbers. m_total counts the rows fetched so far, and rows below m_released can no longer be read
 * although their numbers stay in use.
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
    const Variant answer =
        invoke(m_server.deref(), QStringLiteral("AS_DataRequest"), {m_provider, data, m_packetRecords});
    // Read before the members change, so an answer that cannot be read leaves the earlier rows in
    // place.
    DataPacket packet = DataPacket::fromVariant(answer);
    m_fields = packet.fields;
    m_blocks.clear();
    m_total = m_released = 0;
    m_block = 0;
    m_row = -1;
    append(std::move(packet));
    // A unidirectional set stops after the first packet and fetches the rest as the cursor gets
    // there.
    if (!m_uniDirectional) {
        while (m_more)
            getNextPacket();
    }
    if (m_active)
        first();
    return answer;
}

int ClientDataSet::getNextPacket() {
    if (!m_more)
        return 0;
    // A request that failed leaves nothing more to ask for: the server let the query go.
    m_more = false;
    DataPacket packet = DataPacket::fromVariant(
        invoke(m_server.deref(), QStringLiteral("AS_GetRecords"), {m_provider, m_packetRecords}));
    if (packet.fields.size() != m_fields.size())
        throw DataSetError(QStringLiteral("%1: a packet of %2 fields after packets of %3")
                               .arg(name())
                               .arg(packet.fields.size())
                               .arg(m_fields.size()));
    const int rows = packet.rowCount;
    append(std::move(packet));
    return rows;
}

void ClientDataSet::append(DataPacket packet) {
    // A packet without rows ends the query whatever it says, or the fetching would not end.
    m_more = packet.more && packet.rowCount > 0;
    // Packets without rows are not stored, so each block in m_blocks covers at least one row.
    if (packet.rowCount == 0)
        return;
    const int rows = packet.rowCount;
    // Packets of 100, 50 and 50 rows get the first rows 0, 100 and 150 and leave m_total at 200.
    m_blocks.append({m_total, std::move(packet)});
    m_total += rows;
}

bool ClientDataSet::reach(int row) {
    while (row >= m_total && m_more)
        getNextPacket();
    return row < m_total;
}

// The row must be held, which value() checks with requireHeld(). The last block used and the one
// after it are tried first, so reading forward needs no search.
const ClientDataSet::Block& ClientDataSet::blockOf(int row) const {
    const auto holds = [&](qsizetype i) {
        const Block& b = m_blocks[i];
        return row >= b.first && row < b.first + b.rows.rowCount;
    };
    if (m_block < m_blocks.size() && holds(m_block))
        return m_blocks[m_block];
    if (m_block + 1 < m_blocks.size() && holds(m_block + 1))
        return m_blocks[++m_block];
    qsizetype low = 0, high = m_blocks.size() - 1;
    while (low < high) {
        // Rounded up, or low = mid would not advance when two blocks are left. With first rows 0,
        // 100 and 150, row 120 tries block 1 (100, low = 1), then block 2 (150, high = 1) and ends
        // at block 1.
        const qsizetype mid = (low + high + 1) / 2;
        if (m_blocks[mid].first <= row)
            low = mid;
        else
            high = mid - 1;
    }
    m_block = low;
    return m_blocks[low];
}

void ClientDataSet::setData(const QList<DataField>& fields, const QList<QList<Variant>>& rows) {
    DataPacket packet = DataPacket::fromRows(fields, rows); // raises for a short row
    m_fields = fields;
    m_blocks.clear();
    m_total = m_released = 0;
    m_block = 0;
    append(std::move(packet));
    m_active = true;
    first();
}

void ClientDataSet::releaseRowsBefore(int recNo) {
    requireActive();
    if (recNo - 1 > m_row)
        throw DataSetError(QStringLiteral("%1: record %2 lies past the current record %3")
                               .arg(name())
                               .arg(recNo)
                               .arg(m_row + 1));
    // The mark does not move back. For record 121 it becomes 120: a block of rows 0 to 99 is
    // dropped, while one of rows 100 to 149 stays whole, though requireHeld() now refuses its
    // first 20.
    m_released = std::max(m_released, recNo - 1);
    qsizetype done = 0;
    while (done < m_blocks.size() && m_blocks[done].first + m_blocks[done].rows.rowCount <= m_released)
        ++done;
    m_blocks.remove(0, done);
    m_block = 0;
}

void ClientDataSet::requireHeld(int row) const {
    if (row < m_released)
        throw DataSetError(QStringLiteral("%1: record %2 was let go of; the rows held start at record %3")
                               .arg(name())
                               .arg(row + 1)
                               .arg(m_released + 1));
}

// Sends no request: it shows the rows already there, which close() keeps.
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
    if (m_total > 0)
        requireHeld(0);
    m_row = m_total == 0 ? -1 : 0;
    m_bof = true;
    m_eof = m_total == 0;
}

// At the last row the cursor stays put and m_eof is set, so the current values remain readable
// after the end is reached.
void ClientDataSet::next() {
    requireActive();
    if (m_row + 1 < m_total || reach(m_row + 1)) {
        ++m_row;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void ClientDataSet::prior() {
    requireActive();
    if (m_row > 0) {
        // Checked before the move, so a refused step leaves the cursor where it was.
        requireHeld(m_row - 1);
        --m_row;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void ClientDataSet::last() {
    requireActive();
    while (m_more)
        getNextPacket();
    m_row = m_total - 1;
    m_eof = true;
    m_bof = m_total == 0;
}

int ClientDataSet::recNo() const {
    return m_active ? m_row + 1 : 0;
}

void ClientDataSet::setRecNo(int recNo) {
    requireActive();
    // For a number too high, reach() has fetched the packets that were left, so the upper limit in
    // the message is the full count.
    if (recNo < 1 || !reach(recNo - 1))
        throw DataSetError(
            QStringLiteral("%1: record %2 out of range 1..%3").arg(name()).arg(recNo).arg(m_total));
    requireHeld(recNo - 1);
    m_row = recNo - 1;
    m_bof = m_eof = false;
}

int ClientDataSet::recordCount() const {
    // Counts the rows fetched so far, released ones included; it can grow as the cursor moves on.
    return m_active ? m_total : 0;
}

ClientDataSet::Bookmark ClientDataSet::bookmark() const {
    requireActive();
    // A bookmark is the row number itself: -1 on an empty set, which gotoBookmark() refuses.
    return m_row;
}

void ClientDataSet::gotoBookmark(Bookmark b) {
    requireActive();
    if (b < 0 || !reach(b))
        throw DataSetError(QStringLiteral("%1: bookmark not found").arg(name()));
    requireHeld(b);
    m_row = b;
    m_bof = m_eof = false;
}

int ClientDataSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Variant ClientDataSet::value(const QString& field) const {
    return value(requireField(field));
}

Variant ClientDataSet::value(int index) const {
    requireActive();
    if (index < 0 || index >= m_fields.size())
        throw DataSetError(QStringLiteral("%1: field index %2 out of range").arg(name()).arg(index));
    // Without a current row a valid field reads as null and does not raise.
    if (m_row < 0)
        return Variant::null();
    requireHeld(m_row);
    const Block& b = blockOf(m_row);
    return b.rows.value(m_row - b.first, index);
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

// Built once, on first use, and shared by all instances.
const PropertyTable& ClientDataSet::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TClientDataSet"), &Component::staticProperties());
        t.add(QStringLiteral("ProviderName"), QStringLiteral("string"), &ClientDataSet::providerName,
              &ClientDataSet::setProviderName);
        t.add(QStringLiteral("Active"), QStringLiteral("Boolean"), &ClientDataSet::active,
              &ClientDataSet::setActive);
        t.add(QStringLiteral("PacketRecords"), QStringLiteral("Integer"), &ClientDataSet::packetRecords,
              &ClientDataSet::setPacketRecords);
        return t;
    }();
    return table;
}

} // namespace platform
