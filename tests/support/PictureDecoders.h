/*
 * Decodes JPEG and TIFF files into a QImage together with the header values a test may compare,
 * and runs command-line tools for their text. decodeJpeg and decodeTiff each return a plain struct
 * by value whose ok flag must be read before the rest, since a file that cannot be opened gives
 * only the defaults. JPEG decoding goes through readJpeg, which turns libjpeg's fatal errors into
 * a false result, so decodeJpeg still closes its file. isBlack and isWhite then judge single
 * pixels of any decoded image.
 */
#pragma once

// Readers the converter tests decode its files with: libjpeg, libtiff, poppler's command-line tools.
#include <QImage>
#include <QProcess>
#include <QString>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <tiffio.h>

struct DecodedJpeg {
    bool ok = false;
    int width = 0, height = 0, components = 0, densityUnit = 0, xDensity = 0;
    QImage image; // RGB888 or Grayscale8
};

namespace decoders_detail {
// The base struct must stay the first member: leave() casts the jpeg_error_mgr pointer it gets
// from libjpeg back to JpegErrors.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};
inline void leave(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegErrors*>(c->err)->escape, 1);
}
inline bool readJpeg(FILE* f, DecodedJpeg* out) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.base);
    // libjpeg's own error_exit ends the process; this replacement jumps back to readJpeg, so a
    // damaged file only fails its test.
    errors.base.error_exit = leave;
    // setjmp returns 0 at first and 1 after leave() jumps. It stands before the first libjpeg call
    // that can fail, so the jump target is set by then.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    out->width = int(cinfo.output_width);
    out->height = int(cinfo.output_height);
    out->components = cinfo.output_components;
    out->densityUnit = cinfo.density_unit;
    out->xDensity = cinfo.X_density;
    out->image = QImage(out->width, out->height,
                        out->components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        // libjpeg writes straight into the image's own row. scanLine() accounts for the padding of
        // QImage rows to four bytes.
        JSAMPROW row = out->image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}
} // namespace decoders_detail

inline DecodedJpeg decodeJpeg(const QString& path) {
    DecodedJpeg out;
    FILE* f = fopen(path.toLocal8Bit().constData(), "rb");
    if (!f)
        return out;
    out.ok = decoders_detail::readJpeg(f, &out);
    fclose(f);
    return out;
}

struct DecodedTiff {
    bool ok = false;
    uint32_t width = 0, height = 0;
    uint16_t compression = 0, bitsPerSample = 0, samplesPerPixel = 0, photometric = 0, resolutionUnit = 0;
    float xResolution = 0, yResolution = 0;
    int pages = 0;
    QImage image; // Format_Mono, index 1 = black
};

inline DecodedTiff decodeTiff(const QString& path) {
    DecodedTiff out;
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tif)
        return out;
    // A tag the file does not carry leaves its field at the zero it started with.
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &out.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &out.height);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &out.compression);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &out.bitsPerSample);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &out.samplesPerPixel);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &out.photometric);
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &out.resolutionUnit);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &out.xResolution);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &out.yResolution);
    out.image = QImage(int(out.width), int(out.height), QImage::Format_Mono);
    // In a min-is-white file a 0 bit is white, so index 0 is white here and the file's bits need
    // no inversion.
    out.image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Other depths or photometrics give ok = false and no row is read, but the header fields and
    // the page count are still filled.
    out.ok = out.bitsPerSample == 1 && out.photometric == PHOTOMETRIC_MINISWHITE;
    for (uint32_t y = 0; out.ok && y < out.height; ++y)
        out.ok = TIFFReadScanline(tif, out.image.scanLine(int(y)), y) == 1;
    do
        ++out.pages;
    while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return out;
}

inline bool isBlack(const QImage& image, int x, int y) {
    // Grey levels from 64 to 192 are neither black nor white, so a blurred edge pixel fails both
    // checks.
    return qGray(image.pixel(x, y)) < 64;
}
inline bool isWhite(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) > 192;
}

// A poppler tool's standard output.
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
