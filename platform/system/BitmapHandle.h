#pragma once
#include <stdint.h>
extern "C" {
struct KTBitmap {
    int32_t structSize;   // sizeof(KTBitmap)
    int32_t width, height;
    int32_t bytesPerLine;
    int32_t bitsPerPixel; // 24: RGB888 rows, top row first; 1: rows MSB first, 1 = black
    int32_t dotsPerInch;
    const unsigned char* bits;
};
typedef int32_t (*BMPToFileFunction)(const KTBitmap* bitmap, int32_t mode, char* buffer, int32_t size);
}
