// The rows and columns of the ordered matrix: each side in the order of the
// graph file open for it (its points' names and scores), or in the main
// matrix's own order with the matrix's names when no file is open, and the
// check that a file has as many points as the matrix has rows (columns).
#pragma once

#include "base/core/GraphFileReader.h"
#include "graphs/dendrogram/core/OrderedMatrixOrder.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace graphs {

struct OrderedMatrixSides {
    std::array<bool, 2> used{}; // a graph file orders the rows (0), the columns (1)
    int axisCount = 1;          // axes the files have, 1 to 3
    OrderedMatrixOrder rows, columns;
    std::vector<std::string> rowNames, columnNames; // by item
    // Why the sides do not fit the matrix (empty when they do).
    std::string sizeMessage;

    // `sets` holds the points read for each side (null: no file for it);
    // the names of a side without a file come from `mainNames(side)`.
    static OrderedMatrixSides build(const std::array<const GraphPointSet*, 2>& sets, int mainRows,
                                    int mainColumns,
                                    const std::function<std::vector<std::string>(int side)>& mainNames);
};

} // namespace graphs
