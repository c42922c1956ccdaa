/*
 * Hands one picture to an entry point loaded at run time and gives the caller back the name that
 * entry leaves in a fixed buffer. The name is measured before the library is looked for, and the
 * folder is searched before a load is tried. fileName is written only after the entry has
 * returned, so every earlier exit leaves it as it came.
 */
#include "report/BmpToFileCall.h"

#include "platform/system/BitmapHandle.h"
#include "platform/system/DynamicLibrary.h"
#include "platform/system/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace report {

namespace {

// The library's file in the folder, named as DynamicLibrary maps ".dll" names, case ignored.
bool libraryFileExists(const QString& folder) {
    const QDir dir(platform::nativePath(folder));
    const QStringList present = dir.entryList(QDir::Files);
    for (const QString& wanted : platform::DynamicLibrary::nativeNames(QStringLiteral("KTBmpToFile.dll"))) {
        for (const QString& file : present) {
            if (file.compare(wanted, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

int BmpToFileCall::convert(const QImage& picture, int dotsPerInch, int mode, QString& fileName) const {
    if (fileName.size() > MaxFileNameLength)
        return -1;
    const QByteArray name = QFile::encodeName(platform::nativePath(fileName));
    // Bytes are counted apart from characters because an encoded character can take several: in
    // UTF-8, 100 characters of three bytes pass the first test but need 300 bytes, over the 255
    // that leave room for the closing zero.
    if (name.size() > BufferSize - 1)
        return -1;

    const QString path = libraryPath();
    if (!libraryFileExists(libraryFolder)) {
        if (showError)
            showError(QStringLiteral("Can't found DLL file ") + path);
        return -1;
    }

    platform::DynamicLibrary library;
    // Cleared so that a nonzero value after a failed load comes from the load and not from an
    // earlier call.
    errno = 0;
    if (!library.load(path)) {
        // dlopen leaves no reliable code; a load that failed must never read as success.
        const int code = errno != 0 ? errno : ENOEXEC;
        if (showError)
            showError(QString::asprintf("Load DLL Error %d", code));
        return code;
    }
    const auto bmpToFile = library.function<BMPToFileFunction>("BMPToFile");
    if (!bmpToFile)
        return -1;

    // rgb has to outlive the call below, since bitmap.bits points into its pixels.
    const QImage rgb =
        picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    KTBitmap bitmap{};
    bitmap.structSize = sizeof(KTBitmap);
    bitmap.width = rgb.width();
    bitmap.height = rgb.height();
    // The stride is taken from the image because QImage pads the rows it allocates to four bytes:
    // a width of 5 takes 16 bytes, not 15.
    bitmap.bytesPerLine = int32_t(rgb.bytesPerLine());
    bitmap.bitsPerPixel = 24;
    bitmap.dotsPerInch = dotsPerInch;
    bitmap.bits = rgb.constBits();

    char buffer[BufferSize] = {};
    std::memcpy(buffer, name.constData(), size_t(name.size()));
    const int result = bmpToFile(&bitmap, mode, buffer, BufferSize);
    // Ends the text inside the buffer whatever the library wrote, as QByteArray reads up to the
    // first zero.
    buffer[BufferSize - 1] = '\0';
    fileName = QFile::decodeName(QByteArray(buffer));
    return result;
}

} // namespace report
