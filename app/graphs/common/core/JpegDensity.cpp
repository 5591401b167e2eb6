/*
 * Reads and writes the density fields of a JPEG header. set loads up to 62 bytes from the file's
 * start, lets patch change them in memory and writes the same bytes back, so the file keeps its
 * length. patch and read both rely on findSignature and address the fields relative to the offset
 * it returns.
 */
#include "graphs/common/core/JpegDensity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace graphs {

namespace {
constexpr std::size_t kSearchBytes = 50;
constexpr std::uint8_t kSignature[5] = {'J', 'F', 'I', 'F', 0};
// Units, X density (2 bytes) and Y density (2 bytes) follow the signature
// and the two version bytes.
constexpr std::size_t kUnitsOffset = 7;
constexpr std::size_t kFieldsEnd = 12;
} // namespace

long JpegDensity::findSignature(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = std::min(size, kSearchBytes);
    if (!data || n < sizeof kSignature)
        return -1;
    for (std::size_t k = 0; k + sizeof kSignature <= n; ++k)
        if (std::memcmp(data + k, kSignature, sizeof kSignature) == 0)
            return static_cast<long>(k);
    return -1;
}

bool JpegDensity::patch(std::uint8_t* data, std::size_t size, std::uint16_t x, std::uint16_t y) {
    const long k = findSignature(data, size);
    // The signature can be found with its fields cut off: at the last possible start, 45, they end
    // at byte 57.
    if (k < 0 || static_cast<std::size_t>(k) + kFieldsEnd > size)
        return false;
    std::uint8_t* p = data + k;
    p[kUnitsOffset] = 1;
    // High byte first: 300 is stored as 1, 44.
    p[8] = static_cast<std::uint8_t>(x >> 8);
    p[9] = static_cast<std::uint8_t>(x & 0xFF);
    p[10] = static_cast<std::uint8_t>(y >> 8);
    p[11] = static_cast<std::uint8_t>(y & 0xFF);
    return true;
}

bool JpegDensity::read(const std::uint8_t* data, std::size_t size, int& units, int& x, int& y) {
    const long k = findSignature(data, size);
    if (k < 0 || static_cast<std::size_t>(k) + kFieldsEnd > size)
        return false;
    const std::uint8_t* p = data + k;
    units = p[kUnitsOffset];
    x = p[8] << 8 | p[9];
    y = p[10] << 8 | p[11];
    return true;
}

bool JpegDensity::set(const std::string& path, std::uint16_t x, std::uint16_t y) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f)
        return false;
    std::uint8_t head[kSearchBytes + kFieldsEnd];
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    bool ok = true;
    if (patch(head, got, x, y)) {
        // C requires a seek between reading and writing the same stream.
        ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(head, 1, got, f) == got;
    }
    // Buffered bytes may be written only now, so a failed close counts as a failed write.
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}

} // namespace graphs
