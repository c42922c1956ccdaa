#pragma once

#include "platform/components/Component.h"
#include "platform/report/DataPacket.h"

namespace platform {

// A dataset that holds its rows in memory, filled from a provider of a server object (see
// DataPacket.h for the calls and the answers) or directly by setData. The cursor follows the
// desktop's rules: next past the last row sets eof and stays on the last row; prior before the
// first sets bof; on an empty dataset both hold.
//
// Rows come in packets of at most PacketRecords rows (-1: as many as the server sends at once)
// and are held as they arrived, by column. Normally every packet is fetched by dataRequest. In
// the forward-only mode (setUniDirectional) only the first is, and the next arrives when next()
// moves past the rows held; a caller that is done with rows lets go of them with
// releaseRowsBefore, after which positions before the kept rows raise DataSetError.
class ClientDataSet : public Component {
    Q_OBJECT
public:
    explicit ClientDataSet(Component* owner = nullptr);

    // The server object the data request goes to, and the provider it names.
    Variant remoteServer() const { return m_server; }
    void setRemoteServer(const Variant& server) { m_server = server; }
    QString providerName() const { return m_provider; }
    void setProviderName(const QString& name) { m_provider = name; }

    // Rows a packet asks for; -1 leaves the size to the server's limits.
    int packetRecords() const { return m_packetRecords; }
    void setPacketRecords(int rows) { m_packetRecords = rows <= 0 ? -1 : rows; }
    bool uniDirectional() const { return m_uniDirectional; }
    void setUniDirectional(bool on) { m_uniDirectional = on; }

    // Sends data (a report sends its SQL text) to the provider; the rows of the answer become
    // the dataset's rows at the next open (all of them, or in the forward-only mode the first
    // packet). Answers the first packet as it arrived. Raises AutomationError from the server,
    // DataSetError for a malformed answer.
    Variant dataRequest(const Variant& data);
    // Fetches the next packet of the last data request; answers the rows it brought (0 when the
    // server had no more).
    int getNextPacket();
    // Whether the server holds rows not fetched yet.
    bool moreRows() const { return m_more; }
    // Lets go of the rows before record recNo (1-based, at most the current record).
    void releaseRowsBefore(int recNo);
    // The first record still held (1-based).
    int firstHeldRecNo() const { return m_released + 1; }
    // Fills the dataset directly; it is left open at the first row.
    void setData(const QList<DataField>& fields, const QList<QList<Variant>>& rows);

    void open();  // opens the rows of the last data request (or of setData)
    void close(); // keeps the fields and rows for a later open
    bool active() const { return m_active; }
    void setActive(bool on) { on ? open() : close(); }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const; // 1-based; 0 when there is no current row
    void setRecNo(int recNo);
    // The rows received so far (all of them unless forward-only); released rows count.
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }

    // A remembered position, usable while the rows do not change.
    using Bookmark = int;
    Bookmark bookmark() const;
    void gotoBookmark(Bookmark b);

    const QList<DataField>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const; // -1 when absent; names match without case
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // Values of the current row; unknown fields raise DataSetError.
    Variant value(const QString& field) const;
    Variant value(int index) const;
    QString displayText(const QString& field) const;
    QString displayText(int index) const;

    static const PropertyTable& staticProperties();
    const PropertyTable& properties() const override { return staticProperties(); }

private:
    struct Block {
        int first = 0; // the row of its first record
        DataPacket rows;
    };
    void requireActive() const;
    void requireHeld(int row) const;
    int requireField(const QString& name) const;
    void append(DataPacket packet);
    // Fetches packets until `row` is received or the server has no more; false when it is not.
    bool reach(int row);
    const Block& blockOf(int row) const;

    Variant m_server;
    QString m_provider;
    int m_packetRecords = -1;
    bool m_uniDirectional = false;
    QList<DataField> m_fields;
    QList<Block> m_blocks;
    int m_total = 0;    // rows received
    int m_released = 0; // rows let go of, from the first
    bool m_more = false;
    mutable qsizetype m_block = 0; // where the last row was found
    bool m_active = false;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace platform
