// Variable-length-code LZW of GIF image data (Welch 1984, as the GIF87a and
// GIF89a formats use it): codes packed least significant bit first
// into sub-blocks of at most 255 bytes, code width growing to 12 bits, the
// table restarted with a clear code when full.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

namespace imaging {

// The picture rows of a frame in the order its image data holds them:
// top to bottom, or the four interlace passes (every 8th row from 0, every
// 8th from 4, every 4th from 2, every 2nd from 1).
std::vector<int> GifRowOrder(int height, bool interlaced);

class TMWA_LZWCompressor {
  public:
    // Writes the minimum code size byte at once.
    TMWA_LZWCompressor(std::ostream& out, int minCodeSize);
    // Minimum code size of a pixel format: 2 (1 bit), 4 (4 bits), 8 (8 bits).
    static int MinCodeSizeOfFormat(int format);

    void WritePixel(std::uint8_t index);
    void WritePixels(const std::uint8_t* indices, int count) {
        for (int i = 0; i < count; ++i)
            WritePixel(indices[i]);
    }
    // Last string, end code, remaining bytes and the 0 terminator.
    void Finish();

  private:
    static constexpr int TableSize = 5021;
    void resetTable();
    void writeCode(int code);
    void flushBlock(int bytes);

    std::ostream& out_;
    std::array<std::uint16_t, TableSize> codes_{};
    std::array<std::uint16_t, TableSize> prefixes_{};
    std::array<std::uint8_t, TableSize> suffixes_{};
    int minCodeSize_, codeSize_ = 0, codeLimit_ = 0, clearCode_, endCode_, nextCode_ = 0;
    int prefix_ = 0;
    bool started_ = false, finished_ = false;
    std::uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    std::array<std::uint8_t, 256> block_{};
    int blockFill_ = 0;
};

class TMWA_LZWDecompressor {
  public:
    // Reads the minimum code size byte.
    explicit TMWA_LZWDecompressor(std::istream& in);
    ~TMWA_LZWDecompressor();

    // Decodes `count` indices into `out`. Returns false when the image's
    // end code came before the row was full.
    bool ReadRow(std::uint8_t* out, int count);
    // Skips what is left of the image data, up to its 0 terminator.
    void SkipRest();

  private:
    int readCode();
    void resetTable();
    bool topUp();

    std::istream& in_;
    std::vector<std::uint16_t> prefix_;
    std::vector<std::uint8_t> suffix_;
    std::vector<std::uint8_t> stack_;
    int stackSize_ = 0;
    int minCodeSize_, clearCode_, endCode_, codeSize_ = 0, codeLimit_ = 0, nextCode_ = 0;
    int oldCode_ = 0;
    std::uint8_t firstChar_ = 0;
    bool haveOldCode_ = false, endOfData_ = false, endOfImage_ = false;
    std::uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    std::uint8_t subBlock_[255];
    int subPos_ = 0, subLen_ = 0;
};

} // namespace imaging
