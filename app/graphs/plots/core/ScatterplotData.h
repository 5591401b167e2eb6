// What the scatterplot window shows, free of widgets: the variable lists of
// its two combo boxes, the points read from the chosen columns, and the plot
// range the layout derives from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

// The separator between the two sources of one list (twelve em dashes).
extern const char* const kScatterSeparator;

// One matrix as the variable lists see it.
struct ScatterSource {
    bool open = false;
    std::int64_t rows = 0;
    std::vector<std::string> columnNames;
    std::vector<std::string> columnTypes; // "Q", "C" or "M" per column
};

struct ScatterVariable {
    std::string text;
    int slot = 0;    // 0 main, 1 second, 2 traits, kDominanceSlot
    int column = -1; // 0-based data column; -1 for the separator
    bool separator() const { return column < 0; }
};

// The slot number of the dominance matrix's columns in the lists.
constexpr int kDominanceSlot = 3;

struct ScatterVariableLists {
    std::vector<ScatterVariable> x, y;
    int xIndex = -1, yIndex = -1; // initial choices, -1 when a list is empty
};

// The lists for `kind` (0 main, 1 second, 2 traits, 3 main and second) from
// the three slots, with the initial choice: a single matrix gives its first
// "Q" variable against its second; main with second gives the first of the
// second against the first of the main.
ScatterVariableLists buildScatterVariableLists(int kind, const std::array<ScatterSource, 3>& sources);

// The lists of the dominance curves: the dominance matrix's columns, with
// every column of the second matrix when its rows are the species (x lists
// the second matrix first, y the dominance matrix first). With the second
// matrix the first of each list is plotted, else the first two measures.
ScatterVariableLists buildDominanceVariableLists(const std::vector<std::string>& dominanceColumns,
                                                 std::int64_t dominanceRows, const ScatterSource& second);

// The points: one per row, x and y by slot.
struct ScatterPoints {
    std::vector<std::string> names; // cut to 12 characters
    std::array<std::vector<float>, 2> values;
    std::array<double, 2> mean{0, 0};
    std::size_t size() const { return names.size(); }
};

// The points' names: the first `count` row names cut to 12 characters,
// empty past the last name.
std::vector<std::string> scatterPointNames(const std::vector<std::string>& rowNames, std::size_t count);

// A categorical column of the second matrix that can group the points.
struct ScatterGroupColumn {
    std::string name;
    int column = 0; // 0-based data column
};
// The categorical ("C") columns of an open second matrix whose rows are the
// `points` points; none otherwise.
std::vector<ScatterGroupColumn> scatterGroupColumns(const ScatterSource& second, std::size_t points);
// The index of the last column named `name`, else 0.
int scatterGroupColumnIndex(const std::vector<ScatterGroupColumn>& columns, const std::string& name);

// Replaces axis `axis` (0 x, 1 y) by `column`; false, changing nothing, when
// the column's row count is not the points'.
bool setScatterAxis(ScatterPoints& points, int axis, const std::vector<float>& column);

// The range of the values on one axis over the points in range, widened to
// the smallest axis range when narrower (all-equal values included); false
// when no point is in range.
struct ScatterAxisRange {
    float minimum = 0, maximum = 0;
};
bool scatterDataRange(const ScatterPoints& points, int axis, const std::vector<std::uint8_t>& inRange,
                      ScatterAxisRange& out);

// Which points lie in the plot range: all when `userRange` is off, else
// those whose x and y lie within [minimum, maximum] of their axis.
std::vector<std::uint8_t> scatterInRange(const ScatterPoints& points, bool userRange,
                                         const std::array<ScatterAxisRange, 2>& plotRange);

} // namespace graphs
