// A target for checking the fuzz driver itself (driver_test.cmake), not a fuzz target: it fails on purpose.
// "ABORT..." aborts, "HANG..." never returns, "FLOAT..." turns a double too large for an int into one (caught
// as a float-cast overflow), and any input of 300 bytes or more aborts: from an empty corpus only mutations
// that pile up over many runs grow that long.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool starts_with(const uint8_t* data, size_t size, const char* word) {
    const size_t n = std::strlen(word);
    return size >= n && std::memcmp(data, word, n) == 0;
}

volatile double huge = 1e300;
volatile unsigned sink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (starts_with(data, size, "ABORT"))
        std::abort();
    if (starts_with(data, size, "HANG"))
        for (;;)
            sink = sink + 1;
    if (starts_with(data, size, "FLOAT"))
        sink = unsigned(int(huge));
    if (size >= 300) {
        std::fprintf(stderr, "driver_probe: an input of %zu bytes\n", size);
        std::abort();
    }
    return 0;
}
