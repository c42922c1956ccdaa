// The picture converter library: BMPToFile turns one page bitmap into a JPEG, PNG, TIFF or PDF file.
#include "host/delivery/converter/BitmapView.h"
#include "host/delivery/converter/PictureEncoders.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/BitmapHandle.h"
#include "platform/system/IniFile.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

constexpr int DefaultJpegQuality = 90;

// [Converter] JpegQuality of the installation the library is installed in (its folder is the
// installation's C_KTBIN), read on every call so a changed setting counts at once.
int jpegQuality() {
    const QString library = platform::moduleFileName(reinterpret_cast<const void*>(&jpegQuality));
    if (library.isEmpty())
        return DefaultJpegQuality;
    const QDir installation = QFileInfo(library).dir().filePath(QStringLiteral(".."));
    const platform::IniFile ini(installation.filePath(QStringLiteral("CorvaneC.ini")));
    const qint64 quality =
        ini.ReadInteger(QStringLiteral("Converter"), QStringLiteral("JpegQuality"), DefaultJpegQuality);
    return quality >= 1 && quality <= 100 ? int(quality) : DefaultJpegQuality;
}

const char* extensionFor(int32_t mode) {
    switch (mode) {
    case 1:
        return ".jpg";
    case 2:
        return ".png";
    case 3:
        return ".tif";
    case 4:
        return ".pdf";
    default:
        return nullptr;
    }
}

QByteArray encode(const delivery::BitmapView& bitmap, int32_t mode) {
    switch (mode) {
    case 1:
        return delivery::encodeJpeg(bitmap, jpegQuality());
    case 2:
        return delivery::encodePng(bitmap);
    case 3:
        return delivery::encodeTiffG4(bitmap);
    default:
        return delivery::encodePdf(bitmap);
    }
}

// The whole file goes to a temporary name beside the target and is renamed over it, so a failure
// (a full disk too) leaves neither a partial file nor the temporary one.
bool writeWhole(const QString& path, const QByteArray& data) {
    // The caller names a folder that is there; none is made for it.
    return QFileInfo(QFileInfo(path).absolutePath()).isDir() &&
           platform::writeFileAtomically(path, data, nullptr);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t BMPToFile(const KTBitmap* bitmap, int32_t mode,
                                                                    char* buffer, int32_t size) {
    try {
        if (!delivery::BitmapView::isValid(bitmap))
            return KTBmpBadHandle;
        const char* extension = extensionFor(mode);
        if (!extension)
            return KTBmpUnknownMode;
        if (!buffer || size <= 0)
            return KTBmpBadName;
        const size_t length = strnlen(buffer, size_t(size));
        const size_t extensionLength = strlen(extension);
        if (length == 0 || length == size_t(size) || length + extensionLength + 1 > size_t(size))
            return KTBmpBadName;

        const QByteArray name = QByteArray(buffer, qsizetype(length)) + extension;
        const QByteArray data = encode(delivery::BitmapView(*bitmap), mode);
        if (data.isEmpty() || !writeWhole(platform::nativePath(QFile::decodeName(name)), data))
            return KTBmpWriteFailed;
        memcpy(buffer, name.constData(), size_t(name.size()) + 1);
        return KTBmpOk;
    } catch (...) {
        // Nothing leaves the library as an exception (an allocation that failed, say).
        return KTBmpWriteFailed;
    }
}
