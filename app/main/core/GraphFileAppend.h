// Appending the items of one graph file to another: the lines of the
// merged file, with the older 8-character-name layout converted, the item
// counts added and the lines after the items of both files kept.
#pragma once

#include <string>
#include <vector>

namespace tavrel::app {

struct GraphFileAppendResult {
    enum class Outcome { Merged, Invalid, AxesDiffer };
    Outcome outcome = Outcome::Invalid;
    // Merged: the lines of the new target file (without line ends).
    std::vector<std::string> lines;
    long appendedCount = 0; // items of the appended file
    long presentCount = 0;  // items the target file had
    int appendedAxes = 0, presentAxes = 0;
};

// `appended` and `target` are the lines of the two files (the title, the
// count line, the items, then whatever follows the items).
GraphFileAppendResult AppendGraphFileLines(std::vector<std::string> appended,
                                           std::vector<std::string> target);

// The older layout's item lines (8-character names) widened to the present
// one; other lines are left as they are. Lines from the third on.
void ConvertOldGraphLayout(std::vector<std::string>& lines);

// 1, 2 or 3: the axes of a graph file's first item line.
int GraphFileAxisCount(const std::string& firstItemLine);

} // namespace tavrel::app
