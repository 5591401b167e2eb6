/*
 * Builds the names and the order of both sides, then checks their counts against the main matrix.
 * The axis count is settled over both files first, because ranking either side needs it. Names
 * stay in item order while the order object is sorted, so a name is looked up through the item at
 * a position, not by the position itself.
 */
#include "graphs/dendrogram/core/OrderedMatrixSides.h"

#include <algorithm>

namespace graphs {

OrderedMatrixSides
OrderedMatrixSides::build(const std::array<const GraphPointSet*, 2>& sets, int mainRows, int mainColumns,
                          const std::function<std::vector<std::string>(int side)>& mainNames) {
    OrderedMatrixSides s;
    for (const GraphPointSet* set : sets) {
        if (!set)
            continue;
        if (set->hasSecondAxis)
            s.axisCount = std::max(s.axisCount, 2);
        if (set->hasThirdAxis)
            s.axisCount = 3;
    }
    const int mainCounts[2] = {mainRows, mainColumns};
    for (int side = 0; side < 2; ++side) {
        const GraphPointSet* set = sets[static_cast<std::size_t>(side)];
        OrderedMatrixOrder& order = side == 0 ? s.rows : s.columns;
        std::vector<std::string>& names = side == 0 ? s.rowNames : s.columnNames;
        s.used[static_cast<std::size_t>(side)] = set != nullptr;
        if (set) {
            std::vector<std::array<float, 3>> scores;
            for (const TGraphRec& rec : set->points) {
                names.push_back(rec.Name);
                scores.push_back(rec.Scores);
            }
            order.assignScores(scores, s.axisCount);
        } else {
            if (mainNames)
                names = mainNames(side);
            // Cuts or pads the list with empty names, so that each item of the matrix has an entry
            // even when no names were supplied.
            names.resize(static_cast<std::size_t>(mainCounts[side]));
            order.assignNatural(mainCounts[side]);
        }
    }
    // Rows are checked first, and a mismatch there hides one in the columns. A side without a file
    // took its count from the matrix.
    if (s.used[0] && s.rows.count() != mainRows)
        s.sizeMessage =
            "Rows of main matrix of " + std::to_string(mainRows) + " does not match rows of graph file.";
    else if (s.used[1] && s.columns.count() != mainColumns)
        s.sizeMessage = "Columns of main matrix of " + std::to_string(mainColumns) + " does not match " +
                        std::to_string(s.columns.count()) + " columns of graph file.";
    return s;
}

} // namespace graphs
