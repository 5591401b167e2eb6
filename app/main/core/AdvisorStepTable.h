// The advisor's step codes: which menu command a code starts, on which
// matrix. The hundreds of a code name the matrix (below 200 the main
// matrix, 200-299 the second, 300 and above both); the command is named as
// in the main menu table, so the advisor starts exactly what the menu does.
#pragma once

#include <optional>
#include <string>

namespace tavrel::app {

struct AdvisorStep {
    std::string command;  // a command name of the main menu table
    int matrixOption = 0; // 0 main, 1 second, 3 main and second
    // The step first needs the main matrix open, else the second.
    bool needsOpenMatrix = false;
    // Deletion filtered by another matrix: the rows of the band's matrix.
    bool setsDeleteTarget = false;
};

// Subtracts 100 while n is at least 100.
int StripHundreds(int n);

// The step of `code`; empty for codes that start nothing.
std::optional<AdvisorStep> AdvisorStepFor(int code);

} // namespace tavrel::app
