// The JFIF density of a written JPEG file: units (dots per inch) and the X
// and Y densities of the APP0 segment, found by its "JFIF\0" signature in
// the first 50 bytes. A file without the signature there keeps the
// encoder's density.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace graphs {

class JpegDensity {
  public:
    // Offset of "JFIF\0" within the first min(size, 50) bytes, or -1.
    static long findSignature(const std::uint8_t* data, std::size_t size);
    // Patches the fields in a buffer that holds at least the file's start;
    // false (buffer unchanged) without the signature or with too few bytes.
    static bool patch(std::uint8_t* data, std::size_t size, std::uint16_t xDensity, std::uint16_t yDensity);
    // Reads the density back: false without the signature.
    static bool read(const std::uint8_t* data, std::size_t size, int& units, int& xDensity, int& yDensity);
    // The file routine: opens the file for reading and writing, patches it
    // in place; false when the file cannot be opened or written (the
    // caller reports), true also when the signature is absent.
    static bool set(const std::string& path, std::uint16_t xDensity, std::uint16_t yDensity);
};

} // namespace graphs
