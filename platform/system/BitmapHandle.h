#pragma once

// The bitmap handle the picture converter library ("KTBmpToFile.dll") takes: a pointer to this
// plain structure. C layout, so the caller and the library need share nothing but this header.

#include <stdint.h>

extern "C" {

struct KTBitmap {
    int32_t structSize; // sizeof(KTBitmap)
    int32_t width, height;
    int32_t bytesPerLine;
    int32_t bitsPerPixel; // 24: RGB888 rows, top row first; 1: rows MSB first, 1 = black
    int32_t dotsPerInch;  // 0 or less counts as 96
    const unsigned char* bits;
};

// mode: 1 JPEG, 2 PNG, 3 TIFF (1-bit CCITT G4), 4 PDF of the one page.
// buffer holds the file name without extension (zero-terminated within size); on success the library
// writes the name it wrote, extension added, back into it and answers KTBmpOk.
typedef int32_t (*BMPToFileFunction)(const KTBitmap* bitmap, int32_t mode, char* buffer, int32_t size);

enum KTBmpResult : int32_t {
    KTBmpOk = 0,
    KTBmpBadHandle = 1,   // null, wrong structSize, sizes, bits per pixel, row length or bits
    KTBmpUnknownMode = 2, // mode not 1 to 4
    KTBmpBadName = 3,     // no buffer, empty or unterminated name, or the name with extension does not fit
    KTBmpWriteFailed = 4, // the picture could not be encoded or written; no file is left behind
};
}
