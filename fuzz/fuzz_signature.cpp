// Signature pictures of the sign-off answer: any bytes give a picture or none, never one larger
// than a signature may be; a bitmap that decodes has the size its header gives, and a picture
// that decodes once decodes the same again.
#include "FuzzSupport.h"

#include "report/SignaturePicture.h"

#include <QtEndian>

namespace {

constexpr int MaxSide = 4096;
constexpr qint64 MaxPixels = 16ll << 20;

// The size a bitmap file's header gives, or an invalid size when the header is not all there.
QSize bitmapHeaderSize(const QByteArray& b) {
    if (b.size() < 26 || !b.startsWith("BM"))
        return {};
    const quint32 infoSize = qFromLittleEndian<quint32>(b.constData() + 14);
    if (infoSize == 12)
        return QSize(qFromLittleEndian<quint16>(b.constData() + 18),
                     qFromLittleEndian<quint16>(b.constData() + 20));
    const qint64 height = qFromLittleEndian<qint32>(b.constData() + 22);
    return QSize(qFromLittleEndian<qint32>(b.constData() + 18), int(height < 0 ? -height : height));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startApplication(argc, argv); // the bitmap reader is a Qt image plugin
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    const QImage picture = report::DecodeSignaturePicture(input);
    if (picture.isNull())
        return 0;
    fuzz::check(picture.width() <= MaxSide && picture.height() <= MaxSide &&
                    qint64(picture.width()) * picture.height() <= MaxPixels,
                "a picture larger than a signature may be decodes");
    const QSize claimed = bitmapHeaderSize(input);
    if (claimed.isValid())
        fuzz::check(picture.size() == claimed, "a bitmap decodes to another size than its header gives");
    const QImage again = report::DecodeSignaturePicture(input);
    fuzz::check(again == picture, "the same bytes decode to another picture");
    return 0;
}
