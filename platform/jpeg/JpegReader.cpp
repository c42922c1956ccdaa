/*
 * Decodes JPEG bytes held in memory into a 32-bit RGBX image with libjpeg, or gives a null image
 * and a reason. After a check of the first bytes, the error handlers are installed, decode does
 * the work and the decompressor is destroyed. Library errors, corrupt-data warnings and too many
 * scans leave by a long jump into decode, so the library state and the image live in the caller's
 * frame and are cleaned up there on success and failure alike.
 */
#include "platform/jpeg/JpegReader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports errors through a function that must not return; it jumps back to the decoder.
struct Errors {
    // Has to stay the first member: libjpeg hands back a pointer to it, which is cast to the whole
    // struct. The same holds for the base of Progress.
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX] = {};
};

struct Progress {
    jpeg_progress_mgr base;
    int maxScans = 0;
};

[[noreturn]] void leave(j_common_ptr cinfo) {
    // The message is formatted before the jump, while the library's error state is still intact.
    auto* errors = reinterpret_cast<Errors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->escape, 1);
}

// Level -1 is a warning about corrupt data (a premature end among them): the image is not sound.
// Other levels are trace messages.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0)
        leave(cinfo);
}

void onProgress(j_common_ptr cinfo) {
    auto* progress = reinterpret_cast<Progress*>(cinfo->progress);
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // libjpeg calls this as it works, so the check runs between scans and not after the last: with
    // a limit of 200, scan 201 ends decoding.
    if (d->input_scan_number > progress->maxScans) {
        auto* errors = reinterpret_cast<Errors*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "the image has more than %d scans",
                      progress->maxScans);
        std::longjmp(errors->escape, 1);
    }
}

// CMYK rows as Adobe writes them (inverted when the Adobe marker says so) to RGB.
void cmykToRgbx(uchar* row, int width, bool inverted) {
    // Source and result both take four bytes a pixel, so the row is converted in place. After the
    // flip 255 means no ink. Plain values 0, 0, 0, 51 become 255, 255, 255, 204, and each colour
    // is 255 * 204 / 255 = 204, a light grey.
    for (int x = 0; x < width; ++x) {
        uchar* p = row + 4 * x;
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        p[0] = uchar(c * k / 255);
        p[1] = uchar(m * k / 255);
        p[2] = uchar(y * k / 255);
        p[3] = 255;
    }
}

// Everything that lives across the jump is in the caller's frame, reached through references.
bool decode(jpeg_decompress_struct& cinfo, Errors& errors, Progress& progress, const QByteArray& data,
            const JpegLimits& limits, QImage& out, QString& error) {
    // Must come before the first library call, since creating the decompressor can already report
    // an error. A jump lands here with a nonzero result, and a half-filled image is dropped.
    if (setjmp(errors.escape)) {
        error = QString::fromLocal8Bit(errors.message);
        out = QImage();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Creating the decompressor resets the struct except for its error manager, so the memory
    // limit and progress monitor are set after it.
    cinfo.mem->max_memory_to_use = long(limits.maxMemoryBytes);
    progress.base.progress_monitor = onProgress;
    progress.maxScans = limits.maxScans;
    cinfo.progress = &progress.base;
    // The bytes are not copied; data has to outlive the decoding.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        error = QStringLiteral("the data holds no JPEG image");
        return false;
    }
    // 64-bit values keep the product from overflowing. With the default limits 8192 x 8192 passes
    // the side check but fails on pixels, while 4096 x 4096 is just allowed.
    const qint64 w = cinfo.image_width;
    const qint64 h = cinfo.image_height;
    if (w < 1 || h < 1 || w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels) {
        error = QStringLiteral("the image of %1 x %2 pixels is larger than allowed").arg(w).arg(h);
        return false;
    }
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so that last step is done here row by
    // row. Both output formats have four bytes a pixel, as the image needs.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_start_decompress(&cinfo);
    out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGBX8888);
    if (out.isNull()) {
        error = QStringLiteral("no memory for the image");
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        uchar* row = out.scanLine(int(cinfo.output_scanline));
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
            error = QStringLiteral("the image ends early");
            out = QImage();
            return false;
        }
        if (cmyk)
            cmykToRgbx(row, out.width(), cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

} // namespace

QImage readJpegImage(const QByteArray& data, const JpegLimits& limits, QString* error) {
    QImage image;
    QString reason;
    if (data.size() < 4 || uchar(data[0]) != 0xFF || uchar(data[1]) != 0xD8) {
        if (error)
            *error = QStringLiteral("the data holds no JPEG image");
        return image;
    }
    // Zeroed so that destroying it is valid even when creation failed before its memory manager
    // existed.
    jpeg_decompress_struct cinfo{};
    Errors errors;
    Progress progress{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = leave;
    errors.base.emit_message = onMessage;
    const bool ok = decode(cinfo, errors, progress, data, limits, image, reason);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        image = QImage();
        if (error)
            *error = reason;
    }
    return image;
}

} // namespace platform
