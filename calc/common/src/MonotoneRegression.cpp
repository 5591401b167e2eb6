// Kruskal, J.B. (1964) Nonmetric multidimensional scaling: a numerical
// method. Psychometrika 29: 115-129 (the up-and-down blocks algorithm of
// monotone regression). All sums and means are single precision: the kernel
// runs over n(n-1)/2 pairs in every iteration, and the merge order with its
// single-precision running sums decides the last bits of the disparities.
#include "calc/MonotoneRegression.h"

#include "calc/ErrorReport.h"
#include "calc/TextFile.h"

namespace calc {
namespace {

// 1-based view of a 0-based vector, so the block bookkeeping reads as the
// position numbers it stores.
template <typename T> struct OneBased {
    T* p;
    T& operator()(std::int32_t i) const { return p[i - 1]; }
};

constexpr std::int32_t ZeroBlockSize = 174;
constexpr std::int32_t NegativeMarker = 116;

std::int32_t zeroSize(const char* routine, TextFile& out, std::int32_t& status) {
    out.writeLine(std::string(" Error in subroutine ") + routine + ", attempt to divide by zero.");
    status = ZeroBlockSize;
    return status;
}

std::int32_t negativeMarker(std::int32_t& status) {
    status = NegativeMarker;
    return ERRREPORT(NegativeMarker, 0, 0, errName());
}

// Size of the block starting at position k (1 for marker 0).
inline std::int32_t blockSize(std::int32_t marker) {
    return marker > 0 ? marker : 1;
}

// Sum of a block: a one-position block holds its value, a longer one its sum
// at its second position.
inline float blockSum(const OneBased<float>& disp, std::int32_t start, std::int32_t size) {
    return size == 1 ? disp(start) : disp(start + 1);
}

// Pools the block at left with the adjacent block at right: the sum goes to
// the second position of the merged block, the mean to its first, and the
// merged block's first and last markers are set.
std::int32_t poolBlocks(const OneBased<float>& disp, const OneBased<std::int32_t>& mark, std::int32_t left,
                        std::int32_t leftSize, std::int32_t right, std::int32_t rightSize,
                        const char* routine, TextFile& out, std::int32_t& status) {
    const float sum = blockSum(disp, left, leftSize) + blockSum(disp, right, rightSize);
    const std::int32_t newSize = leftSize + rightSize;
    if (newSize == 0)
        return zeroSize(routine, out, status);
    disp(left + 1) = sum;
    disp(left) = sum / static_cast<float>(newSize);
    mark(left) = newSize;
    mark(right + rightSize - 1) = left;
    return 0;
}

} // namespace

void NEGINDEX(float* values, std::int32_t* index, float* sorted, std::int32_t n, std::int32_t direction) {
    if (direction <= 0)
        for (std::int32_t i = 0; i < n; ++i)
            values[i] = -values[i];
    for (std::int32_t i = 0; i < n; ++i)
        index[i] = i + 1;
    OneBased<std::int32_t> idx{index};
    OneBased<float> v{values};
    std::int32_t gap = n;
    for (;;) {
        // The halving is a single-precision product, truncated.
        gap = static_cast<std::int32_t>(static_cast<float>(gap) * 0.5f);
        if (gap == 0)
            break;
        for (std::int32_t j = 1; j <= n - gap; ++j) {
            for (std::int32_t i = j; i >= 1; i -= gap) {
                if (!(v(idx(i)) - v(idx(i + gap)) > 0.0f))
                    break;
                const std::int32_t t = idx(i);
                idx(i) = idx(i + gap);
                idx(i + gap) = t;
            }
        }
    }
    for (std::int32_t i = 0; i < n; ++i)
        sorted[i] = values[index[i] - 1];
    for (std::int32_t i = 0; i < n; ++i)
        values[i] = direction > 0 ? sorted[i] : -sorted[i];
}

std::int32_t UPSAT1(float* disparities, std::int32_t& k, bool& upSatisfied, bool& downSatisfied,
                    std::int32_t* markers, std::int32_t n, std::int32_t& status, TextFile& out) {
    status = 0;
    OneBased<float> disp{disparities};
    OneBased<std::int32_t> mark{markers};
    if (mark(k) < 0)
        return negativeMarker(status);
    const std::int32_t size = blockSize(mark(k));
    const std::int32_t q = k + size;
    if (q > n) {
        upSatisfied = true;
        return 0;
    }
    if (size == 1 && mark(q) < 0)
        return negativeMarker(status);
    if (disp(k) < disp(q)) {
        upSatisfied = true;
        return 0;
    }
    if (mark(q) < 0)
        return negativeMarker(status);
    if (poolBlocks(disp, mark, k, size, q, blockSize(mark(q)), "UPSAT1", out, status) != 0)
        return status;
    upSatisfied = false;
    if (k != 1)
        downSatisfied = false;
    return 0;
}

std::int32_t DNSAT1(float* disparities, std::int32_t& k, bool& upSatisfied, bool& downSatisfied,
                    std::int32_t* markers, std::int32_t n, std::int32_t& status, TextFile& out) {
    (void)n;
    status = 0;
    OneBased<float> disp{disparities};
    OneBased<std::int32_t> mark{markers};
    if (mark(k) < 0)
        return negativeMarker(status);
    const std::int32_t size = blockSize(mark(k));
    if (size == 1 && mark(k - 1) < 0)
        return negativeMarker(status);
    const std::int32_t back = mark(k - 1);
    if (back < 0)
        return negativeMarker(status);
    const std::int32_t p = back > 0 ? back : k - 1;
    if (disp(p) < disp(k)) {
        downSatisfied = true;
        return 0;
    }
    if (mark(p) < 0)
        return negativeMarker(status);
    if (poolBlocks(disp, mark, p, blockSize(mark(p)), k, size, "DNSAT1", out, status) != 0)
        return status;
    k = p;
    upSatisfied = false;
    return 0;
}

std::int32_t MONOT(std::int32_t* markers, float* distances, float* disparities, const float* dissimilarities,
                   std::int32_t n, float* blockDistances, std::int32_t* blockIdentifiers, float* sortScratch,
                   std::int32_t* sortIndex, std::int32_t* identifiers, std::int32_t tieMode,
                   std::int32_t& tieBlocks, std::int32_t& tiedElements, std::int32_t& status, TextFile& out) {
    status = 0;
    tieBlocks = 0;
    tiedElements = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        markers[i] = 0;
        disparities[i] = distances[i];
    }
    OneBased<float> disp{disparities};
    OneBased<float> dist{distances};
    OneBased<const float> diss{dissimilarities};
    OneBased<std::int32_t> mark{markers};
    OneBased<std::int32_t> ids{identifiers};

    // Tie pass.
    std::int32_t i = 1;
    while (i < n) {
        if (diss(i + 1) != diss(i)) {
            ++i;
            continue;
        }
        std::int32_t e = i + 1;
        while (e < n && diss(e + 1) == diss(i))
            ++e;
        const std::int32_t length = e - i + 1;
        ++tieBlocks;
        tiedElements += length;
        if (tieMode == MonotSecondaryTies) {
            mark(i) = length;
            mark(e) = i;
            float sum = 0.0f;
            for (std::int32_t p = i; p <= e; ++p)
                sum += dist(p);
            if (length == 0)
                return zeroSize("MONOT", out, status);
            disp(i + 1) = sum;
            disp(i) = sum / static_cast<float>(length);
        } else if (tieMode == MonotPrimaryTies) {
            for (std::int32_t p = 0; p < length; ++p) {
                blockDistances[p] = dist(i + p);
                blockIdentifiers[p] = ids(i + p);
            }
            NEGINDEX(blockDistances, sortIndex, sortScratch, length, 1);
            for (std::int32_t p = 0; p < length; ++p) {
                dist(i + p) = blockDistances[p];
                ids(i + p) = blockIdentifiers[sortIndex[p] - 1];
                disp(i + p) = blockDistances[p];
            }
        }
        i = e + 1;
    }

    // Up-and-down blocks.
    std::int32_t k = 1;
    while (k <= n) {
        for (;;) {
            bool down = (k == 1);
            bool up = (k == n);
            if (!up && UPSAT1(disparities, k, up, down, markers, n, status, out) != 0)
                return status;
            if (up && down)
                break;
            if (!down && DNSAT1(disparities, k, up, down, markers, n, status, out) != 0)
                return status;
            if (up && down)
                break;
        }
        k += blockSize(mark(k));
    }

    // Every position of a block takes the block mean.
    for (std::int32_t p = 1; p <= n;) {
        const std::int32_t size = blockSize(mark(p));
        for (std::int32_t q = p + 1; q < p + size; ++q)
            disp(q) = disp(p);
        p += size;
    }
    return 0;
}

} // namespace calc
