#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace report {

// The picture converter library "KTBmpToFile.dll" (its native shared object) of an installation's
// C_KTBIN folder, called once per page picture.
struct BmpToFileCall {
    static constexpr int MaxFileNameLength = 250;
    static constexpr int BufferSize = 256;

    QString libraryFolder;                         // Windows-style, with a trailing backslash
    std::function<void(const QString&)> showError; // error boxes with an OK button

    QString libraryPath() const { return libraryFolder + QStringLiteral("KTBmpToFile.dll"); }

    // Hands a 24-bit picture to BMPToFile(bitmap, mode, buffer, 256) with the file name in the
    // buffer, and takes back the name the library wrote there (it adds the extension). Answers the
    // library's result, 0 for success; -1 for a name longer than 250 characters (or 255 bytes), a
    // missing library or a missing entry; the system's error code when the library does not load.
    int convert(const QImage& picture, int dotsPerInch, int mode, QString& fileName) const;
};

} // namespace report
