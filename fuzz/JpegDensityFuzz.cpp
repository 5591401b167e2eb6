// Feeds arbitrary bytes to the JFIF density patcher, as a buffer and as a
// file on disk: the signature search stays within the first 50 bytes, the
// patch within the buffer, and a patched buffer reads back what was written.
#include "graphs/common/core/JpegDensity.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> buffer(data, data + size);
    if (graphs::JpegDensity::patch(buffer.data(), buffer.size(), 192, 300)) {
        int units = 0, x = 0, y = 0;
        if (!graphs::JpegDensity::read(buffer.data(), buffer.size(), units, x, y) || units != 1 || x != 192 ||
            y != 300)
            std::abort();
    }
    static const std::string path = "/tmp/fuzz_jpegdensity_" + std::to_string(::getpid()) + ".jpg";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        graphs::JpegDensity::set(path, 96, 96);
        std::remove(path.c_str());
    }
    return 0;
}
