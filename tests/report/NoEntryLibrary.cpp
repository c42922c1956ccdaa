// A library in the converter's place that exports no BMPToFile.
extern "C" __attribute__((visibility("default"))) int OtherEntry() {
    return 1;
}
