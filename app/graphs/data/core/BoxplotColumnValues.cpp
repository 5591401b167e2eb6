/*
 * Loads one matrix column as the plotted values, gathering its range and mean in the same pass,
 * and can later stretch a range to cover the whiskers of the finished boxes.
 */
#include "graphs/data/core/BoxplotColumnValues.h"

#include "matrix/core/MatrixSingles.h"

#include <algorithm>
#include <cmath>

namespace graphs {

bool ReadBoxplotColumn(tavrel::app::MatrixSingles& m, tavrel::app::SlotTable& table, int slot, int column,
                       BoxplotColumnValues& out) {
    // Cleared first, so a failed read leaves no values from an earlier column.
    out = BoxplotColumnValues{};
    if (!tavrel::app::LoadMatrixSingles(m, table, slot))
        return false;
    if (column < 0 || column >= m.dataColumns())
        return false;
    const auto rows = static_cast<std::size_t>(m.dataRows());
    out.values.resize(rows);
    double sum = 0;
    // The extreme starting values give way to the first ordinary value; with no rows the range is
    // 0 to 0.
    out.minimum = rows ? 3.4e38f : 0;
    out.maximum = rows ? -3.4e38f : 0;
    for (std::size_t r = 0; r < rows; ++r) {
        const float v = m.value(static_cast<std::int64_t>(r), column);
        out.values[r] = v;
        sum += v;
        out.minimum = std::min(out.minimum, v);
        out.maximum = std::max(out.maximum, v);
    }
    out.mean = rows ? static_cast<float>(sum / static_cast<double>(rows)) : 0;
    return true;
}

void WidenRangeToWhiskers(const std::vector<TBoxPlotValuesRec>& boxes, float& minimum, float& maximum) {
    for (const TBoxPlotValuesRec& b : boxes) {
        // Each end is tested on its own, and the range only ever grows: 0 to 10 with whiskers at
        // -2 and 8 becomes -2 to 10.
        if (!std::isnan(b.Bottom))
            minimum = std::min(minimum, b.Bottom);
        if (!std::isnan(b.Top))
            maximum = std::max(maximum, b.Top);
    }
}

} // namespace graphs
