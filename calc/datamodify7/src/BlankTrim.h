// Names and categories of the matrix files are padded with blanks; the
// modifications compare and write them without.
#pragma once

#include <string>

namespace datamodify {

// `s` without leading and trailing blanks (tabs and other spaces are kept).
inline std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    const std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

} // namespace datamodify
