// The row group coding that all the cluster graph windows share: the
// categories of a grouping column of the second matrix give each row item
// a colour and a plot symbol, and the group legend its entries.
#pragma once

#include "graphs/dendrogram/DendrogramPainter.h"

#include <string>
#include <vector>

namespace graphs {

class DendrogramGroupStyle {
  public:
    enum class Result { Coded, NotCoded, TooMany };
    // Builds `style` for the rows from the column's cells (one per row item,
    // in file order). `categories` and `legendOrder` carry the legend order
    // the user chose over a rebuild: the order goes back to sorted when the
    // categories changed. Nothing is coded when coding is off in the
    // options, or the cells do not match the rows one to one.
    static Result build(const std::string& variableName, const std::vector<std::string>& cells, int rowCount,
                        std::vector<std::string>& categories, std::vector<int>& legendOrder,
                        DendrogramRowStyle& style);
};

} // namespace graphs
