// The number of points and of score axes in a graph file (GRAPHROW.GPH and
// its kind): line 1 a title, line 2 the item count, then one line per item
// with a 12-character name (8 in the older layout) and up to three
// 12-character score fields.
#pragma once

#include <string>

namespace tavrel::app {

enum class GraphFileRead { Ok, NoScores, CannotOpen };

struct GraphFileDims {
    long points = 0;
    int axes = 0;
};

// Reads the counts. Ok when the first data line holds at least one score.
GraphFileRead ReadGraphFileDimensions(const std::string& path, GraphFileDims& dims);

} // namespace tavrel::app
