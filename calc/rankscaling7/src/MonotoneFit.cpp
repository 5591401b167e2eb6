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

namespace rankscaling {

void MonotoneFit::allocate(std::int32_t n) {
    const auto size = static_cast<std::size_t>(n);
    stack_.assign(size, Block{});
    initialSize_.assign(size, 1);
    blockDistances_.assign(size, 0.0f);
    blockIdentifiers_.assign(size, 0);
    sortIndex_.assign(size, 0);
}

void MonotoneFit::rankTies(const float* diss, std::int32_t n) {
    ties_.clear();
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
}

void MonotoneFit::fit(float* dist, float* disp, const float* diss, std::int32_t n, std::int32_t* ids,
                      std::int32_t tieMode, std::int32_t& tieBlocks, std::int32_t& tiedElements) {
    rankTies(diss, n);
    fitRanked(dist, disp, n, ids, tieMode, tieBlocks, tiedElements);
}

void MonotoneFit::fitRanked(float* dist, float* disp, std::int32_t n, std::int32_t* ids, std::int32_t tieMode,
                            std::int32_t& tieBlocks, std::int32_t& tiedElements) {
    tieBlocks = 0;
    tiedElements = 0;
    equalTiedDistances_ = false;
    std::int32_t* initial = initialSize_.data();
    std::copy(dist, dist + n, disp);
    if (tieMode == calc::MonotSecondaryTies)
        std::fill(initial, initial + n, 1);

    // Tie pass.
    for (const TieBlock& tie : ties_) {
        const std::int32_t i = tie.start, e = tie.end;
        const std::int32_t length = e - i + 1;
        ++tieBlocks;
        tiedElements += length;
        if (tieMode == calc::MonotSecondaryTies) {
            initial[i] = length;
            float sum = 0.0f;
            for (std::int32_t p = i; p <= e; ++p)
                sum += dist[p];
            disp[i + 1] = sum;
            disp[i] = sum / static_cast<float>(length);
        } else if (tieMode == calc::MonotPrimaryTies) {
            // A block already in non-decreasing order is what the index
            // sort would return unchanged (it never exchanges equal values).
            bool ordered = true;
            for (std::int32_t p = i; p < e && ordered; ++p)
                ordered = !(dist[p] - dist[p + 1] > 0.0f);
            if (!ordered) {
                float* bd = blockDistances_.data();
                std::int32_t* bi = blockIdentifiers_.data();
                for (std::int32_t p = 0; p < length; ++p) {
                    bd[p] = dist[i + p];
                    bi[p] = ids[i + p];
                }
                blockSort_.sort(bd, sortIndex_.data(), length);
                for (std::int32_t p = 0; p < length; ++p) {
                    dist[i + p] = bd[p];
                    ids[i + p] = bi[sortIndex_[static_cast<std::size_t>(p)] - 1];
                    disp[i + p] = bd[p];
                }
            }
            for (std::int32_t p = i; p < e && !equalTiedDistances_; ++p)
                equalTiedDistances_ = dist[p] == dist[p + 1];
        }
    }

    // Up-and-down blocks.
    const std::int32_t top = tieMode == calc::MonotSecondaryTies ? upAndDown(disp, n) : upAndDownSingles(disp, n);

    const Block* stack = stack_.data();
    for (std::int32_t b = 0; b < top; ++b) {
        const Block& blk = stack[b];
        for (std::int32_t p = blk.start; p < blk.start + blk.size; ++p)
            disp[p] = blk.mean;
    }
}

std::int32_t MonotoneFit::upAndDown(const float* disp, std::int32_t n) {
    const std::int32_t* initial = initialSize_.data();
    Block* stack = stack_.data();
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
// tie treatment): the next block is just disp[q], which saves the size
// lookups and keeps the loop short on the hot path of every iteration.
std::int32_t MonotoneFit::upAndDownSingles(const float* disp, std::int32_t n) {
    Block* stack = stack_.data();
    std::int32_t top = 0;
    std::int32_t k = 0;
    while (k < n) {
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
            if (top == 0 || stack[top - 1].mean < mean) {
                if (up)
                    break;
                continue;
            }
            const Block& prev = stack[top - 1];
            start = prev.start;
            size = prev.size + size;
            sum = prev.sum + sum;
            mean = sum / static_cast<float>(size);
            --top;
        }
        stack[top++] = Block{start, size, sum, mean};
        k = start + size;
    }
    return top;
}

} // namespace rankscaling
