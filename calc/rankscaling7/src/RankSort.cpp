#include "rankscaling7/RankSort.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace rankscaling {

namespace {

// The insertions of one pass with this gap for the chains (positions of
// equal remainder modulo gap) from `first` to `last` - 1, row by row, so
// that each chain sees its entries in the order the whole pass gives them.
// Insertion of entry j along its chain stops at the first entry in order;
// the subtraction is the comparison of the shared sort. The shared sort
// moves the entry by exchanges; it ends in the same place when the entries
// it passes are shifted into a hole instead.
template <typename Entry>
void insertChains(Entry* e, std::int32_t n, std::int32_t gap, std::int32_t first, std::int32_t last) {
    for (std::int64_t row = gap; row < n; row += gap) {
        const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(row + last, n));
        for (auto j = static_cast<std::int32_t>(row + first); j < end; ++j) {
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
}

// Chains a thread takes at least: fewer would put threads on the same
// cache lines and cost more to start than they save.
constexpr std::int32_t ChainsPerThread = 256;

} // namespace

void RankSort::sort(float* values, std::int32_t* index, std::int32_t n, std::int32_t threads) {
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
        // The chains of one gap never meet, so a pass over many of them is
        // shared out in blocks of chains: the same exchanges, the same
        // permutation.
        const std::int32_t parts = std::min(threads, gap / ChainsPerThread);
        if (parts <= 1) {
            insertChains(e, n, gap, 0, gap);
            continue;
        }
        std::vector<std::thread> helpers;
        helpers.reserve(static_cast<std::size_t>(parts - 1));
        auto bound = [&](std::int32_t part) {
            return static_cast<std::int32_t>(static_cast<std::int64_t>(gap) * part / parts);
        };
        try {
            for (std::int32_t part = 1; part < parts; ++part)
                helpers.emplace_back(insertChains<Entry>, e, n, gap, bound(part), bound(part + 1));
        } catch (const std::system_error&) {
            // No thread to be had: this one does the rest.
            insertChains(e, n, gap, bound(static_cast<std::int32_t>(helpers.size()) + 1), gap);
        }
        insertChains(e, n, gap, 0, bound(1));
        for (std::thread& h : helpers)
            h.join();
    }
    for (std::int32_t i = 0; i < n; ++i) {
        values[i] = e[i].value;
        index[i] = e[i].index;
    }
}

} // namespace rankscaling
