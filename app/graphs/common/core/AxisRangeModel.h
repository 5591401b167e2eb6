// The rules of the "Range" dialogs shared by the graph windows (scatterplot,
// distributions, box plot, species-area curves): one row per axis with its
// data range and automatic interval, and the user's plot range and tick
// interval, checked as the dialog closes with OK. Free of widgets, so the
// windows and the tests use the same rules.
#pragma once

#include <string>
#include <vector>

namespace graphs {

// The first threshold of the tick table: the smallest range of an axis
// whose values lie between 0.1 and 10 in size.
constexpr float kSmallestAxisRange = 0.000016f;

// The smallest range of an axis from `minimum` to `maximum`: 0.000016 for
// values of ordinary size (or all zero), in proportion to the larger end
// below 0.1 and above 10, so that data at 1E-09 keep their own spread and
// data at 1E+12 get a range a single can tell apart.
float smallestAxisRange(float minimum, float maximum);

struct AxisRangeRow {
    std::string title;
    float dataMinimum = 0, dataMaximum = 0;         // shown in columns 1 and 2
    float intervalMinimum = 0, intervalMaximum = 0; // the range behind the automatic interval
    float plotMinimum = 0, plotMaximum = 0;         // the plot range in force
    float userInterval = 0;                         // 0: none stored
    int userDecimals = 0;
};

// Widens [minimum, maximum] symmetrically to its smallestAxisRange when it
// is narrower. Returns the range to lay out with: in single precision the ends
// cannot always land exactly that far apart far from zero, so a widened
// range is the smallest range itself.
float widenSmallRange(float& minimum, float& maximum);

// The automatic tick interval of a range (the tick table's choice, the
// range not rounded); false when the table has none (a range above
// 8,000,000), and then the cell shows nothing.
bool automaticInterval(float minimum, float maximum, float& interval);

// A number in general format with 7 significant digits, in the user's
// decimal separator.
std::string generalText(float value, char decimal);

// The typed cells of one row: plot minimum, maximum and interval.
struct AxisRangeCells {
    std::string minimum, maximum, interval;
};

struct AxisRangeVerdict {
    enum Kind { Ok, Blank, NotANumber, MinimumNotBelowMaximum, IntervalOutOfRange };
    Kind kind = Ok;
    int row = 0;             // 0-based axis row
    int column = 0;          // 4, 5 or 6 as in the grid
    std::string message;     // the error box text ("" for IntervalOutOfRange: the range check words it)
    float low = 0, high = 0; // the interval's bounds for IntervalOutOfRange
};

// The values the dialog stores on OK.
struct AxisRangeResult {
    float minimum = 0, maximum = 0;
    float interval = 0;
    int decimals = 0;
};

// The OK checks in the dialog's order: blanks by column (4, 5, then 6 only
// when `intervalsUsed`, that is both tick boxes checked) over the rows; a
// cell that is not a number; minimum below maximum per row; and, when the
// user's range is chosen and intervals are used, each interval from range /
// 199 to range. On Ok `out` holds one result per row (interval and decimals
// only meaningful when intervals are used).
AxisRangeVerdict checkAxisRange(const std::vector<AxisRangeCells>& cells, bool intervalsUsed,
                                bool userRangeChosen, char decimal, std::vector<AxisRangeResult>& out);

} // namespace graphs
