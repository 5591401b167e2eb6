#include "rankscaling7/ValueLines.h"

#include <charconv>
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace rankscaling {

namespace {

// "%.9g" of a float is at most 15 characters ("-1.23456789e-38"); to_chars
// with a precision is defined to give printf's text, several times faster.
std::size_t formatted(float v, char* out, std::size_t room) {
    return static_cast<std::size_t>(
        std::to_chars(out, out + room, static_cast<double>(v), std::chars_format::general, 9).ptr - out);
}

// Lines a block: small enough to stay in the cache, large enough that the
// write of the block costs nothing beside its formatting.
constexpr std::int64_t BlockLines = 4096;
constexpr std::size_t LineRoom = 32;

} // namespace

bool writeValueLines(calc::TextFile& file, const float* values, std::int64_t count,
                     const std::function<void(double)>& written) {
    std::string block(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, BlockLines)) * LineRoom,
                      '\0');
    for (std::int64_t from = 0; from < count; from += BlockLines) {
        const std::int64_t to = std::min(count, from + BlockLines);
        char* out = block.data();
        for (std::int64_t q = from; q < to; ++q) {
            out += formatted(values[q], out, LineRoom - 2);
            *out++ = '\r';
            *out++ = '\n';
        }
        if (!file.write(std::string_view(block.data(), static_cast<std::size_t>(out - block.data()))))
            return false;
        if (written)
            written(static_cast<double>(to) / static_cast<double>(count));
    }
    return true;
}

} // namespace rankscaling
