// A stand-in for the capture tool's converter library. It appends one JSON line per event to the
// file named by TANDREL_RECORD: {"event":"loaded"} when the library is loaded, and for each call
// of MyOnClick everything the call handed it.
#include "capture/CaptureInterface.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Gives a JSON string, or a bare null for a null pointer, so a reader can tell a missing text from
// an empty one.
std::string quoted(const char* text) {
    if (!text)
        return "null";
    std::string out = "\"";
    for (const char* p = text; *p; ++p) {
        // Where char is signed, bytes from 0x80 up would be negative and taken for control
        // characters. As unsigned they pass unchanged, which keeps UTF-8 text whole.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Plain printf formatting: std::to_string would make the library one the loader never unloads.
std::string number(unsigned long long n) {
    char text[24];
    std::snprintf(text, sizeof text, "%llu", n);
    return text;
}

void record(const std::string& line) {
    const char* file = std::getenv("TANDREL_RECORD");
    if (!file)
        return;
    // The file is opened for appending and closed again for each line, so earlier events stay and
    // a reader finds the line as soon as the call is over.
    if (std::FILE* f = std::fopen(file, "ab")) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

std::string windowIndex(size_t w) {
    // The marker for no window is written as -1 instead of a huge unsigned number.
    return w == CAPTURE_NO_WINDOW ? std::string("-1") : number(w);
}

// Builds the JSON by hand, with a comma before each element except the first; empty lists come out
// as []. Grids and backgrounds refer to their window by index.
std::string describe(const CaptureData* data) {
    if (!data)
        return "null";
    std::string grids = "[";
    for (size_t i = 0; i < data->gridCount; ++i) {
        const CaptureGrid& g = data->grids[i];
        std::string rows = "[";
        for (size_t r = 0; r < g.rowCount; ++r)
            rows += (r ? "," : "") + quoted(g.rows[r]);
        grids += std::string(i ? "," : "") + "{\"window\":" + windowIndex(g.window) +
                 ",\"name\":" + quoted(g.name) + ",\"rows\":" + rows + "]}";
    }
    std::string backgrounds = "[";
    for (size_t i = 0; i < data->backgroundCount; ++i) {
        const CaptureBackground& b = data->backgrounds[i];
        backgrounds += std::string(i ? "," : "") + "{\"window\":" + windowIndex(b.window) +
                       ",\"report\":" + quoted(b.reportName) + ",\"file\":" + quoted(b.fileName) + "}";
    }
    return "{\"version\":" + number(unsigned(data->version)) + ",\"grids\":" + grids +
           "],\"backgrounds\":" + backgrounds + "]}";
}

// The constructor of this static object runs while the library is being loaded, before MyOnClick
// can be called. Opening a library that is still loaded adds no second line.
struct LoadRecorder {
    LoadRecorder() { record("{\"event\":\"loaded\"}"); }
} loadRecorder;

} // namespace

// C linkage keeps the name unmangled so that it can be looked up as "MyOnClick", and the
// visibility attribute exports it even if the build hides symbols by default. All texts are copied
// into the line before returning; no pointer is kept.
extern "C" __attribute__((visibility("default"))) void
MyOnClick(const CaptureButton* button, const CaptureFormList* forms, const CaptureData* data) {
    std::string windows = "[";
    for (size_t i = 0; forms && i < forms->count; ++i) {
        const CaptureWindow& w = forms->windows[i];
        windows += std::string(i ? "," : "") + "{\"key\":" + quoted(w.key) +
                   ",\"class\":" + quoted(w.className) + ",\"name\":" + quoted(w.name) +
                   ",\"caption\":" + quoted(w.caption) + ",\"handle\":" + number(w.nativeHandle) + "}";
    }
    record("{\"event\":\"call\",\"button\":{\"version\":" + number(unsigned(button->version)) +
           ",\"name\":" + quoted(button->name) + ",\"caption\":" + quoted(button->caption) + ",\"window\":" +
           windowIndex(button->window) + "},\"forms\":{\"version\":" + number(unsigned(forms->version)) +
           ",\"windows\":" + windows + "]},\"data\":" + describe(data) + "}");
}
