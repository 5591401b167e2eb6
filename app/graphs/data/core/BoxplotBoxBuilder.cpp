/*
 * Sorts the plotted rows into one bucket per combination of categories and turns each non-empty
 * bucket into a box. BuildBoxes lays all rows out in a single array with an offset table, and its
 * makeBox and empty helpers both read a bucket's extent from those offsets. The statistics
 * themselves come from ComputeBoxStatistics, which is handed each bucket already sorted by value.
 * OrderBoxesByLegend is a separate later step that rearranges finished boxes and relies on the
 * boxes of a group being adjacent, as BuildBoxes leaves them.
 */
#include "graphs/data/core/BoxplotBoxBuilder.h"

#include <algorithm>

namespace graphs {

namespace {

// A category beyond the end of the vector counts as shown, so an empty vector hides nothing.
bool hidden(const BoxplotBuildInput& in, int category) {
    const auto c = static_cast<std::size_t>(category);
    return c < in.HiddenLegendCategories.size() && in.HiddenLegendCategories[c];
}

} // namespace

BoxplotBoxes BuildBoxes(const BoxplotBuildInput& in) {
    BoxplotBoxes out;
    static const std::vector<std::string> noNames;
    const std::vector<std::string>& names = in.RowNames ? *in.RowNames : noNames;
    const std::vector<double>& values = *in.Values;
    const std::size_t n = values.size();
    // No values means no boxes and no missing combinations either, even when categories exist.
    if (n == 0)
        return out;
    const BoxplotCategoryList* legend = in.Legend;
    // A group variable without a legend variable is ignored, and all rows then form one box named
    // after the plotted variable.
    const BoxplotCategoryList* group = legend ? in.Group : nullptr;
    if (!legend) {
        TBoxArray all(n);
        for (std::size_t r = 0; r < n; ++r)
            all[r] = {values[r], static_cast<std::int32_t>(r)};
        SortBoxValues(all);
        TBoxPlotValuesRec box;
        box.Name = box.GroupName = in.VariableName;
        ComputeBoxStatistics(box, all, in.Measure, in.Cutoff, names);
        out.Boxes.push_back(std::move(box));
        return out;
    }
    const int la = legend->Count();
    const int gb = group ? group->Count() : 1;
    const std::size_t buckets = static_cast<std::size_t>(la) * static_cast<std::size_t>(gb);
    // One pass counts the rows of every combination, a second lays them out
    // bucket by bucket in row order (a counting sort, so ties keep row order).
    std::size_t rows = std::min(n, legend->RowCategories.size());
    // Rows beyond the shortest of the lists are left out, so keyOf never reads past a category
    // list.
    if (group)
        rows = std::min(rows, group->RowCategories.size());
    // Numbers the combinations legend first: with 3 group categories, legend 2 and group 1 give 2
    // * 3 + 1 = 7. makeBox and empty repeat this formula, so all three must change together.
    auto keyOf = [&](std::size_t r) {
        const auto a = static_cast<std::size_t>(legend->RowCategories[r]);
        return group ? a * static_cast<std::size_t>(gb) + static_cast<std::size_t>(group->RowCategories[r])
                     : a;
    };
    // Counts go one slot higher than their key, so the running sum leaves start[k] at the bucket's
    // first row and start[k + 1] just past its last. Counts of 2, 0 and 3 become 0, 2, 2, 5, where
    // the equal pair marks the empty bucket.
    std::vector<std::size_t> start(buckets + 1, 0);
    for (std::size_t r = 0; r < rows; ++r)
        ++start[keyOf(r) + 1];
    for (std::size_t b = 0; b < buckets; ++b)
        start[b + 1] += start[b];
    TBoxArray laid(rows);
    {
        // The write positions advance in a copy, because start itself is still needed to find the
        // buckets afterwards.
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t r = 0; r < rows; ++r)
            laid[next[keyOf(r)]++] = {values[r], static_cast<std::int32_t>(r)};
    }
    auto makeBox = [&](int a, int b) {
        const std::size_t k =
            static_cast<std::size_t>(a) * static_cast<std::size_t>(gb) + static_cast<std::size_t>(b);
        // Each bucket is sorted where it lies: no copy of the values.
        const auto first = laid.begin() + static_cast<std::ptrdiff_t>(start[k]);
        const auto last = laid.begin() + static_cast<std::ptrdiff_t>(start[k + 1]);
        // Sorting moves rows only inside this bucket, so the offsets of the others stay valid.
        // Stability keeps equal values in row order.
        std::stable_sort(first, last,
                         [](const TBoxValue& x, const TBoxValue& y) { return x.Value < y.Value; });
        TBoxPlotValuesRec box;
        box.Name = legend->Names[static_cast<std::size_t>(a)];
        box.GroupName = group ? group->Names[static_cast<std::size_t>(b)] : box.Name;
        box.LegendCategory = a;
        // With one grouping variable each legend category is its own group, so each box gets a
        // distinct group category and its own label.
        box.GroupCategory = group ? b : a;
        ComputeBoxStatistics(box, laid.data() + start[k], start[k + 1] - start[k], in.Measure, in.Cutoff,
                             names);
        return box;
    };
    auto empty = [&](int a, int b) {
        const std::size_t k =
            static_cast<std::size_t>(a) * static_cast<std::size_t>(gb) + static_cast<std::size_t>(b);
        return start[k] == start[k + 1];
    };
    if (!group) {
        for (int a = 0; a < la; ++a) {
            if (hidden(in, a))
                continue;
            if (empty(a, 0)) {
                out.MissingBoxes.push_back(
                    {in.LegendVariableName, legend->Names[static_cast<std::size_t>(a)]});
                continue;
            }
            out.Boxes.push_back(makeBox(a, 0));
            out.Boxes.back().HasGroupLabel = true;
        }
        // Each box is a group here, so 4 boxes have 3 boundaries; the lower limit of 0 covers the
        // case of no boxes.
        out.GroupBoundaries = std::max(0, static_cast<int>(out.Boxes.size()) - 1);
        return out;
    }
    // The missing combinations in the order of a walk by legend category,
    // the boxes group by group (legend order within each group).
    for (int a = 0; a < la; ++a) {
        // Hidden categories are skipped before the emptiness test, so they are not reported as
        // missing.
        if (hidden(in, a))
            continue;
        for (int b = 0; b < gb; ++b)
            if (empty(a, b))
                out.MissingBoxes.push_back({in.GroupVariableName, group->Names[static_cast<std::size_t>(b)],
                                            in.LegendVariableName,
                                            legend->Names[static_cast<std::size_t>(a)]});
    }
    for (int b = 0; b < gb; ++b) {
        bool any = false;
        for (int a = 0; a < la; ++a) {
            if (hidden(in, a) || empty(a, b))
                continue;
            out.Boxes.push_back(makeBox(a, b));
            any = true;
        }
        // The label goes on the group's last box. Without the check, a group with no boxes would
        // mark the previous group's box, or call back() on an empty vector.
        if (any)
            out.Boxes.back().HasGroupLabel = true;
    }
    // Counted from the finished boxes, so a group that produced none adds no boundary.
    for (std::size_t i = 1; i < out.Boxes.size(); ++i)
        if (out.Boxes[i].GroupCategory != out.Boxes[i - 1].GroupCategory)
            ++out.GroupBoundaries;
    return out;
}

void OrderBoxesByLegend(std::vector<TBoxPlotValuesRec>& boxes, const std::array<int, 32>& legendOrder) {
    // Inverts the order list into a position per category: an order starting 2, 0, 1 gives
    // category 2 rank 0, category 0 rank 1 and category 1 rank 2. Entries outside 0 to 31 are
    // skipped, and a category not listed keeps rank 32 and sorts last.
    std::array<int, 32> rank{};
    rank.fill(32);
    for (int i = 0; i < 32; ++i)
        if (legendOrder[static_cast<std::size_t>(i)] >= 0 && legendOrder[static_cast<std::size_t>(i)] < 32)
            rank[static_cast<std::size_t>(legendOrder[static_cast<std::size_t>(i)])] = i;
    std::size_t first = 0;
    while (first < boxes.size()) {
        std::size_t last = first;
        while (last + 1 < boxes.size() && boxes[last + 1].GroupCategory == boxes[first].GroupCategory)
            ++last;
        std::stable_sort(boxes.begin() + static_cast<std::ptrdiff_t>(first),
                         boxes.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                         [&](const TBoxPlotValuesRec& x, const TBoxPlotValuesRec& y) {
                             // The mask keeps the index inside the 32 ranks.
                             return rank[static_cast<std::size_t>(x.LegendCategory & 31)] <
                                    rank[static_cast<std::size_t>(y.LegendCategory & 31)];
                         });
        // Sorting may carry the labelled box away from the end of its run. The geometry centres a
        // label between the run's first box and the labelled one, so the flag has to return to the
        // last box.
        bool label = false;
        for (std::size_t i = first; i <= last; ++i) {
            label = label || boxes[i].HasGroupLabel;
            boxes[i].HasGroupLabel = false;
        }
        boxes[last].HasGroupLabel = label;
        first = last + 1;
    }
}

} // namespace graphs
