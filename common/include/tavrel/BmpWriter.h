// Windows bitmap (BMP) files of 1, 8 or 24 bits per pixel, uncompressed,
// with a BITMAPFILEHEADER and a BITMAPINFOHEADER. Used for the pictures the
// program and the progress gauge save; no image library is involved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel {

// A picture to be written. Rows run top to bottom, as on screen; the writer
// turns them bottom-up as the format wants.
//  - 24 bits: three bytes per pixel in the order red, green, blue.
//  - 8 and 1 bits: one byte per pixel holding its palette index (0 or 1 for
//    1 bit); the writer packs 1-bit rows eight pixels to a byte.
struct BmpImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    // Colours as 0x00RRGGBB: at most 2 entries for 1 bit, 256 for 8 bits,
    // none for 24 bits.
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> pixels;
    // Resolution written into the header, in dots per inch.
    double dpiX = 96.0;
    double dpiY = 96.0;
};

class BmpWriter {
  public:
    // Bytes of one stored row: whole bytes of pixel data, padded to 4.
    static std::uint32_t rowStride(int width, int bitsPerPixel);

    // Pixels per metre as the header stores them (dpi / 0.0254, rounded).
    static std::int32_t pixelsPerMetre(double dpi);

    // The whole file. Empty, with `error` set, when the picture is
    // inconsistent (bad size or depth, wrong pixel count, palette too large
    // for the depth, an index outside the palette, over 4 GiB of file).
    static std::string encode(const BmpImage& image, std::string* error = nullptr);

    // Writes the file through a temporary file in the same folder and a
    // rename, so a failed write leaves an existing file as it was.
    static bool write(const std::string& path, const BmpImage& image, std::string* error = nullptr);
};

} // namespace tavrel
