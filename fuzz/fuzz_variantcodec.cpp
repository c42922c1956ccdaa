// The variant wire form: any bytes either decode to one value or raise NetworkError, and a decoded
// value encodes to bytes that decode to the same value again.
#include "FuzzSupport.h"

#include "platform/network/NetworkError.h"
#include "platform/network/VariantCodec.h"

using platform::Variant;
namespace VariantCodec = platform::VariantCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    Variant value;
    try {
        value = VariantCodec::decode(input);
    } catch (const platform::NetworkError&) {
        return 0;
    }
    const QByteArray once = VariantCodec::encode(value);
    // Every part of the wire form is fixed in size or carries its length: nothing grows.
    fuzz::check(once.size() <= input.size(), "a decoded value encodes to more bytes than it came in");
    Variant again;
    try {
        again = VariantCodec::decode(once);
    } catch (const platform::NetworkError& e) {
        fuzz::fail(QStringLiteral("an encoded value does not decode: %1").arg(e.text()));
    }
    fuzz::checkEqual(VariantCodec::encode(again), once, "encode(decode(x)) is not stable");
    return 0;
}
