#include "matrix/core/NameSearch.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace tavrel::app {

bool NameSearch::FindDuplicates(const std::vector<std::string>& names, std::vector<NamePair>& pairs,
                                std::uint64_t& count, const Progress& progress, std::size_t cap) {
    pairs.clear();
    count = 0;
    const std::size_t n = names.size();
    if (n < 2)
        return true;
    // Positions sorted by name, equal names by position: each run of equal
    // names is one group, its members in ascending position.
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&names](std::uint32_t x, std::uint32_t y) {
        const int c = std::string_view(names[x]).compare(names[y]);
        return c != 0 ? c < 0 : x < y;
    });
    if (progress && !progress(500, 0))
        return false;
    // The next member of each name's group (n when it is the last).
    std::vector<std::uint32_t> next(n, static_cast<std::uint32_t>(n));
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (names[order[k]] == names[order[k + 1]])
            next[order[k]] = order[k + 1];
    }
    // Counting: a group of g members gives g (g - 1) / 2 pairs.
    for (std::size_t k = 0; k < n;) {
        std::size_t m = k + 1;
        while (m < n && next[order[m - 1]] == order[m])
            ++m;
        const std::uint64_t g = m - k;
        count += g * (g - 1) / 2;
        k = m;
    }
    // Listing in (i, j) order, up to the cap.
    const std::size_t step = std::max<std::size_t>(n / 100, 1);
    for (std::size_t i = 0; i < n && pairs.size() < cap; ++i) {
        for (std::uint32_t j = next[i]; j < n && pairs.size() < cap; j = next[j])
            pairs.push_back({i, j});
        if (progress && i % step == 0 && !progress(500 + static_cast<int>(i * 500 / n), count)) {
            pairs.clear();
            count = 0;
            return false;
        }
    }
    return true;
}

std::vector<std::size_t> NameSearch::FindUnmatched(const std::vector<std::string>& a,
                                                   const std::vector<std::string>& b) {
    std::vector<std::size_t> positions;
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            positions.push_back(i);
    return positions;
}

} // namespace tavrel::app
