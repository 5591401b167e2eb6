// The program's command line: `--help` and `--version` answer on the
// terminal and end the program, as Linux programs do; everything else (the
// files to open, and the options Qt itself reads) is left to the program.
#pragma once

#include <string>
#include <string_view>

namespace tavrel::app {

struct CommandLineAnswer {
    bool exit = false; // the program answers and ends without a window
    std::string text;  // what goes to standard output
};

// `version` is the program's version text. Only the words before a "--"
// are taken as options.
CommandLineAnswer AnswerCommandLine(int argc, const char* const* argv, std::string_view version);

} // namespace tavrel::app
