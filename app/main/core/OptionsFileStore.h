// The program's analysis options file as start-up reads it and shut-down
// writes it, behind a header that needs none of the option records.
#pragma once

#include <string>

namespace tavrel::app {

// Reads `path` into the program's option values; false when it could not
// be opened (the values then stay as they were).
bool ReadProgramOptionsFile(const std::string& path, char decimalSeparator);

// Writes the program's option values to `path`; an empty text on success,
// else the message for the user.
std::string WriteProgramOptionsFile(const std::string& path, char decimalSeparator);

} // namespace tavrel::app
