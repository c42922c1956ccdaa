#include "host/delivery/converter/BitmapView.h"
#include "host/delivery/converter/PictureEncoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace delivery {

namespace {

// libjpeg ends the process on an error unless the handler leaves by longjmp.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

void leave(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->escape, 1);
}

void quiet(j_common_ptr, int) {}

// The setjmp lives here and the output buffer in the caller, so the buffer's value is sound
// after an error.
bool compress(const QList<QByteArray>& rows, const BitmapView& bitmap, int quality, unsigned char** buffer,
              unsigned long* size) {
    jpeg_compress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = leave;
    errors.base.emit_message = quiet;
    if (setjmp(errors.escape)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = JDIMENSION(bitmap.width());
    cinfo.image_height = JDIMENSION(bitmap.height());
    cinfo.input_components = bitmap.isMonochrome() ? 1 : 3;
    cinfo.in_color_space = bitmap.isMonochrome() ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = cinfo.Y_density = UINT16(qMin(bitmap.dotsPerInch(), 65535));
    jpeg_start_compress(&cinfo, TRUE);
    for (const QByteArray& row : rows) {
        JSAMPROW line = reinterpret_cast<JSAMPROW>(const_cast<char*>(row.constData()));
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const BitmapView& bitmap, int quality) {
    if (bitmap.width() > JPEG_MAX_DIMENSION || bitmap.height() > JPEG_MAX_DIMENSION)
        return {};
    // Rows are made before libjpeg starts, so nothing with a destructor lives across the longjmp.
    QList<QByteArray> rows;
    rows.reserve(bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y)
        rows.append(bitmap.isMonochrome() ? bitmap.greyRow(y) : bitmap.rgbRow(y));
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = compress(rows, bitmap, qBound(1, quality, 100), &buffer, &size);
    QByteArray out = ok ? QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size)) : QByteArray();
    free(buffer);
    return out;
}

} // namespace delivery
