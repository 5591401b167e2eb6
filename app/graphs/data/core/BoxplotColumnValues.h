// The box plot's variable: one data column of a slot's matrix in row order,
// with its range and mean, and the widening of an automatic value range to
// the ends of mean-based whiskers.
#pragma once

#include "graphs/data/core/BoxplotStatistics.h"

#include <vector>

namespace tavrel::app {
class MatrixSingles;
struct SlotTable;
} // namespace tavrel::app

namespace graphs {

struct BoxplotColumnValues {
    std::vector<double> values;
    float minimum = 0, maximum = 0, mean = 0; // 0 for no rows
};

// Reads column `column` (0-based) of the matrix of `slot`; false when the
// matrix cannot be read or has no such column.
bool ReadBoxplotColumn(tavrel::app::MatrixSingles& m, tavrel::app::SlotTable& table, int slot, int column,
                       BoxplotColumnValues& out);

// Widens [minimum, maximum] to the whisker ends of the boxes (NaN ends skipped).
void WidenRangeToWhiskers(const std::vector<TBoxPlotValuesRec>& boxes, float& minimum, float& maximum);

} // namespace graphs
