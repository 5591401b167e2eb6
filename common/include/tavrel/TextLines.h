// Splitting a text file's contents into lines, and trimming them. Every reader of the work
// files accepts LF or CRLF line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

// The lines of `text`, each without its LF or CRLF. A final line end closes
// the last line and adds no empty line after it.
std::vector<std::string> SplitLines(std::string_view text);

// `text` without the white space (blanks, TABs, line ends) at either end.
std::string_view Trimmed(std::string_view text);

} // namespace tavrel
