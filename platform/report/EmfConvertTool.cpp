// emf2svg-corvane: reads an EMF picture on standard input and writes it as SVG on standard
// output. The report engine runs it as a child process under limits of memory and processor
// time, so a picture file that makes the converter run away costs the child and nothing else.
//   emf2svg-corvane --max-memory BYTES --max-seconds N < picture.emf > picture.svg
// Exit status: 0 converted, 1 the converter could not read the picture, 2 bad usage or input.

#include <emf2svg.h>

#include <sys/resource.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// GCC says so by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

bool limit(int resource, unsigned long long value) {
    rlimit r{};
    r.rlim_cur = value;
    r.rlim_max = value;
    return setrlimit(resource, &r) == 0;
}

} // namespace

int main(int argc, char** argv) {
    unsigned long long maxMemory = 512ull << 20;
    unsigned long long maxSeconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--max-memory") == 0)
            maxMemory = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--max-seconds") == 0)
            maxSeconds = std::strtoull(argv[i + 1], nullptr, 10);
        else
            argc = -1;
    }
    if (argc < 0 || argc % 2 == 0 || maxMemory == 0 || maxSeconds == 0) {
        std::fprintf(stderr,
                     "usage: emf2svg-corvane --max-memory BYTES --max-seconds N < in.emf > out.svg\n");
        return 2;
    }
    // Address-sanitizer builds reserve far more address space than they use.
    if (!addressSanitizer)
        limit(RLIMIT_AS, maxMemory);
    limit(RLIMIT_CPU, maxSeconds);

    std::string input;
    char buffer[65536];
    for (ssize_t n; (n = read(0, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            std::fprintf(stderr, "cannot read the picture\n");
            return 2;
        }
        input.append(buffer, size_t(n));
    }

    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    char* svg = nullptr;
    size_t length = 0;
    const bool converted = emf2svg(input.data(), input.size(), &svg, &length, &options) == 1;
    // The converter hands over what it wrote even when it fails.
    const std::unique_ptr<char, decltype(&std::free)> owned(svg, &std::free);
    if (!converted || !svg) {
        std::fprintf(stderr, "the converter cannot read the picture's records\n");
        return 1;
    }
    // Short of memory the converter stops writing and still answers success.
    std::string_view drawing(svg, length);
    while (!drawing.empty() && std::isspace(static_cast<unsigned char>(drawing.back())))
        drawing.remove_suffix(1);
    if (!drawing.ends_with("</svg>")) {
        std::fprintf(stderr, "more than %llu MB of memory needed\n", maxMemory >> 20);
        return 1;
    }
    if (std::fwrite(svg, 1, length, stdout) != length || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "cannot write the drawing\n");
        return 2;
    }
    return 0;
}
