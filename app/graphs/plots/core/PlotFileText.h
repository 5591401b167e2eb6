// The text of the plot files written as fixed-width lines (the species-area
// file, the NMS stress file): their lines, fields and counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace graphs {

// Successive lines of a byte buffer, LF or CR LF, each cut to 255 bytes
// (the rest of a longer line is skipped).
class PlotFileLines {
  public:
    static constexpr std::size_t MaxLine = 255;

    explicit PlotFileLines(std::string_view bytes) : bytes_(bytes) {}
    // The next line; false after the last one.
    bool next(std::string_view& line);

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Characters first .. first + width - 1 (from 0) of a line; shorter or
// empty where the line ends before.
std::string_view plotFileField(std::string_view line, std::size_t first, std::size_t width);

// A whole number: leading blanks, an optional sign, digits, and (with
// `blanksAfter`, for a count right-aligned in a wider field) trailing
// blanks; nothing else. The text is at most 12 characters, so the value
// cannot overflow.
bool parsePlotFileCount(std::string_view text, std::int64_t& n, bool blanksAfter);

} // namespace graphs
