// A picture converter library for the tests: writes the bitmap it is handed as a PPM file whose
// comment lines record the call and the thread it came on, adds ".ppm" to the name in the buffer
// and answers 0. Mode 7 also puts "conv_" in front of the file's own name, as a library that
// names its files itself; mode 9 answers 5 without writing anything.
#include "platform/system/BitmapHandle.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int32_t BMPToFile(const KTBitmap* bitmap, int32_t mode,
                                                                    char* buffer, int32_t size) {
    if (mode == 9)
        return 5;
    if (!bitmap || bitmap->structSize != int32_t(sizeof(KTBitmap)) || bitmap->bitsPerPixel != 24)
        return 2;
    const size_t used = std::strlen(buffer);
    if (used + 5 >= size_t(size))
        return 3;
    std::strcat(buffer, ".ppm");
    if (mode == 7) {
        std::string name(buffer);
        const size_t slash = name.rfind('/');
        name.insert(slash == std::string::npos ? 0 : slash + 1, "conv_");
        if (name.size() + 1 > size_t(size))
            return 3;
        std::strcpy(buffer, name.c_str());
    }
    std::FILE* f = std::fopen(buffer, "wb");
    if (!f)
        return 4;
    std::fprintf(f, "P6\n# mode=%d dpi=%d bpl=%d size=%d\n# thread=%ld\n%d %d\n255\n", mode,
                 bitmap->dotsPerInch, bitmap->bytesPerLine, size, long(syscall(SYS_gettid)), bitmap->width,
                 bitmap->height);
    for (int y = 0; y < bitmap->height; ++y)
        std::fwrite(bitmap->bits + size_t(y) * size_t(bitmap->bytesPerLine), 1, size_t(bitmap->width) * 3, f);
    std::fclose(f);
    return 0;
}
