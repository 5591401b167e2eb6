// Builds the boxes of the box plot from the plotted values and up to two
// grouping variables: one box per combination of categories that has rows,
// grouped along the axis by the group variable and, within a group, in
// legend-category order; the combinations without rows are listed.
#pragma once

#include "graphs/data/core/BoxplotCategoryList.h"
#include "graphs/data/core/BoxplotStatistics.h"

#include <array>
#include <string>
#include <vector>

namespace graphs {

struct BoxplotBuildInput {
    const std::vector<double>* Values = nullptr;
    const std::vector<std::string>* RowNames = nullptr;
    std::string VariableName;
    // Nullptr when not in use. With one grouping variable pass it as the
    // legend variable only.
    const BoxplotCategoryList* Legend = nullptr;
    const BoxplotCategoryList* Group = nullptr;
    std::string LegendVariableName, GroupVariableName;
    std::vector<bool> HiddenLegendCategories; // indexed by legend category
    int Measure = 0;
    double Cutoff = 1.5;
};

struct BoxplotBoxes {
    std::vector<TBoxPlotValuesRec> Boxes;
    // The combinations without rows, in order of discovery, each as its
    // fields: variable and category, or group variable, group category,
    // legend variable and legend category.
    std::vector<std::vector<std::string>> MissingBoxes;
    int GroupBoundaries = 0;
};

// The rows are bucketed by category in one pass and each bucket is sorted
// with a stable O(n log n) sort.
BoxplotBoxes BuildBoxes(const BoxplotBuildInput& in);

// Within each run of boxes of one group, puts the boxes in the order in
// which their legend categories stand in `legendOrder`, and moves the
// group's label to the run's last box.
void OrderBoxesByLegend(std::vector<TBoxPlotValuesRec>& boxes, const std::array<int, 32>& legendOrder);

} // namespace graphs
