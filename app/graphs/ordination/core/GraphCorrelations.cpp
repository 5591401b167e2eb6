/*
 * Computes Pearson's r with its regression line, Kendall's tau, and the text pieces of the
 * correlation report. AxisCorrelation works on plain arrays, and CorrelateJointPlotRecords calls
 * it for each record and axis after gathering the values from the matrix and the points.
 * KendallTau stands apart: it measures ties with tiedPairSum, counts ordered pairs by merging or
 * by exchange sorting, and normalises the count. Both correlations report failure through their
 * result and leave the coefficient at 0.
 */
#include "graphs/ordination/core/GraphCorrelations.h"

#include "base/core/TGraphRec.h"
#include "graphs/common/core/TickIntervals.h"
#include "graphs/ordination/core/JointPlotList.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace graphs {

namespace {

// Sum of t(t - 1) over the groups of t equal values.
std::int64_t tiedPairSum(const std::vector<float>& values) {
    // Works on a sorted copy, so the caller's order survives. Each tied pair is counted twice: {2,
    // 2, 2, 5} holds one group of 3 and gives 3 x 2 = 6, for 3 tied pairs.
    std::vector<float> sorted(values);
    std::sort(sorted.begin(), sorted.end());
    std::int64_t sum = 0;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i + 1;
        while (j < sorted.size() && sorted[j] == sorted[i])
            ++j;
        const auto t = static_cast<std::int64_t>(j - i);
        sum += t * (t - 1);
        i = j;
    }
    return sum;
}

// Pairs i < j with v[i] > v[j] (strictly), by merge sort; `v` ends sorted
// ascending.
std::int64_t countDescendingPairs(std::vector<float>& v, std::vector<float>& scratch, size_t lo, size_t hi) {
    if (hi - lo < 2)
        return 0;
    const size_t mid = lo + (hi - lo) / 2;
    // Both halves come back sorted, which the merge below relies on; their ranges do not overlap,
    // so they can share one scratch array.
    std::int64_t count =
        countDescendingPairs(v, scratch, lo, mid) + countDescendingPairs(v, scratch, mid, hi);
    size_t i = lo, j = mid, k = lo;
    while (i < mid && j < hi) {
        // The strict comparison takes equal values from the first half first, so ties are not
        // counted. For {3, 1, 2} the last merge has 3 against 1, 2 and adds 1 twice, giving 2.
        if (v[j] < v[i]) {
            // v[j] is below every value left in the first half.
            count += static_cast<std::int64_t>(mid - i);
            scratch[k++] = v[j++];
        } else {
            scratch[k++] = v[i++];
        }
    }
    while (i < mid)
        scratch[k++] = v[i++];
    while (j < hi)
        scratch[k++] = v[j++];
    // The merged range must go back into v, because the calling level compares its halves there.
    std::copy(scratch.begin() + static_cast<std::ptrdiff_t>(lo),
              scratch.begin() + static_cast<std::ptrdiff_t>(hi), v.begin() + static_cast<std::ptrdiff_t>(lo));
    return count;
}

} // namespace

bool AxisCorrelation(const float* x, const float* y, int n, float& intercept, float& slope, float& r,
                     std::string& error) {
    r = 0;
    if (n <= 1) {
        error = "Sample size = " + std::to_string(n) + " in Correlation function";
        return false;
    }
    // The means come from a first pass, and the second pass sums deviations from them.
    long double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
    }
    const long double mx = sx / n, my = sy / n;
    long double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        const long double dx = x[i] - mx, dy = y[i] - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    const long double p = syy * sxx;
    // The product is 0 when either variable is constant. The intercept is then the mean of y, and
    // slope is left as the caller set it.
    if (p <= 0) {
        intercept = static_cast<float>(my);
        error = p == 0 ? "is empty or has no variance. Attempt to divide by zero"
                       : "Attempt to take square root of negative number";
        return false;
    }
    // For x = 1, 2, 3 and y = 2, 4, 6 the sums are sxy = 4, sxx = 2, syy = 8, so r = 4 / 4 = 1,
    // slope = 2 and intercept = 4 - 2 x 2 = 0.
    r = static_cast<float>(sxy / std::sqrt(p));
    slope = static_cast<float>(sxy / sxx);
    intercept = static_cast<float>(my - mx * slope);
    error.clear();
    return true;
}

bool KendallTau(std::vector<float>& a, std::vector<float>& b, float& tau, std::string& error,
                const std::function<bool()>& aborted) {
    tau = 0;
    error.clear();
    if (aborted && aborted())
        return false;
    // Unequal arrays are cut to the shorter length before ties are counted, so n, ta and tb
    // describe the same pairs.
    const size_t n = std::min(a.size(), b.size());
    a.resize(n);
    b.resize(n);
    const std::int64_t ta = tiedPairSum(a), tb = tiedPairSum(b);
    // The array with fewer tied pairs is sorted.
    std::vector<float>& s = ta > tb ? b : a;
    const std::vector<float>& t = ta > tb ? a : b;
    const std::int64_t ts = ta > tb ? tb : ta, tt = ta > tb ? ta : tb;
    double d = 0;
    if (ts == 0) {
        // No ties in S: its descending order is unique. A pair counts 1 when
        // T falls along it, 0.5 when T is tied; T's tied pairs are tt / 2.
        std::vector<std::uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&s](std::uint32_t i, std::uint32_t j) { return s[i] > s[j]; });
        std::vector<float> seq(n), scratch(n);
        for (size_t i = 0; i < n; ++i)
            seq[i] = t[order[i]];
        const std::int64_t falling = countDescendingPairs(seq, scratch, 0, n);
        // tt counts each tied pair twice and a tied pair is worth 0.5, hence the division by 4.
        // With a = {1, 2, 3} and b = {1, 3, 2}, T along descending S reads 2, 3, 1, so d = 2.
        d = static_cast<double>(falling) + static_cast<double>(tt) / 4.0;
    } else {
        // The exchange sort, descending, equal neighbours exchanged too.
        std::vector<std::uint32_t> p(n);
        std::iota(p.begin(), p.end(), 0u);
        for (size_t pass = 0; pass + 1 < n; ++pass) {
            if (pass % 50 == 0 && aborted && aborted())
                return false;
            // Every pass runs the full length with no early exit. Equal neighbours swap on each
            // pass, so changing the number of passes or the <= would change the final order of
            // ties, and with it tau.
            for (size_t i = 0; i + 1 < n; ++i)
                if (s[i] <= s[i + 1]) {
                    // p moves in step with s, while t stays in place and is read through p.
                    std::swap(s[i], s[i + 1]);
                    std::swap(p[i], p[i + 1]);
                }
        }
        std::int64_t twice = 0; // 2d, exactly
        for (size_t i = 0; i + 1 < n; ++i) {
            const float ti = t[p[i]];
            for (size_t j = i + 1; j < n; ++j) {
                const float tj = t[p[j]];
                twice += ti > tj ? 2 : ti == tj ? 1 : 0;
            }
        }
        d = static_cast<double>(twice) / 2.0;
    }
    // The test for n = 0 keeps the unsigned n - 1 from wrapping round.
    const double f = static_cast<double>(n) * static_cast<double>(n > 0 ? n - 1 : 0);
    const double g = (f - static_cast<double>(ta)) * (f - static_cast<double>(tb));
    // Zero when all values of one array are equal, and also for fewer than two values, where f is
    // 0.
    if (g == 0) {
        error = "Attempt to divide by zero in Kendall correlation. ";
        return false;
    }
    if (g < 0) {
        error = "Attempt to take square root of negative number in Kendall correlation";
        return false;
    }
    // In the three-value example above, f = 6 and g = 36, so tau = (8 - 6) / 6 = 0.333.
    tau = static_cast<float>((4 * d - f) / std::sqrt(g));
    return true;
}

std::string CorrelationReportTitle(long long rows) {
    return "Pearson and Kendall Correlations with Ordination Axes   N= " + std::to_string(rows);
}

const std::string& CorrelationAxisHeader() {
    static const std::string text = "Axis:                   1                    2                    3";
    return text;
}

const std::string& CorrelationColumnHeader() {
    // The headings step by 7 characters and repeat after 21, matching the three fields
    // CorrelationFields writes per axis; change the widths together.
    static const std::string text =
        "                   r   r-sq    tau      r   r-sq    tau      r   r-sq    tau";
    return text;
}

std::string CorrelationFields(float r, float tau, char decimalSep) {
    return FormatPadded03(r, 7, decimalSep) + FormatPadded03(static_cast<double>(r) * r, 7, decimalSep) +
           FormatPadded03(tau, 7, decimalSep);
}

void CorrelateJointPlotRecords(std::vector<JointPlotRecord>& records,
                               const tavrel::app::MatrixSingles& matrix, const std::vector<TGraphRec>& rows,
                               std::array<float, 3> TGraphRec::*position, int axes) {
    const int n =
        static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(rows.size()), matrix.dataRows()));
    std::vector<float> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (JointPlotRecord& r : records) {
        // Clearing first means a skipped record, or an axis whose correlation fails, shows 0 and
        // not an earlier result.
        r.r = {};
        if (matrix.loadedSlot() != tavrel::app::SecondSlot || r.column >= matrix.dataColumns())
            continue;
        // The column is the same for all axes, so y is filled once per record and only x changes.
        // Point i is paired with matrix row i, so both must be in the same order.
        for (int i = 0; i < n; ++i)
            y[static_cast<std::size_t>(i)] = matrix.value(i, r.column);
        for (int a = 0; a < axes; ++a) {
            for (int i = 0; i < n; ++i)
                x[static_cast<std::size_t>(i)] =
                    (rows[static_cast<std::size_t>(i)].*position)[static_cast<std::size_t>(a)];
            float intercept = 0, slope = 0, value = 0;
            std::string error;
            if (AxisCorrelation(x.data(), y.data(), n, intercept, slope, value, error))
                r.r[static_cast<std::size_t>(a)] = value;
        }
    }
}

} // namespace graphs
