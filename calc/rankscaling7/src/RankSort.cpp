#include "rankscaling7/RankSort.h"

namespace rankscaling {

void RankSort::sort(float* values, std::int32_t* index, std::int32_t n) {
    if (n <= 0)
        return;
    if (entries_.size() < static_cast<std::size_t>(n))
        entries_.resize(static_cast<std::size_t>(n));
    Entry* e = entries_.data();
    for (std::int32_t i = 0; i < n; ++i)
        e[i] = Entry{values[i], i + 1};
    std::int32_t gap = n;
    for (;;) {
        gap = static_cast<std::int32_t>(static_cast<float>(gap) * 0.5f);
        if (gap == 0)
            break;
        for (std::int32_t j = 0; j < n - gap; ++j) {
            // Insertion along the gap chain, stopping at the first pair in
            // order; the subtraction is the comparison of the shared sort.
            for (std::int32_t i = j; i >= 0; i -= gap) {
                if (!(e[i].value - e[i + gap].value > 0.0f))
                    break;
                const Entry t = e[i];
                e[i] = e[i + gap];
                e[i + gap] = t;
            }
        }
    }
    for (std::int32_t i = 0; i < n; ++i) {
        values[i] = e[i].value;
        index[i] = e[i].index;
    }
}

} // namespace rankscaling
