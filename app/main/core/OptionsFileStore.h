// The program's analysis options file as start-up reads it and shut-down
// writes it, behind a header that needs none of the option records.
#pragma once

#include <string>

namespace tavrel::app {

class OptionValues;

// Reads `path` into `values`; false when it could not be opened (the
// values then stay as they were).
bool ReadProgramOptionsFile(OptionValues& values, const std::string& path, char decimalSeparator);

// Writes `values` to `path`; an empty text on success, else the message
// for the user.
std::string WriteProgramOptionsFile(const OptionValues& values, const std::string& path,
                                    char decimalSeparator);

} // namespace tavrel::app
