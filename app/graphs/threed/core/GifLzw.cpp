/*
 * Compresses and expands the LZW pixel data of GIF images and gives the order in which their rows
 * are stored. The compressor takes one pixel at a time, keeps the code of the longest string
 * matched so far in prefix_, and packs codes into blocks of at most 255 bytes; Finish has to
 * follow the last pixel. The decompressor reverses this row by row, with a stack carrying the rest
 * of a string over into the next row. Both sides build the same table, the decoder one entry
 * behind, and have to change the code width at the same code.
 */
#include "graphs/threed/core/GifLzw.h"

#include "graphs/threed/core/ImagingErrors.h"

#include <algorithm>
#include <string>

namespace imaging {
namespace {

int checkedMinCodeSize(int size) {
    // GIF does not use a size below 2, so a one-bit image is coded with 2.
    if (size == 1)
        return 2;
    // 12 would put the clear code beyond the 12-bit code space.
    if (size < 2 || size > 11)
        throw ELZWError("Unsupported Minimum Code Size - " + std::to_string(size));
    return size;
}

} // namespace

std::vector<int> GifRowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(std::max(height, 0)));
    if (interlaced) {
        // Four passes that together visit each row once: a height of 10 gives 0, 8, 4, 2, 6, 1, 3,
        // 5, 7, 9.
        static constexpr int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int r = starts[pass]; r < height; r += steps[pass])
                order.push_back(r);
    } else {
        for (int r = 0; r < height; ++r)
            order.push_back(r);
    }
    return order;
}

// ---------------------------------------------------------------- encoder

int TMWA_LZWCompressor::MinCodeSizeOfFormat(int format) {
    switch (format) {
    case 0:
        return 2;
    case 1:
        return 4;
    case 2:
        return 8;
    default:
        throw ELZWError("Cannot write an image with more than 256 colours as a GIF");
    }
}

TMWA_LZWCompressor::TMWA_LZWCompressor(std::ostream& out, int minCodeSize)
    : out_(out), minCodeSize_(checkedMinCodeSize(minCodeSize)), clearCode_(1 << minCodeSize_),
      endCode_(clearCode_ + 1) {
    // The size byte goes out on construction, so the stream has to be at the start of the image
    // data by then.
    out_.put(static_cast<char>(minCodeSize_));
}

void TMWA_LZWCompressor::resetTable() {
    codeSize_ = minCodeSize_ + 1;
    codeLimit_ = 1 << codeSize_;
    // The two codes above the literals are the clear and end codes. For size 8 the codes start 9
    // bits wide, with a limit of 512 and 258 as the first free code.
    nextCode_ = clearCode_ + 2;
    codes_.fill(0); // 0 marks a free slot: assigned codes are all above the end code
}

// The count has to be 1 to 255: it is written as a single byte, and a block of length 0 would end
// the data.
void TMWA_LZWCompressor::flushBlock(int bytes) {
    out_.put(static_cast<char>(bytes));
    out_.write(reinterpret_cast<const char*>(block_.data()), bytes);
    blockFill_ = 0;
}

void TMWA_LZWCompressor::writeCode(int code) {
    // Codes are packed from the low bit up. At most 7 bits wait from before, so with a 12-bit code
    // the buffer holds 19 at most.
    bitBuffer_ |= static_cast<std::uint32_t>(code) << bitCount_;
    bitCount_ += codeSize_;
    while (bitCount_ >= 8) {
        block_[static_cast<std::size_t>(blockFill_++)] = static_cast<std::uint8_t>(bitBuffer_);
        bitBuffer_ >>= 8;
        bitCount_ -= 8;
        if (blockFill_ == 255)
            flushBlock(255);
    }
}

void TMWA_LZWCompressor::WritePixel(std::uint8_t k) {
    if (!started_) {
        resetTable();
        // The stream opens with a clear code; the first pixel only becomes the current string.
        writeCode(clearCode_);
        prefix_ = k;
        started_ = true;
        return;
    }
    // Open addressing over a prime-sized table; the probe step depends on
    // the start slot so chains stay short.
    int h = ((k << 4) ^ prefix_) % TableSize;
    const int d = h == 0 ? 1 : TableSize - h;
    const int start = h;
    bool free = false;
    for (;;) {
        if (codes_[static_cast<std::size_t>(h)] == 0) {
            free = true;
            break;
        }
        if (prefixes_[static_cast<std::size_t>(h)] == prefix_ &&
            suffixes_[static_cast<std::size_t>(h)] == k) {
            // The longer string is already in the table, so nothing is written and matching goes
            // on from its code.
            prefix_ = codes_[static_cast<std::size_t>(h)];
            return;
        }
        h -= d;
        if (h < 0)
            h += TableSize;
        // Back at the first slot: the probe has found neither the string nor room for it.
        if (h == start)
            break;
    }
    if (free) {
        codes_[static_cast<std::size_t>(h)] = static_cast<std::uint16_t>(nextCode_++);
        prefixes_[static_cast<std::size_t>(h)] = static_cast<std::uint16_t>(prefix_);
        suffixes_[static_cast<std::size_t>(h)] = k;
    }
    // Written before any change of width, because the decoder reads this code at the old one.
    writeCode(prefix_);
    prefix_ = k;
    if (!free || nextCode_ > 4095) {
        // The clear code still goes out at the old width, so it comes before the reset. The string
        // now starts again with the single pixel k, the literal a decoder needs after a clear.
        writeCode(clearCode_);
        resetTable();
    } else if (nextCode_ > codeLimit_) {
        ++codeSize_;
        codeLimit_ <<= 1;
    }
}

void TMWA_LZWCompressor::Finish() {
    // A second call would otherwise add another terminator.
    if (finished_)
        return;
    finished_ = true;
    if (started_) {
        writeCode(prefix_);
        // The decoder adds its entry for the string just written and widens
        // its codes when that entry fills the width: the end code must come
        // at the width the decoder then reads.
        if (nextCode_ == codeLimit_ && codeLimit_ < 4096)
            ++codeSize_;
        writeCode(endCode_);
        // The last bits go out as a byte filled up with zeros.
        if (bitCount_ > 0) {
            block_[static_cast<std::size_t>(blockFill_++)] = static_cast<std::uint8_t>(bitBuffer_);
            bitBuffer_ = 0;
            bitCount_ = 0;
            if (blockFill_ == 255)
                flushBlock(255);
        }
        if (blockFill_ > 0)
            flushBlock(blockFill_);
    }
    // The empty block ends the data; an image without pixels consists only of the size byte and
    // this one.
    out_.put(0);
}

// ---------------------------------------------------------------- decoder

TMWA_LZWDecompressor::TMWA_LZWDecompressor(std::istream& in)
    : in_(in), prefix_(4096, 0), suffix_(4096, 0), stack_(4097 + 16, 0) {
    const int c = in_.get();
    if (c == std::char_traits<char>::eof())
        throw ELZWError("Unexpected end of input stream");
    minCodeSize_ = checkedMinCodeSize(c);
    clearCode_ = 1 << minCodeSize_;
    endCode_ = clearCode_ + 1;
    // Each literal stands for itself. These entries lie below the clear code and survive every
    // reset.
    for (int i = 0; i < clearCode_; ++i)
        suffix_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    resetTable();
}

TMWA_LZWDecompressor::~TMWA_LZWDecompressor() = default;

// Old entries stay in the arrays; ReadRow refuses codes above nextCode_, so they are not reached
// before being overwritten.
void TMWA_LZWDecompressor::resetTable() {
    codeSize_ = minCodeSize_ + 1;
    codeLimit_ = 1 << codeSize_;
    nextCode_ = clearCode_ + 2;
    haveOldCode_ = false;
}

// Makes sure an unread byte is at hand, loading the next block if needed. False means the empty
// block that ends the data was met, which readCode turns into an error because a code was still
// due.
bool TMWA_LZWDecompressor::topUp() {
    if (endOfData_)
        return false;
    while (subPos_ >= subLen_) {
        const int len = in_.get();
        if (len == std::char_traits<char>::eof()) {
            endOfData_ = true;
            throw ELZWError("Unexpected end of input stream");
        }
        if (len == 0) {
            endOfData_ = true;
            return false;
        }
        in_.read(reinterpret_cast<char*>(subBlock_), len);
        if (in_.gcount() != len) {
            endOfData_ = true;
            throw ELZWError("Unexpected end of input stream");
        }
        subPos_ = 0;
        subLen_ = len;
    }
    return true;
}

int TMWA_LZWDecompressor::readCode() {
    while (bitCount_ < codeSize_) {
        if (!topUp())
            throw ELZWError("Unexpected end of input stream");
        bitBuffer_ |= static_cast<std::uint32_t>(subBlock_[subPos_++]) << bitCount_;
        bitCount_ += 8;
    }
    // The low bits hold the oldest code; the bits above it stay for the next call.
    const int code = static_cast<int>(bitBuffer_ & ((1u << codeSize_) - 1));
    bitBuffer_ >>= codeSize_;
    bitCount_ -= codeSize_;
    return code;
}

bool TMWA_LZWDecompressor::ReadRow(std::uint8_t* out, int count) {
    int filled = 0;
    // Pixels of a string that ran past the end of the previous row come first.
    while (filled < count && stackSize_ > 0)
        out[filled++] = stack_[static_cast<std::size_t>(--stackSize_)];
    while (filled < count) {
        if (endOfImage_)
            return false;
        int code = readCode();
        // The image ended before the row was full; the pixels from filled onward are left
        // untouched.
        if (code == endCode_) {
            endOfImage_ = true;
            return false;
        }
        if (code == clearCode_) {
            resetTable();
            continue;
        }
        if (!haveOldCode_) {
            // The first code after a clear must be a literal.
            if (code >= clearCode_)
                throw EGIFError("Undefined symbol in LZW stream");
            out[filled++] = static_cast<std::uint8_t>(code);
            oldCode_ = code;
            firstChar_ = static_cast<std::uint8_t>(code);
            haveOldCode_ = true;
            continue;
        }
        // The decoder may meet its next free code, but nothing beyond it.
        if (code > nextCode_ || (code == nextCode_ && nextCode_ >= 4096))
            throw EGIFError("Undefined symbol in LZW stream");
        int walk = code;
        // The code is the entry about to be made: the previous string plus its own first pixel.
        // Three pixels of 7 at size 8 arrive as 7 and 258; at 258 the stack gets 7 twice.
        if (code == nextCode_) {
            stack_[static_cast<std::size_t>(stackSize_++)] = firstChar_;
            walk = oldCode_;
        }
        // A string is stored from its end, so its pixels are pushed last to first and popped in
        // the right order.
        while (walk > endCode_) {
            stack_[static_cast<std::size_t>(stackSize_++)] = suffix_[static_cast<std::size_t>(walk)];
            walk = prefix_[static_cast<std::size_t>(walk)];
        }
        firstChar_ = suffix_[static_cast<std::size_t>(walk)];
        stack_[static_cast<std::size_t>(stackSize_++)] = firstChar_;
        // A full table is legal: the encoder may defer its clear code.
        if (nextCode_ < 4096) {
            // The new entry is the previous string followed by the first pixel of this one.
            prefix_[static_cast<std::size_t>(nextCode_)] = static_cast<std::uint16_t>(oldCode_);
            suffix_[static_cast<std::size_t>(nextCode_)] = firstChar_;
            ++nextCode_;
            // The second test keeps the width at 12 bits when the table fills up.
            if (nextCode_ >= codeLimit_ && nextCode_ < 4095) {
                ++codeSize_;
                codeLimit_ <<= 1;
            }
        }
        oldCode_ = code;
        while (filled < count && stackSize_ > 0)
            out[filled++] = stack_[static_cast<std::size_t>(--stackSize_)];
    }
    return true;
}

void TMWA_LZWDecompressor::SkipRest() {
    if (endOfData_)
        return;
    // Set first, so that no later read takes bytes from behind the image data.
    endOfData_ = true;
    for (;;) {
        const int len = in_.get();
        // Stops just after the empty block, or quietly at the end of the stream.
        if (len == std::char_traits<char>::eof() || len == 0)
            return;
        in_.ignore(len);
    }
}

} // namespace imaging
