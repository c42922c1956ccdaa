/*
 * Encodes a bitmap as a one-page, 1-bit TIFF. encodeTiffG4 hands libtiff a MemoryFile as its
 * client handle, and libtiff calls the procedures here to seek and write in it. The finished bytes
 * are taken from that array after the TIFF handle is closed.
 */
#include "host/delivery/converter/BitmapView.h"
#include "host/delivery/converter/PictureEncoders.h"

#include <tiffio.h>

#include <cstring>

namespace delivery {

namespace {

// libtiff writes through these procedures into a growing array, so a failed picture never
// touches the file system.
struct MemoryFile {
    QByteArray data;
    qint64 position = 0;
};

tsize_t readProc(thandle_t h, tdata_t buf, tsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    // Clamped to what is left: with 100 bytes held and position 90, a request for 20 gives 10. A
    // position past the end gives 0.
    const qint64 n = qBound(qint64(0), qint64(f->data.size() - f->position), qint64(size));
    memcpy(buf, f->data.constData() + f->position, size_t(n));
    f->position += n;
    return tsize_t(n);
}

tsize_t writeProc(thandle_t h, tdata_t buf, tsize_t size) {
    auto* f = static_cast<MemoryFile*>(h);
    const qint64 end = f->position + size;
    // Grows only when the write passes the end, since libtiff also seeks back to fill in offsets:
    // 10 bytes at position 4 of 8 grow the array to 14, while 4 bytes there overwrite in place.
    if (end > f->data.size())
        f->data.resize(end);
    memcpy(f->data.data() + f->position, buf, size_t(size));
    f->position = end;
    return size;
}

toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    qint64 target = qint64(offset);
    if (whence == SEEK_CUR)
        target += f->position;
    else if (whence == SEEK_END)
        target += f->data.size();
    if (target < 0)
        return toff_t(-1);
    f->position = target;
    return toff_t(target);
}

int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t h) {
    return toff_t(static_cast<MemoryFile*>(h)->data.size());
}

// Zero tells libtiff that the file cannot be mapped, so it uses the read procedure instead.
int mapProc(thandle_t, tdata_t*, toff_t*) {
    return 0;
}

void unmapProc(thandle_t, tdata_t, toff_t) {}

} // namespace

QByteArray encodeTiffG4(const BitmapView& bitmap) {
    MemoryFile file;
    TIFF* tif = TIFFClientOpen("page.tif", "w", &file, readProc, writeProc, seekProc, closeProc, sizeProc,
                               mapProc, unmapProc);
    if (!tif)
        return {};
    // The chain stops at the first refused tag and no row is then written. Rows per strip equals
    // the height, so the whole picture is one strip; min-is-white means a 0 bit is white.
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(bitmap.width())) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(bitmap.height())) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) &&
              TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(bitmap.height())) &&
              TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
              TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(bitmap.dotsPerInch())) &&
              TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(bitmap.dotsPerInch())) &&
              TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) &&
              TIFFSetField(tif, TIFFTAG_PAGENUMBER, 0, 1);
    for (int y = 0; ok && y < bitmap.height(); ++y) {
        QByteArray row = bitmap.monoRow(y);
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    }
    ok = ok && TIFFWriteDirectory(tif);
    // Closed on failure too, to release the handle. It must come before file.data is read, as
    // closing can still flush output.
    TIFFClose(tif);
    return ok ? file.data : QByteArray();
}

} // namespace delivery
