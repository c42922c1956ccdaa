// A converter library that loads but lacks the entry the capture calls.
extern "C" __attribute__((visibility("default"))) int TandrelVersion() {
    return 1;
}
