#pragma once

#include "platform/components/Component.h"
#include "platform/report/DataPacket.h"

namespace platform {

// A dataset that holds its rows in memory, filled from a provider of a server object (see
// DataPacket.h for the call and the answer) or directly by setData. The cursor follows the
// desktop's rules: next past the last row sets eof and stays on the last row; prior before the
// first sets bof; on an empty dataset both hold.
class ClientDataSet : public Component {
    Q_OBJECT
public:
    explicit ClientDataSet(Component* owner = nullptr);

    // The server object the data request goes to, and the provider it names.
    Variant remoteServer() const { return m_server; }
    void setRemoteServer(const Variant& server) { m_server = server; }
    QString providerName() const { return m_provider; }
    void setProviderName(const QString& name) { m_provider = name; }

    // Sends data (a report sends its SQL text) to the provider; the answer is kept and becomes
    // the dataset's rows at the next open. Raises AutomationError from the server, DataSetError
    // for a malformed answer.
    Variant dataRequest(const Variant& data);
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
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }

    // A remembered position, usable while the rows do not change.
    using Bookmark = int;
    Bookmark bookmark() const;
    void gotoBookmark(Bookmark b);

    const QList<DataField>& fields() const { return m_packet.fields; }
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
    void requireActive() const;
    int requireField(const QString& name) const;

    Variant m_server;
    QString m_provider;
    DataPacket m_packet;
    bool m_active = false;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace platform
