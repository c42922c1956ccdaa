#include <cstdio>
#include <cstdlib>
#include <string>

// Written under a temporary name and renamed, so a reader never sees half a file.
int main(int argc, char** argv) {
    const char* out = std::getenv("ARGDUMP_OUT");
    if (!out)
        return 3;
    const std::string tmp = std::string(out) + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return 4;
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    if (std::fclose(f) != 0)
        return 5;
    return std::rename(tmp.c_str(), out) == 0 ? 0 : 6;
}
