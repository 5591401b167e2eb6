// Reads the graph files that an ordination leaves in the work folder (row
// scores GRAPHROW.GPH, column scores GRAPHCOL.GPH): an 80-character title
// line, a count line ("      25 points" or "lines"), then one line a point
// with a 12-character name and scores in 12-column fields. An older layout
// had 8-character names; it is recognised on the first data line by its
// first '.' standing at column 15. At most three axes are read. Numbers use
// '.' whatever the user's locale.
#pragma once

#include "base/core/TGraphRec.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace graphs {

// One file's points and what was learned while reading it.
struct GraphPointSet {
    std::vector<TGraphRec> points;
    std::int32_t declaredCount = 0;
    std::array<float, 3> scoreMax{};
    std::array<float, 3> scoreMin{};
    std::array<float, 3> scoreSums{}; // sums of the scores of each axis
    bool hasSecondAxis = false;
    bool hasThirdAxis = false;
    bool linesDeclared = false;        // the count line ends in "lines"
    std::string title;                 // trimmed first line
    bool moreLinesAfterPoints = false; // a line after the column points reads as a biplot tip
};

enum class GraphReadStatus {
    Ok,
    OpenFailed,   // file-access error
    Invalid,      // "... invalid graph file. ... Error in line n"
    AxisMismatch, // "Graph files do not have same number of axes"
    Aborted,      // the user aborted: no message
    NoPoints,     // nothing read: false without a message
};

struct GraphReadResult {
    GraphReadStatus status = GraphReadStatus::Ok;
    int errorLine = 0;
    std::string message; // the text to show (empty when none is shown)
    bool ok() const { return status == GraphReadStatus::Ok; }
};

// Reads one graph file into `set`. `rowSet`, when given, is the row file
// already read: a column file whose axis count differs from it is refused.
// `userAborted` is asked before every 50th record.
GraphReadResult readGraphFile(const std::string& path, GraphPointSet& set,
                              const GraphPointSet* rowSet = nullptr,
                              const std::function<bool()>& userAborted = {});

// The reading state of the ordination graphs: index 0 the rows, 1 the columns.
struct GraphPoints {
    std::array<GraphPointSet, 2> sets;
    bool hasColumns = false;
    int axisCount = 0;                    // GraphAxisCount
    std::array<float, 3> rowScoreMeans{}; // the centre of the row scores
    bool columnFileHasBiplot = false;
    bool oneAxisJittered = false;

    void clear() { *this = GraphPoints{}; }
    const std::string& title() const { return sets[0].title; }
    std::int32_t declaredCount(int set) const { return sets[set].declaredCount; }
};

// The lines of a file, LF or CRLF, without their ends; false when it cannot
// be opened.
bool readFileLines(const std::string& path, std::vector<std::string>& lines);

// Reads the row file and, when `columnPath` is not empty, the column file
// into `points`; on failure the state is cleared and the result says what
// to show.
GraphReadResult readGraphFiles(GraphPoints& points, const std::string& rowPath, const std::string& columnPath,
                               const std::function<bool()>& userAborted = {});

// The label texts of the row points by the "Labels From" setting: 0 the
// names read from the row file; 1 the second matrix's row names when there
// are exactly as many; 2 the grouping variable's cells of the second matrix
// when there is a grouping variable and as many rows. Empty when the chosen
// source cannot be used (the labels then keep their texts).
std::vector<std::string> rowLabelTexts(int labelsFrom, const std::vector<TGraphRec>& rows,
                                       const std::vector<std::string>* secondRowNames,
                                       const std::vector<std::string>* groupCells);

// The number of axes (0 to 3) whose scores a data line holds, its fields
// taken by the line's layout: the older one when its first '.' stands in
// column 15.
int graphLineAxisCount(const std::string& line);

// The declared point count and the number of axes of the first data line.
GraphReadResult getGraphFileDimensions(const std::string& path, int& points, int& axes);

// Empty when the declared row count equals the slot's rows; otherwise the
// message to show.
std::string graphRowCountMessage(const std::string& slotName, std::int32_t slotRows, std::int32_t graphRows);

} // namespace graphs
