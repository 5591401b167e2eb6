/*
 * Splits a run of row indices into equal groups, as consecutive blocks or as strided series, and
 * offers the group sizes that divide the rows evenly. It also reorders a list after a drag of
 * several selected items. The functions share no state; gridLines is built from two calls of
 * series.
 */
#include "graphs/ordination/core/RowPattern.h"

#include <algorithm>

namespace graphs {

// Proper divisors without 1 and rows itself: 12 gives 2, 3, 4, 6, and a prime gives an empty list.
std::vector<int> RowPattern::groupSizeChoices(int rows) {
    std::vector<int> out;
    for (int d = 2; d <= rows - 1; ++d)
        if (rows % d == 0)
            out.push_back(d);
    return out;
}

// The trivial size goes where it keeps the list ascending: 1 in front by time, rows at the end
// otherwise.
std::vector<int> RowPattern::observationItems(const std::vector<int>& choices, int rows, bool byTime) {
    std::vector<int> out;
    if (byTime)
        out.push_back(1);
    out.insert(out.end(), choices.begin(), choices.end());
    if (!byTime)
        out.push_back(rows);
    return out;
}

// With 12 rows, 3 becomes 4 and 4 becomes 3 again; a k that does not divide rows is returned
// unchanged.
int RowPattern::lengthUnderOtherGrouping(int k, int rows) {
    return k > 0 && rows > 0 && rows % k == 0 ? rows / k : k;
}

std::vector<std::vector<std::int32_t>> RowPattern::series(int rows, int k, bool byTime) {
    std::vector<std::vector<std::int32_t>> out;
    if (k <= 0 || rows <= 0)
        return out;
    // For 7 rows and k = 3 the blocks are 0 1 2, 3 4 5 and 6; by time the series are 0 3 6, 1 4
    // and 2 5.
    if (!byTime) {
        for (int start = 0; start < rows; start += k) {
            std::vector<std::int32_t> s;
            for (int r = start; r < std::min(rows, start + k); ++r)
                s.push_back(r);
            out.push_back(std::move(s));
        }
    } else {
        for (int s0 = 0; s0 < std::min(k, rows); ++s0) {
            std::vector<std::int32_t> s;
            for (int r = s0; r < rows; r += k)
                s.push_back(r);
            out.push_back(std::move(s));
        }
    }
    return out;
}

std::vector<std::vector<std::int32_t>> RowPattern::gridLines(int rows, int k) {
    std::vector<std::vector<std::int32_t>> out = series(rows, k, false);
    std::vector<std::vector<std::int32_t>> across = series(rows, k, true);
    out.insert(out.end(), across.begin(), across.end());
    return out;
}

void RowPattern::moveSelected(std::vector<std::int32_t>& items, std::vector<bool> selected, int dragStart,
                              int drop) {
    const int n = static_cast<int>(items.size());
    if (n == 0 || drop == dragStart)
        return;
    // Both vectors must have the same length, because move erases and inserts in them in step.
    selected.resize(items.size(), false);
    if (drop < 0 || drop >= n)
        drop = n - 1;
    // Checked again because an out-of-range drop has just become the last position.
    if (drop == dragStart)
        return;
    auto move = [&](int from, int to) {
        const std::int32_t v = items[static_cast<std::size_t>(from)];
        items.erase(items.begin() + from);
        selected.erase(selected.begin() + from);
        items.insert(items.begin() + to, v);
        selected.insert(selected.begin() + to, false); // a moved item loses its selection
    };
    // dragStart only decides the direction of the scan. Each move can shift another selected item
    // into position i, hence the inner while; it ends because every move clears one flag. Dragging
    // items 2 and 4 of 0 1 2 3 4 up to 0 gives 2 4 0 1 3, their order kept.
    if (drop < dragStart) {
        // From the last selected to the first, each to the drop position.
        for (int i = n - 1; i >= 0; --i)
            while (i < n && selected[static_cast<std::size_t>(i)])
                move(i, drop);
    } else {
        for (int i = 0; i < n; ++i)
            while (i < n && selected[static_cast<std::size_t>(i)])
                move(i, drop);
    }
}

} // namespace graphs
