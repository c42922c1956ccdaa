// A packet of query rows as the client dataset reads it from the application server's answer, in
// the variant wire form. Whatever the packet holds, it is read or refused with a DataSetError;
// a packet that is read has a value for every field of every row it counts, each value found by
// its row's code; and written again it reads as the same rows.
#include "FuzzSupport.h"

#include "platform/network/NetworkError.h"
#include "platform/network/VariantCodec.h"
#include "platform/report/DataPacket.h"
#include "platform/variant/Variant.h"

using platform::Variant;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Variant answer;
    try {
        answer = platform::VariantCodec::decode(fuzz::bytes(data, size), 16ll << 20);
    } catch (const platform::NetworkError&) {
        return 0;
    }
    platform::DataPacket packet;
    try {
        packet = platform::DataPacket::fromVariant(answer);
    } catch (const platform::DataSetError& e) {
        fuzz::check(!e.text().isEmpty(), "a refused packet gives no message");
        return 0;
    }
    fuzz::check(packet.rowCount >= 0, "a packet counts fewer than no rows");
    fuzz::check(packet.columns.size() == packet.fields.size(), "a packet has a column count of its own");
    const QList<QList<Variant>> rows = packet.rows();
    fuzz::check(rows.size() == packet.rowCount, "a packet holds other rows than it counts");
    for (const QList<Variant>& row : rows)
        fuzz::check(row.size() == packet.fields.size(), "a row has other values than the fields");
    const platform::DataPacket again = platform::DataPacket::fromVariant(packet.toVariant());
    fuzz::check(again.rowCount == packet.rowCount && again.fields.size() == packet.fields.size(),
                "a packet written again reads as another");
    for (int r = 0; r < packet.rowCount; ++r)
        for (int c = 0; c < packet.fields.size(); ++c)
            fuzz::check(platform::ScalarText(again.value(r, c)) == platform::ScalarText(packet.value(r, c)),
                        "a value written again reads as another");
    return 0;
}
