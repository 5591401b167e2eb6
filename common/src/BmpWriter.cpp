// Uncompressed Windows bitmaps: 14-byte file header, 40-byte info header,
// palette of 4-byte entries (blue, green, red, 0), then bottom-up rows each
// padded to a multiple of 4 bytes. All fields little-endian.

#include "tavrel/BmpWriter.h"
#include "tavrel/ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tavrel {

namespace {

// Turns a picture held in memory into the bytes of a bitmap file and can save them under a path.
// Encoding starts with a check of size, depth, palette and pixel count, and the steps after it
// index the pixel data without checking again. Headers, palette and rows are then appended in file
// order to one string. A refused picture gives an empty string and a message, which the saving
// step takes as its sign to stop before touching the target.
constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

// Shifting the value out byte by byte gives the same file order on a host of either endianness.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Returns false in every case, so a check can report and leave in one statement; a null `error`
// just drops the text.
bool fail(std::string* error, const char* text) {
    if (error)
        *error = text;
    return false;
}

// The order of the checks matters: width and height must be known positive before they are
// converted to unsigned types for the size sums.
bool validate(const BmpImage& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0)
        return fail(error, "The picture has no pixels.");
    const int bpp = image.bitsPerPixel;
    if (bpp != 1 && bpp != 8 && bpp != 24)
        return fail(error, "Only 1, 8 and 24 bits per pixel can be written.");
    const std::uint64_t stride = BmpWriter::rowStride(image.width, bpp);
    const std::uint64_t paletteBytes = 4ull * image.palette.size();
    const std::uint64_t total =
        FileHeaderSize + InfoHeaderSize + paletteBytes + stride * static_cast<std::uint64_t>(image.height);
    // The file header stores the total size in a 32-bit field, which sets this limit.
    if (total > 0xFFFFFFFFull)
        return fail(error, "The picture is too large for a bitmap file.");
    // Pixels take one byte each in memory even at 1 bit per pixel; they are packed only when the
    // row is written.
    const std::uint64_t perPixel = bpp == 24 ? 3 : 1;
    if (image.pixels.size() != perPixel * image.width * static_cast<std::uint64_t>(image.height))
        return fail(error, "The pixel data do not match the picture size.");
    if (bpp == 24) {
        if (!image.palette.empty())
            return fail(error, "A 24-bit picture has no palette.");
        return true;
    }
    const std::size_t maxColours = bpp == 1 ? 2 : 256;
    if (image.palette.empty() || image.palette.size() > maxColours)
        return fail(error, "The palette does not fit the colour depth.");
    // With a one-entry palette at 1 bit per pixel, for example, only index 0 passes.
    for (std::uint8_t index : image.pixels)
        if (index >= image.palette.size())
            return fail(error, "A pixel refers to a colour outside the palette.");
    return true;
}

} // namespace

// Rounds the row up to whole 32-bit words. Ten pixels at 24 bits are 240 bits: (240 + 31) / 32 = 8
// words, so 32 bytes, of which 2 are padding.
std::uint32_t BmpWriter::rowStride(int width, int bitsPerPixel) {
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel);
    return static_cast<std::uint32_t>(((bits + 31) / 32) * 4);
}

std::int32_t BmpWriter::pixelsPerMetre(double dpi) {
    // The negated comparison also catches NaN. The 0 returned means that no resolution is stated.
    if (!(dpi > 0) || !std::isfinite(dpi))
        return 0;
    // An inch is 0.0254 m, so 96 dpi gives 3779.5, rounded to 3780.
    return static_cast<std::int32_t>(std::lround(dpi / 0.0254));
}

std::string BmpWriter::encode(const BmpImage& image, std::string* error) {
    if (!validate(image, error))
        return {};
    const int bpp = image.bitsPerPixel;
    const std::uint32_t stride = rowStride(image.width, bpp);
    const std::uint32_t paletteBytes = static_cast<std::uint32_t>(4 * image.palette.size());
    const std::uint32_t dataOffset = FileHeaderSize + InfoHeaderSize + paletteBytes;
    const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(image.height);

    std::string out;
    out.reserve(dataOffset + imageBytes);
    // BITMAPFILEHEADER
    out += "BM";
    put32(out, dataOffset + imageBytes);
    put16(out, 0);
    put16(out, 0);
    // Where the pixel rows start: 54 for a 24-bit picture, 54 + 1024 = 1078 with a full palette of
    // 256 entries.
    put32(out, dataOffset);
    // BITMAPINFOHEADER; a positive height means bottom-up rows.
    put32(out, InfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(image.height));
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(bpp));
    put32(out, 0); // BI_RGB
    put32(out, imageBytes);
    put32(out, static_cast<std::uint32_t>(pixelsPerMetre(image.dpiX)));
    put32(out, static_cast<std::uint32_t>(pixelsPerMetre(image.dpiY)));
    // Always the true count, so a short palette is read at its real length; it is 0 at 24 bits,
    // where validate() insists on an empty palette.
    put32(out, static_cast<std::uint32_t>(image.palette.size()));
    put32(out, 0);
    // Each entry holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so the lowest
    // byte goes out first.
    for (std::uint32_t rgb : image.palette) {
        out.push_back(static_cast<char>(rgb & 0xFF));
        out.push_back(static_cast<char>((rgb >> 8) & 0xFF));
        out.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        out.push_back('\0');
    }

    const std::size_t width = static_cast<std::size_t>(image.width);
    std::string row(stride, '\0');
    // Memory holds the top row first, so the rows are taken from the last to the first.
    for (int y = image.height - 1; y >= 0; --y) {
        // The 1-bit branch only sets bits, so without this clearing it would keep those of the row
        // before. It also leaves the padding zero.
        std::fill(row.begin(), row.end(), '\0');
        if (bpp == 24) {
            const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(y) * width * 3;
            for (std::size_t x = 0; x < width; ++x) {
                // Pixels are red, green, blue in memory but blue, green, red in the file, so the
                // outer two change places.
                row[3 * x] = static_cast<char>(src[3 * x + 2]);
                row[3 * x + 1] = static_cast<char>(src[3 * x + 1]);
                row[3 * x + 2] = static_cast<char>(src[3 * x]);
            }
        } else if (bpp == 8) {
            std::memcpy(row.data(), image.pixels.data() + static_cast<std::size_t>(y) * width, width);
        } else {
            const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(y) * width;
            // The leftmost pixel goes to the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
            for (std::size_t x = 0; x < width; ++x)
                if (src[x])
                    row[x / 8] =
                        static_cast<char>(static_cast<unsigned char>(row[x / 8]) | (0x80u >> (x % 8)));
        }
        out += row;
    }
    return out;
}

bool BmpWriter::write(const std::string& path, const BmpImage& image, std::string* error) {
    const std::string bytes = encode(image, error);
    // An encoded picture has at least its headers, so empty can only mean refusal, and `error`
    // already holds the reason.
    if (bytes.empty())
        return false;

    return ReplacingFile::writeWhole(path, bytes, error);
}

} // namespace tavrel
