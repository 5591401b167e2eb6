/*
 * Ranks items separately on up to three axes inside one shared array of records. assignNatural
 * gives each record its own index on all axes, and assignScores then loads the scores and sorts
 * one axis at a time. After that a record is a position, not an item: its three entries may name
 * three different items.
 */
#include "graphs/dendrogram/core/OrderedMatrixOrder.h"

#include <algorithm>
#include <utility>

namespace graphs {

void OrderedMatrixOrder::assignNatural(int count) {
    records_.assign(static_cast<std::size_t>(std::max(0, count)), OrderRecord{});
    for (std::size_t i = 0; i < records_.size(); ++i)
        records_[i].item = {static_cast<std::int32_t>(i), static_cast<std::int32_t>(i),
                            static_cast<std::int32_t>(i)};
}

void OrderedMatrixOrder::assignScores(const std::vector<std::array<float, 3>>& scores, int axes) {
    assignNatural(static_cast<int>(scores.size()));
    for (std::size_t i = 0; i < scores.size(); ++i)
        records_[i].score = scores[i];
    // Scores 5, 1, 3 on an axis leave the items there as 1, 2, 0; the other axes are untouched.
    for (int k = 0; k < axes && k < 3; ++k)
        if (records_.size() > 1)
            sort(k, 0, count() - 1);
}

void OrderedMatrixOrder::sort(int k, int lo, int hi) {
    const auto ks = static_cast<std::size_t>(k);
    const float pivot = records_[static_cast<std::size_t>((lo + hi) / 2)].score[ks];
    int i = lo, j = hi;
    while (i <= j) {
        while (records_[static_cast<std::size_t>(i)].score[ks] < pivot)
            ++i;
        // Neither scan needs a bounds check: the pivot value, or an element already swapped, stops
        // it.
        while (records_[static_cast<std::size_t>(j)].score[ks] > pivot)
            --j;
        if (i <= j) {
            OrderRecord& a = records_[static_cast<std::size_t>(i)];
            OrderRecord& b = records_[static_cast<std::size_t>(j)];
            std::swap(a.item[ks], b.item[ks]);
            std::swap(a.score[ks], b.score[ks]);
            ++i;
            --j;
        }
    }
    if (lo < j)
        sort(k, lo, j);
    if (i < hi)
        sort(k, i, hi);
}

} // namespace graphs
