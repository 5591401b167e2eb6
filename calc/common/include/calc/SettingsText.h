// The small settings texts the interface writes for some libraries (one
// value a line): their lines, and whole numbers with blanks around them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

// The lines of `text`, LF or CR LF; a last line without LF counts when it
// is not empty.
std::vector<std::string> settingsLines(const std::string& text);
// `s` without blanks and tabs at either end.
std::string trimmedBlanks(const std::string& s);
// A whole number, blanks and tabs around it allowed; false (v unchanged)
// for anything else.
bool readWholeNumber(const std::string& text, std::int32_t& v);

} // namespace calc
