/*
 * Turns the points of each series into steps from the origin, rewriting the rows' coordinates in
 * place. Both public methods run the same walk, which marks the points holding a step, and then
 * optionally scale the rows. They differ in what happens to points outside the walk.
 */
#include "graphs/ordination/core/VectorTranslation.h"

#include <cmath>

namespace graphs {

void VectorTranslation::walk(std::vector<TGraphRec>& rows, const std::vector<std::int32_t>& series,
                             const std::array<bool, 3>& chosen) {
    std::array<float, 3> previous{};
    bool first = true;
    for (std::int32_t index : series) {
        // An invalid index is skipped without breaking the series: the next valid point steps from
        // the last valid one.
        if (index < 0 || index >= static_cast<std::int32_t>(rows.size()))
            continue;
        TGraphRec& p = rows[static_cast<std::size_t>(index)];
        // The untouched values are kept because the next step is measured from them: 1, 4, 9
        // becomes 0, 3, 5.
        const std::array<float, 3> before = p.Coordinates;
        for (std::size_t a = 0; a < 3; ++a)
            if (chosen[a])
                p.Coordinates[a] = first ? 0.0f : before[a] - previous[a];
        if (!first)
            p.VectorEnd = true;
        previous = before;
        first = false;
    }
}

void VectorTranslation::scaleToUnit(std::vector<TGraphRec>& rows, const std::array<bool, 3>& chosen) {
    for (TGraphRec& p : rows) {
        float sum = 0.0f;
        bool any = false;
        for (std::size_t a = 0; a < 3; ++a)
            if (chosen[a]) {
                sum += p.Coordinates[a] * p.Coordinates[a];
                any = any || p.Coordinates[a] != 0.0f;
            }
        // A point at the origin has no direction and stays there, which avoids dividing by zero.
        if (!any)
            continue;
        const float length = std::sqrt(sum);
        for (std::size_t a = 0; a < 3; ++a)
            if (chosen[a])
                p.Coordinates[a] /= length;
    }
}

void VectorTranslation::translateSeries(std::vector<TGraphRec>& rows,
                                        const std::vector<std::vector<std::int32_t>>& series,
                                        const std::array<bool, 3>& chosen, bool unit) {
    bool any = false;
    for (const auto& s : series)
        any = any || s.size() >= 2;
    // Without a series long enough to give a step, the points keep their places instead of all
    // collapsing to the origin.
    if (!any)
        return;
    for (const auto& s : series)
        if (s.size() >= 2)
            walk(rows, s, chosen);
    // This must follow the walks, since they set the marks it reads.
    for (TGraphRec& p : rows)
        if (!p.VectorEnd)
            p.Coordinates = {0.0f, 0.0f, 0.0f};
    if (unit)
        scaleToUnit(rows, chosen);
}

void VectorTranslation::translateRowPattern(std::vector<TGraphRec>& rows,
                                            const std::vector<std::vector<std::int32_t>>& series,
                                            const std::array<bool, 3>& chosen, bool unit) {
    for (const auto& s : series)
        walk(rows, s, chosen);
    if (unit)
        scaleToUnit(rows, chosen);
}

} // namespace graphs
