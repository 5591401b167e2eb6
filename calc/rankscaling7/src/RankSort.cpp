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
        for (std::int32_t j = gap; j < n; ++j) {
            // Insertion of entry j along its gap chain, stopping at the
            // first entry in order; the subtraction is the comparison of the
            // shared sort. The shared sort moves the entry by exchanges; it
            // ends in the same place when the entries it passes are shifted
            // into a hole instead.
            const Entry moving = e[j];
            if (!(e[j - gap].value - moving.value > 0.0f))
                continue;
            std::int32_t i = j;
            do {
                e[i] = e[i - gap];
                i -= gap;
            } while (i >= gap && e[i - gap].value - moving.value > 0.0f);
            e[i] = moving;
        }
    }
    for (std::int32_t i = 0; i < n; ++i) {
        values[i] = e[i].value;
        index[i] = e[i].index;
    }
}

} // namespace rankscaling
