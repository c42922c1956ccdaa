// Exports a fixed answer and an address inside this library, unmangled.
extern "C" int ProbeAnswer() {
    return 42;
}

extern "C" const void* ProbeAddress() {
    return reinterpret_cast<const void*>(&ProbeAnswer);
}
