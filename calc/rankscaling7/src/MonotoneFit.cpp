// Kruskal's (1964b) up-and-down blocks isotonic regression, replayed on a
// stack. At the current block the shared kernel tries, round after round,
// to merge with the next block (when its mean is not below ours) and then
// with the previous one (when its mean is not below ours), until a round
// makes neither merge. Blocks left of the current one are settled and
// non-decreasing, so they live on a stack; blocks to the right are still
// the initial ones (single positions, or whole tie blocks in the secondary
// treatment). Sums are formed as prev + current and current + next, means
// as sum / size, all in single precision, exactly as the kernel forms them.
#include "rankscaling7/MonotoneFit.h"

#include "calc/MonotoneRegression.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rankscaling {

namespace {
// Tie blocks up to this length are sorted by insertion, longer ones by a
// comparison sort.
constexpr std::int32_t ShortTieBlock = 16;
// From this length on a tie block is sorted by its distances' bits (see
// radixSort), not by comparisons.
constexpr std::int32_t RadixTieBlock = 1024;
// From this length on the order of equal distances in a tie block is the
// order they came in (see sortLongTieBlock).
constexpr std::int32_t LongTieBlock = 1 << 16;

// The distance's bits as an unsigned key in the order of the values, both
// zeros alike (the index sort's comparison a - b > 0 takes them as equal).
inline std::uint32_t orderKey(float v) {
    std::uint32_t u = std::bit_cast<std::uint32_t>(v);
    if (u == 0x80000000u)
        u = 0;
    return (u & 0x80000000u) != 0 ? ~u : (u | 0x80000000u);
}
} // namespace

void MonotoneFit::allocate(std::int32_t n) {
    const auto size = static_cast<std::size_t>(std::max(n, 1));
    stack_.reset(new Block[size]);
    initialSize_.clear();
    sortEntries_.clear();
    blockDistances_.clear();
    blockIdentifiers_.clear();
    sortIndex_.clear();
}

void MonotoneFit::rankTies(const float* diss, std::int32_t n) {
    ties_.clear();
    reorderedCount_ = 0;
    // Counted first, so that the list is allocated once at its size: grown
    // by doubling it would touch about twice the pages it keeps.
    std::size_t blocks = 0;
    for (std::int32_t i = 0; i + 1 < n; ++i)
        blocks += diss[i + 1] == diss[i] && (i == 0 || diss[i - 1] != diss[i]);
    ties_.reserve(blocks);
    for (std::int32_t i = 0; i + 1 < n;) {
        if (diss[i + 1] != diss[i]) {
            ++i;
            continue;
        }
        std::int32_t e = i + 1;
        while (e + 1 < n && diss[e + 1] == diss[i])
            ++e;
        ties_.push_back(TieBlock{i, e});
        i = e + 1;
    }
    tiedElements_ = 0;
    tiedWithNext_.assign((static_cast<std::size_t>(n) + 63) / 64, 0);
    std::size_t longest = 0;
    for (const TieBlock& tie : ties_) {
        tiedElements_ += tie.end - tie.start + 1;
        longest = std::max(longest, static_cast<std::size_t>(tie.end - tie.start + 1));
        // Bits tie.start .. tie.end - 1, whole words at a time: a block can
        // hold nearly all the pairs.
        const auto from = static_cast<std::size_t>(tie.start), to = static_cast<std::size_t>(tie.end);
        const std::size_t first = from >> 6, last = (to - 1) >> 6;
        const std::uint64_t head = ~std::uint64_t{0} << (from & 63);
        const std::uint64_t tail = ~std::uint64_t{0} >> (63 - ((to - 1) & 63));
        if (first == last) {
            tiedWithNext_[first] |= head & tail;
        } else {
            tiedWithNext_[first] |= head;
            std::fill(tiedWithNext_.begin() + static_cast<std::ptrdiff_t>(first + 1),
                      tiedWithNext_.begin() + static_cast<std::ptrdiff_t>(last), ~std::uint64_t{0});
            tiedWithNext_[last] |= tail;
        }
    }
    // Written only where a fit reorders a block: pages no fit reaches stay
    // free.
    if (reorderedCapacity_ < ties_.size()) {
        reordered_.reset(new TieBlock[ties_.size()]);
        reorderedCapacity_ = ties_.size();
    }
    // The sort of long tie blocks gets its storage here, before the fits
    // of a run, not in the middle of one.
    if (longest > static_cast<std::size_t>(ShortTieBlock) && sortEntries_.size() < longest)
        sortEntries_.resize(longest);
}

void MonotoneFit::prepareFits(std::int32_t n, std::int32_t tieMode) {
    if (tieMode == calc::MonotSecondaryTies && initialSize_.size() < static_cast<std::size_t>(n))
        initialSize_.resize(static_cast<std::size_t>(n));
}

void MonotoneFit::fit(float* dist, float* disp, const float* diss, std::int32_t n, std::int32_t* ids,
                      std::int32_t tieMode, std::int32_t& tieBlocks, std::int32_t& tiedElements) {
    rankTies(diss, n);
    fitRanked(dist, disp, n, ids, tieMode, tieBlocks, tiedElements);
}

float MonotoneFit::fitRankedWithStress(float* dist, float* disp, std::int32_t n, std::int32_t* ids,
                                       std::int32_t tieMode, std::int32_t& tieBlocks,
                                       std::int32_t& tiedElements, float& rawE, float& rawD) {
    fillWithStress_ = true;
    fitRankedAs(dist, disp, n, ids, tieMode, tieBlocks, tiedElements);
    fillWithStress_ = false;
    rawE = rawE_;
    rawD = rawD_;
    return rawD_ > 0.0f ? std::sqrt(rawE_ / rawD_) : 0.0f;
}

float MonotoneFit::fitRankedWithStress(float* dist, float* disp, std::int32_t n, PairRows* rows,
                                       std::int32_t tieMode, std::int32_t& tieBlocks,
                                       std::int32_t& tiedElements, float& rawE, float& rawD) {
    fillWithStress_ = true;
    fitRankedAs(dist, disp, n, rows, tieMode, tieBlocks, tiedElements);
    fillWithStress_ = false;
    rawE = rawE_;
    rawD = rawD_;
    return rawD_ > 0.0f ? std::sqrt(rawE_ / rawD_) : 0.0f;
}

void MonotoneFit::fitRanked(float* dist, float* disp, std::int32_t n, std::int32_t* ids, std::int32_t tieMode,
                            std::int32_t& tieBlocks, std::int32_t& tiedElements) {
    fitRankedAs(dist, disp, n, ids, tieMode, tieBlocks, tiedElements);
}

template <typename Id>
void MonotoneFit::fitRankedAs(float* dist, float* disp, std::int32_t n, Id* ids, std::int32_t tieMode,
                              std::int32_t& tieBlocks, std::int32_t& tiedElements) {
    tieBlocks = 0;
    tiedElements = 0;
    equalTiedDistances_ = false;
    reorderedCount_ = 0;
    const bool secondary = tieMode == calc::MonotSecondaryTies;
    if (secondary && initialSize_.size() < static_cast<std::size_t>(n))
        initialSize_.resize(static_cast<std::size_t>(n));
    std::int32_t* initial = initialSize_.data();
    // Without the secondary treatment every initial block is one position
    // and its value is the (tie-sorted) distance there, so the rounds read
    // the distances directly and only the final means are written.
    if (secondary) {
        std::copy(dist, dist + n, disp);
        std::fill(initial, initial + n, 1);
    }

    // Tie pass.
    tieBlocks = static_cast<std::int32_t>(ties_.size());
    tiedElements = tiedElements_;
    if (secondary) {
        for (const TieBlock& tie : ties_) {
            const std::int32_t i = tie.start, e = tie.end;
            const std::int32_t length = e - i + 1;
            initial[i] = length;
            float sum = 0.0f;
            for (std::int32_t p = i; p <= e; ++p)
                sum += dist[p];
            disp[i + 1] = sum;
            disp[i] = sum / static_cast<float>(length);
        }
    } else if (tieMode == calc::MonotPrimaryTies) {
        primaryTiePass(dist, ids, n);
    }

    // Up-and-down blocks.
    const std::int32_t top = secondary ? upAndDown(disp, n) : upAndDownSingles(dist, n);

    // Positions between the blocks on the stack (only the single-position
    // rounds leave any) are blocks of their own: the fit there is the
    // distance itself.
    const Block* stack = stack_.get();
    if (!fillWithStress_) {
        std::int32_t p = 0;
        for (std::int32_t b = 0; b < top; ++b) {
            const Block& blk = stack[b];
            for (; p < blk.start; ++p)
                disp[p] = dist[p];
            std::fill(disp + blk.start, disp + blk.start + blk.size, blk.mean);
            p = blk.start + blk.size;
        }
        for (; p < n; ++p)
            disp[p] = dist[p];
        return;
    }
    // The disparities together with the two sums of stress formula 1, in
    // pair order exactly as kruskalStress forms them, while the distances
    // are still in cache.
    float e = 0.0f, dd = 0.0f;
    std::int32_t p = 0;
    auto singles = [&](std::int32_t end) {
        for (; p < end; ++p) {
            const float v = dist[p];
            disp[p] = v;
            const float diff = v - v;
            e += diff * diff;
            dd += v * v;
        }
    };
    for (std::int32_t b = 0; b < top; ++b) {
        const Block& blk = stack[b];
        singles(blk.start);
        const float mean = blk.mean;
        for (; p < blk.start + blk.size; ++p) {
            disp[p] = mean;
            const float diff = dist[p] - mean;
            e += diff * diff;
            dd += dist[p] * dist[p];
        }
    }
    singles(n);
    rawE_ = e;
    rawD_ = dd;
}

// The primary treatment of ties: each tie block's distances sorted
// ascending with their identifiers, as the index sort orders them (it
// exchanges two entries only when a - b > 0, so equal values keep their
// order, and it leaves a block that is in order as it is). One pass over
// all positions marks, 64 at a time, where a distance is above the next one
// and where two are equal; only tie blocks with a descent inside them are
// sorted, so the blocks already in order (most of them, once the
// configuration settles) cost nothing more. Blocks of two or three
// positions are sorted by compare-exchanges, which are exactly the index
// sort's exchanges there (it is a plain insertion sort for them).
template <typename Id> void MonotoneFit::primaryTiePass(float* dist, Id* ids, std::int32_t n) {
    auto exchange = [dist, ids](std::int32_t a, std::int32_t b) {
        if (dist[a] - dist[b] > 0.0f) {
            std::swap(dist[a], dist[b]);
            std::swap(ids[a], ids[b]);
        }
    };
    TieBlock* moved = reordered_.get();
    const TieBlock* ties = ties_.data();
    std::int32_t count = 0;
    std::size_t block = 0;
    std::int32_t sortedUpTo = 0; // positions below were sorted with their block
    bool equal = false;
    const std::size_t words = tiedWithNext_.size();
    for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t linked = tiedWithNext_[w];
        if (linked == 0)
            continue;
        const auto base = static_cast<std::int32_t>(w * 64);
        std::uint64_t descent = 0, same = 0;
        std::int32_t q = 0;
#if defined(__SSE2__)
        if (base + 64 < n) {
            const __m128 zero = _mm_setzero_ps();
            for (; q < 64; q += 4) {
                const __m128 here = _mm_loadu_ps(dist + base + q);
                const __m128 next = _mm_loadu_ps(dist + base + q + 1);
                descent |=
                    static_cast<std::uint64_t>(_mm_movemask_ps(_mm_cmpgt_ps(_mm_sub_ps(here, next), zero)))
                    << q;
                same |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_cmpeq_ps(here, next))) << q;
            }
        }
#endif
        for (; q < 64 && base + q + 1 < n; ++q) {
            const float here = dist[base + q], next = dist[base + q + 1];
            descent |= static_cast<std::uint64_t>(here - next > 0.0f) << q;
            same |= static_cast<std::uint64_t>(here == next) << q;
        }
        std::uint64_t pending = descent & linked;
        if (sortedUpTo > base)
            pending &= sortedUpTo - base >= 64 ? 0 : ~std::uint64_t{0} << (sortedUpTo - base);
        // Equal neighbours in a block stay neighbours when it is sorted.
        equal |= (same & linked) != 0;
        while (pending != 0) {
            const std::int32_t p = base + __builtin_ctzll(pending);
            while (ties[block].end <= p)
                ++block;
            const TieBlock tie = ties[block];
            const std::int32_t i = tie.start, length = tie.end - tie.start + 1;
            if (length == 2) {
                std::swap(dist[i], dist[i + 1]);
                std::swap(ids[i], ids[i + 1]);
            } else if (length == 3) {
                exchange(i, i + 1);
                exchange(i + 1, i + 2);
                exchange(i, i + 1);
            } else {
                sortTieBlock(dist + i, ids + i, length);
            }
            for (std::int32_t r = i; r < tie.end; ++r)
                equal |= dist[r] == dist[r + 1];
            moved[count++] = tie;
            sortedUpTo = tie.end;
            pending &= tie.end - base >= 64 ? 0 : ~std::uint64_t{0} << (tie.end - base);
        }
    }
    reorderedCount_ = count;
    equalTiedDistances_ = equal;
}

// Sorts the distances of one tie block ascending and carries the
// identifiers along, as the index sort would. The index sort's result is
// unique, and any correct sort gives it, when the block's distances all
// differ; with at most three positions it is a plain insertion sort, whose
// exchanges a straight insertion sort repeats exactly. Short blocks are
// sorted by insertion, long ones (a tie block can hold hundreds of
// thousands of pairs, such as all pairs of rows that share nothing) by a
// sort of value and identifier side by side (by comparisons, or from a
// thousand positions on by the values' bits). Otherwise equal
// distances may end in an order only the index sort's own exchanges
// produce, so the block is sorted again from its original order with it.
template <typename Id> void MonotoneFit::sortTieBlock(float* dist, Id* ids, std::int32_t length) {
    constexpr std::int32_t Short = ShortTieBlock;
    if (length <= Short) {
        float bd[Short];
        std::int32_t bi[Short];
        for (std::int32_t p = 0; p < length; ++p) {
            bd[p] = dist[p];
            bi[p] = std::bit_cast<std::int32_t>(ids[p]);
        }
        for (std::int32_t p = 1; p < length; ++p) {
            const float value = dist[p];
            const Id id = ids[p];
            std::int32_t q = p;
            // The comparison of the index sort (a - b > 0), which is a > b.
            for (; q > 0 && dist[q - 1] - value > 0.0f; --q) {
                dist[q] = dist[q - 1];
                ids[q] = ids[q - 1];
            }
            dist[q] = value;
            ids[q] = id;
        }
        if (length <= 3)
            return;
        bool distinct = true;
        for (std::int32_t p = 0; p + 1 < length && distinct; ++p)
            distinct = dist[p] < dist[p + 1];
        if (distinct)
            return;
        std::int32_t index[Short];
        blockSort_.sort(bd, index, length);
        for (std::int32_t p = 0; p < length; ++p) {
            dist[p] = bd[p];
            ids[p] = std::bit_cast<Id>(bi[index[p] - 1]);
        }
        return;
    }
    const auto size = static_cast<std::size_t>(length);
    if (std::none_of(dist, dist + length, [](float v) { return std::isnan(v); })) {
        if (length >= LongTieBlock) {
            sortLongTieBlock(dist, ids, length);
            return;
        }
        if (sortEntries_.size() < size)
            sortEntries_.resize(size);
        SortEntry* e = sortEntries_.data();
        for (std::int32_t p = 0; p < length; ++p)
            e[p] = SortEntry{dist[p], std::bit_cast<std::int32_t>(ids[p])};
        if (length >= RadixTieBlock) {
            if (radixScratch_.size() < size)
                radixScratch_.resize(size);
            e = radixSort(e, radixScratch_.data(), length);
        } else {
            std::sort(e, e + length,
                      [](const SortEntry& a, const SortEntry& b) { return a.value < b.value; });
        }
        bool distinct = true;
        for (std::int32_t p = 0; p + 1 < length && distinct; ++p)
            distinct = e[p].value < e[p + 1].value;
        if (distinct) {
            for (std::int32_t p = 0; p < length; ++p) {
                dist[p] = e[p].value;
                ids[p] = std::bit_cast<Id>(e[p].id);
            }
            return;
        }
    }
    if (blockDistances_.size() < size) {
        blockDistances_.resize(size);
        blockIdentifiers_.resize(size);
        sortIndex_.resize(size);
    }
    float* bd = blockDistances_.data();
    std::int32_t* bi = blockIdentifiers_.data();
    for (std::int32_t p = 0; p < length; ++p) {
        bd[p] = dist[p];
        bi[p] = std::bit_cast<std::int32_t>(ids[p]);
    }
    blockSort_.sort(bd, sortIndex_.data(), length);
    for (std::int32_t p = 0; p < length; ++p) {
        dist[p] = bd[p];
        ids[p] = std::bit_cast<Id>(bi[sortIndex_[static_cast<std::size_t>(p)] - 1]);
    }
}

// A long tie block (all pairs of rows that share no species, say: nearly
// all pairs of a large sparse table) is sorted by a stable radix sort of
// the distances' bits, a byte at a time: a few passes over it, whatever its
// length, where the index sort's
// diminishing increments would take minutes on tens of millions of pairs
// and a comparison sort several seconds. Its result is the index sort's
// wherever the block's distances all differ; equal distances keep the
// order they came in, where the index sort's exchanges would leave them in
// an order of their own. Equal neighbours end in one block of the fit (but
// for a mean rounded below them), so that order decides little more than
// which of the equal pairs comes first where the sums of the gradient are
// formed: their last bits.
template <typename Id> void MonotoneFit::sortLongTieBlock(float* dist, Id* ids, std::int32_t length) {
    const auto size = static_cast<std::size_t>(length);
    if (sortEntries_.size() < size)
        sortEntries_.resize(size);
    if (radixScratch_.size() < size)
        radixScratch_.resize(size);
    SortEntry* e = sortEntries_.data();
    for (std::int32_t p = 0; p < length; ++p)
        e[p] = SortEntry{dist[p], std::bit_cast<std::int32_t>(ids[p])};
    e = radixSort(e, radixScratch_.data(), length);
    for (std::int32_t p = 0; p < length; ++p) {
        dist[p] = e[p].value;
        ids[p] = std::bit_cast<Id>(e[p].id);
    }
}

// Least significant byte first, each pass stable; a byte all keys share is
// passed over. Returns the array that holds the sorted entries.
MonotoneFit::SortEntry* MonotoneFit::radixSort(SortEntry* entries, SortEntry* scratch, std::int32_t length) {
    std::uint32_t counts[4][256] = {};
    for (std::int32_t p = 0; p < length; ++p) {
        const std::uint32_t key = orderKey(entries[p].value);
        ++counts[0][key & 0xffu];
        ++counts[1][(key >> 8) & 0xffu];
        ++counts[2][(key >> 16) & 0xffu];
        ++counts[3][key >> 24];
    }
    SortEntry* from = entries;
    SortEntry* to = scratch;
    const auto all = static_cast<std::uint32_t>(length);
    for (int digit = 0; digit < 4; ++digit) {
        std::uint32_t* count = counts[digit];
        if (std::any_of(count, count + 256, [all](std::uint32_t c) { return c == all; }))
            continue;
        std::uint32_t start = 0;
        for (int b = 0; b < 256; ++b)
            start += std::exchange(count[b], start);
        const int shift = 8 * digit;
        for (std::int32_t p = 0; p < length; ++p)
            to[count[(orderKey(from[p].value) >> shift) & 0xffu]++] = from[p];
        std::swap(from, to);
    }
    return from;
}

std::int32_t MonotoneFit::upAndDown(const float* disp, std::int32_t n) {
    const std::int32_t* initial = initialSize_.data();
    Block* stack = stack_.get();
    std::int32_t top = 0; // settled blocks on the stack
    auto initialBlock = [&](std::int32_t start) {
        const std::int32_t size = initial[start];
        return Block{start, size, size == 1 ? disp[start] : disp[start + 1], disp[start]};
    };
    std::int32_t k = 0;
    while (k < n) {
        Block cur = initialBlock(k);
        for (;;) {
            bool up = true;
            const std::int32_t q = cur.start + cur.size;
            if (q < n && cur.start != n - 1) {
                const Block next = initialBlock(q);
                if (!(cur.mean < next.mean)) {
                    cur.sum = cur.sum + next.sum;
                    cur.size += next.size;
                    cur.mean = cur.sum / static_cast<float>(cur.size);
                    up = false;
                }
            }
            if (top == 0) {
                if (up)
                    break;
                continue;
            }
            const Block& prev = stack[top - 1];
            if (prev.mean < cur.mean) {
                if (up)
                    break;
                continue;
            }
            Block merged{prev.start, prev.size + cur.size, prev.sum + cur.sum, 0.0f};
            merged.mean = merged.sum / static_cast<float>(merged.size);
            --top;
            cur = merged;
        }
        stack[top++] = cur;
        k = cur.start + cur.size;
    }
    return top;
}

// The same rounds when every initial block is one position (no secondary
// tie treatment): the next block is just disp[q]. A block of one position
// is not pushed: the block below the current one is the last one pushed if
// that one ends where the current one starts, otherwise the single position
// there (its sum and mean are its value, so every sum and mean formed is the
// one the full stack forms). A run of positions each below the next, the
// first above the block under it, settles position by position without a
// merge, so such runs are passed over in one scan.
std::int32_t MonotoneFit::upAndDownSingles(const float* disp, std::int32_t n) {
    Block* stack = stack_.get();
    std::int32_t top = 0;
    std::int32_t k = 0;
    auto belowMean = [&](std::int32_t start) {
        return top > 0 && stack[top - 1].start + stack[top - 1].size == start ? stack[top - 1].mean
                                                                              : disp[start - 1];
    };
    while (k < n) {
        if (k > 0 && belowMean(k) < disp[k]) {
            while (k + 1 < n && disp[k] < disp[k + 1])
                ++k;
            if (k + 1 == n)
                return top;
        }
        std::int32_t start = k, size = 1;
        float sum = disp[k], mean = sum;
        for (;;) {
            bool up = true;
            const std::int32_t q = start + size;
            if (q < n) {
                const float next = disp[q];
                if (!(mean < next)) {
                    sum = sum + next;
                    ++size;
                    mean = sum / static_cast<float>(size);
                    up = false;
                }
            }
            if (start == 0 || belowMean(start) < mean) {
                if (up)
                    break;
                continue;
            }
            if (top > 0 && stack[top - 1].start + stack[top - 1].size == start) {
                const Block& prev = stack[top - 1];
                start = prev.start;
                size = prev.size + size;
                sum = prev.sum + sum;
                --top;
            } else {
                start -= 1;
                size += 1;
                sum = disp[start] + sum;
            }
            mean = sum / static_cast<float>(size);
        }
        if (size > 1)
            stack[top++] = Block{start, size, sum, mean};
        k = start + size;
    }
    return top;
}

} // namespace rankscaling
