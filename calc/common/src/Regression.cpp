// Normal-equation regressions for constrained ordination (ter Braak 1986,
// Ecology 67: 1167-1179: weighted regression of site scores on the
// environmental variables in CCA, unweighted in RDA). Data arrive in single
// precision; every product of two or three single-precision values is formed
// in single precision and added in double, and the normal-equations matrix
// and its inverse are double.
//
// Stability: the normal equations square the condition number of X. Before
// inversion they are scaled to a unit diagonal (D A D with D = diag(A)^-1/2,
// which changes nothing but rounding), so that the pivot test of the LU
// decomposition measures collinearity whatever the units of the predictors.
#include "calc/Regression.h"

#include "calc/ErrorReport.h"
#include "calc/TextFile.h"
#include "StatusCodes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace calc {
namespace {

using status::OutOfMemory;

// Element (i, j), both 0-based, lies at i + j * ld. The indices are widened before the
// multiplication so that a large matrix does not overflow 32 bits.
inline double& colMajorAt(double* a, std::int32_t ld, std::int32_t i, std::int32_t j) {
    return a[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld)];
}
inline float colMajorAt(const float* x, std::int32_t ld, std::int32_t i, std::int32_t j) {
    return x[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(ld)];
}

// Inverts the k x k normal-equations matrix after scaling it to a unit
// diagonal, and scales the inverse back. A zero diagonal element means a
// predictor that is zero wherever the weights are not: 102.
std::int32_t invertNormalEquations(std::vector<double>& a, std::int32_t k, std::int32_t& status) {
    std::vector<double> scale(static_cast<std::size_t>(k));
    for (std::int32_t u = 0; u < k; ++u) {
        const double diag = colMajorAt(a.data(), k, u, u);
        if (diag == 0.0)
            return status = SingularMatrix;
        // A diagonal of 4 gives 0.5, and 4 * 0.5 * 0.5 = 1. A negative diagonal, possible with
        // negative weights, has no real root, so its row and column stay unscaled.
        scale[u] = diag > 0.0 ? 1.0 / std::sqrt(diag) : 1.0;
    }
    for (std::int32_t v = 0; v < k; ++v)
        for (std::int32_t u = 0; u < k; ++u)
            colMajorAt(a.data(), k, u, v) *= scale[u] * scale[v];
    if (MATINVERSE(a.data(), k, k, status, RegressionPivotTolerance) != 0)
        return status;
    // The inverse of D A D is D^-1 A^-1 D^-1, so multiplying by the same factors once more, not
    // dividing by them, gives the inverse of A.
    for (std::int32_t v = 0; v < k; ++v)
        for (std::int32_t u = 0; u < k; ++u)
            colMajorAt(a.data(), k, u, v) *= scale[u] * scale[v];
    return status = 0;
}

// Shared body of the two regressions; w == nullptr means unit weights.
std::int32_t regress(const float* y, const float* x, std::int32_t n, std::int32_t k, const float* w, float* b,
                     double& sst, double& ssr, std::int32_t& status) {
    status = 0;
    // a holds X'WX and then its inverse, k x k; t holds one row of inverse(X'WX) X'W at a time, so
    // n values suffice instead of k x n.
    std::vector<double> a;
    std::vector<double> t;
    try {
        a.assign(static_cast<std::size_t>(k) * static_cast<std::size_t>(k), 0.0);
        t.assign(static_cast<std::size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
        status = OutOfMemory;
        return ERRREPORT(OutOfMemory, 1, 0, errName());
    }
    // Both triangles are summed in full. The product is rounded from left to right, so (u, v) and
    // (v, u) can differ in the last bit, and mirroring one triangle could change the results.
    for (std::int32_t v = 0; v < k; ++v) {
        for (std::int32_t u = 0; u < k; ++u) {
            double sum = 0.0;
            for (std::int32_t i = 0; i < n; ++i) {
                const float xu = colMajorAt(x, n, i, u);
                const float p = w ? xu * w[i] * colMajorAt(x, n, i, v) : xu * colMajorAt(x, n, i, v);
                sum += static_cast<double>(p);
            }
            colMajorAt(a.data(), k, u, v) = sum;
        }
    }
    // b, sst and ssr have not been written yet at this point, so a singular matrix leaves them as
    // the caller passed them.
    if (invertNormalEquations(a, k, status) != 0)
        return ERRREPORT(status, 0, 0, errName());
    for (std::int32_t u = 0; u < k; ++u) {
        std::fill(t.begin(), t.end(), 0.0);
        for (std::int32_t v = 0; v < k; ++v) {
            const double inv = colMajorAt(a.data(), k, u, v);
            for (std::int32_t i = 0; i < n; ++i) {
                const float wx = w ? w[i] * colMajorAt(x, n, i, v) : colMajorAt(x, n, i, v);
                t[i] += inv * static_cast<double>(wx);
            }
        }
        // Coefficient u is the product of row t with y, accumulated in double and rounded to
        // single precision only when stored. The fitted values below use the rounded coefficient.
        double bu = 0.0;
        for (std::int32_t i = 0; i < n; ++i)
            bu += static_cast<double>(y[i]) * t[i];
        b[u] = static_cast<float>(bu);
    }
    sst = 0.0;
    ssr = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        // The total is taken about zero, since no mean is subtracted here: y = 1, 2, 3 with unit
        // weights gives 14, not 2. A total about the mean needs y centred beforehand.
        const float wyy = w ? w[i] * y[i] * y[i] : y[i] * y[i];
        sst += static_cast<double>(wyy);
        double fitted = 0.0;
        for (std::int32_t v = 0; v < k; ++v)
            fitted += static_cast<double>(b[v] * colMajorAt(x, n, i, v));
        ssr += static_cast<double>(y[i]) * fitted;
    }
    return 0;
}

} // namespace

// Crout's LU decomposition with partial pivoting, in place. On success the upper triangle with the
// diagonal holds U, and below it stand the multipliers of L, whose unit diagonal is not stored.
// index records the row exchanges and sign their parity, +1 or -1. On a singular matrix a is left
// partly factored.
std::int32_t LUDECOMP(double* a, std::int32_t ld, std::int32_t n, std::int32_t* index, std::int32_t& sign,
                      std::int32_t& status, double pivotTolerance) {
    status = 0;
    sign = 1;
    if (n <= 0)
        return 0;
    std::vector<double> scale;
    try {
        scale.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return status = OutOfMemory;
    }
    // Each row's largest element sets its scale, so that pivots are compared relative to their own
    // row: a row 2, -8 gets 0.125. A row of zeros is singular at once and would otherwise divide
    // by zero.
    for (std::int32_t i = 0; i < n; ++i) {
        double big = 0.0;
        for (std::int32_t j = 0; j < n; ++j)
            big = std::max(big, std::fabs(colMajorAt(a, ld, i, j)));
        if (big == 0.0)
            return status = SingularMatrix;
        scale[i] = 1.0 / big;
    }
    for (std::int32_t j = 0; j < n; ++j) {
        // Elements of U above the diagonal. Row i uses the finished elements of rows 0..i-1 in
        // this same column, so i must ascend.
        for (std::int32_t i = 0; i < j; ++i) {
            double sum = colMajorAt(a, ld, i, j);
            for (std::int32_t k = 0; k < i; ++k)
                sum -= colMajorAt(a, ld, i, k) * colMajorAt(a, ld, k, j);
            colMajorAt(a, ld, i, j) = sum;
        }
        // With >= the lowest of equally good rows wins: candidates 0.5, 0.9, 0.9 choose the third.
        // A NaN candidate fails the comparison, so a column with nothing but NaN leaves big at 0
        // and is reported as singular.
        double big = 0.0;
        std::int32_t pivot = j;
        for (std::int32_t i = j; i < n; ++i) {
            double sum = colMajorAt(a, ld, i, j);
            for (std::int32_t k = 0; k < j; ++k)
                sum -= colMajorAt(a, ld, i, k) * colMajorAt(a, ld, k, j);
            colMajorAt(a, ld, i, j) = sum;
            const double candidate = scale[i] * std::fabs(sum);
            if (candidate >= big) {
                big = candidate;
                pivot = i;
            }
        }
        // A zero (or, with a tolerance, negligible) pivot means the matrix
        // is singular: going on with a tiny stand-in would return garbage.
        if (!(big > pivotTolerance))
            return status = SingularMatrix;
        if (pivot != j) {
            // Whole rows are exchanged, including the multipliers already stored to the left, so
            // that L and U belong to one consistently permuted matrix.
            for (std::int32_t k = 0; k < n; ++k)
                std::swap(colMajorAt(a, ld, pivot, k), colMajorAt(a, ld, j, k));
            sign = -sign;
            // Row j's old scale moves with it to its new place. scale[j] need not be updated,
            // because later columns look for pivots only below row j.
            scale[pivot] = scale[j];
        }
        // Stored 1-based; MATINVERSE subtracts the 1 again.
        index[j] = pivot + 1;
        if (j < n - 1) {
            const double diag = colMajorAt(a, ld, j, j);
            for (std::int32_t i = j + 1; i < n; ++i)
                colMajorAt(a, ld, i, j) /= diag;
        }
    }
    return 0;
}

// Inverts a in place by factoring it once and solving for each column of the identity matrix.
// Since LUDECOMP overwrites a, the original matrix is lost even when a singular status comes back.
std::int32_t MATINVERSE(double* a, std::int32_t n, std::int32_t ld, std::int32_t& status,
                        double pivotTolerance) {
    status = 0;
    if (n <= 0)
        return 0;
    std::vector<std::int32_t> index;
    std::vector<double> y;
    try {
        index.resize(static_cast<std::size_t>(ld));
        y.assign(static_cast<std::size_t>(ld) * static_cast<std::size_t>(ld), 0.0);
    } catch (const std::bad_alloc&) {
        return status = OutOfMemory;
    }
    for (std::int32_t i = 0; i < n; ++i)
        colMajorAt(y.data(), ld, i, i) = 1.0;
    std::int32_t sign = 1;
    if (LUDECOMP(a, ld, n, index.data(), sign, status, pivotTolerance) != 0)
        return status;
    for (std::int32_t c = 0; c < n; ++c) {
        double* col = y.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(ld);
        // Forward substitution in pivot order; the sums start at the first
        // non-zero right-hand element.
        std::int32_t first = -1;
        for (std::int32_t i = 0; i < n; ++i) {
            // Replays the row exchanges of LUDECOMP on the right-hand side, one per step. The
            // element at ip must be read before col[i] is moved into its place.
            const std::int32_t ip = index[i] - 1;
            double sum = col[ip];
            col[ip] = col[i];
            if (first >= 0) {
                for (std::int32_t j = first; j < i; ++j)
                    sum -= colMajorAt(a, ld, i, j) * col[j];
            } else if (sum != 0.0) {
                // Elements before the first non-zero one are zero and add nothing to later sums.
                // For a unit vector whose 1 ends up in row 3, rows 0 to 2 need no inner loop.
                first = i;
            }
            col[i] = sum;
        }
        // Back substitution with U, from the last row upwards, because each row needs the solved
        // elements below it.
        for (std::int32_t i = n - 1; i >= 0; --i) {
            double sum = col[i];
            for (std::int32_t j = i + 1; j < n; ++j)
                sum -= colMajorAt(a, ld, i, j) * col[j];
            col[i] = sum / colMajorAt(a, ld, i, i);
        }
    }
    // Only the n x n part is copied back; rows of a between n and ld keep their contents.
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i)
            colMajorAt(a, ld, i, j) = colMajorAt(y.data(), ld, i, j);
    return 0;
}

std::int32_t WREGRESS(const float* y, const float* x, std::int32_t n, std::int32_t k, const float* w,
                      float* b, float& sst, float& ssr, float& q, std::int32_t& status) {
    double total = 0.0;
    double regression = 0.0;
    if (regress(y, x, n, k, w, b, total, regression, status) != 0)
        return status;
    sst = static_cast<float>(total);
    ssr = static_cast<float>(regression);
    // q is the complement of the ratio WREGRESS2 returns: total 10 and regression 7 give 0.3 here
    // and 0.7 there. A total that is not positive gives 0 instead of a division by zero.
    q = total > 0.0 ? static_cast<float>((total - regression) / total) : 0.0f;
    return 0;
}

std::int32_t WREGRESS2(const float* y, const float* x, std::int32_t n, std::int32_t k, float* b, float& sst,
                       float& ssr, float& r2, std::int32_t& status) {
    double total = 0.0;
    double regression = 0.0;
    if (regress(y, x, n, k, nullptr, b, total, regression, status) != 0)
        return status;
    sst = static_cast<float>(total);
    ssr = static_cast<float>(regression);
    r2 = total > 0.0 ? static_cast<float>(regression / total) : 0.0f;
    return 0;
}

// Kendall's tau with tie correction. x and y are reordered in place and may even exchange
// contents, so a caller that still needs the original order must pass copies.
std::int32_t KENDALL(float* x, float* y, float& tau, std::int32_t n, std::int32_t& status, TextFile& out) {
    status = 0;
    std::vector<float> sortedX;
    std::vector<float> sortedY;
    try {
        sortedX.assign(x, x + std::max(n, 0));
        sortedY.assign(y, y + std::max(n, 0));
    } catch (const std::bad_alloc&) {
        status = OutOfMemory;
        return ERRREPORT(OutOfMemory, 0, 0, errName());
    }
    // Tie sums: sum of t(t-1) over groups of t equal values.
    auto tieSum = [](std::vector<float>& v) {
        std::sort(v.begin(), v.end());
        float sum = 0.0f;
        // For 3, 3, 3, 5 the group of three adds 3 * 2 = 6 and the single value adds 0.
        for (std::size_t i = 0; i < v.size();) {
            std::size_t j = i + 1;
            while (j < v.size() && v[j] == v[i])
                ++j;
            const float t = static_cast<float>(j - i);
            sum += t * (t - 1.0f);
            i = j;
        }
        return sum;
    };
    float tx = tieSum(sortedX);
    float ty = tieSum(sortedY);
    // The variable with the smaller tie sum becomes the sort key, because the count below gives
    // half credit only to ties in y. The tie sums are exchanged along with the data.
    if (tx > ty) {
        std::swap_ranges(x, x + n, y);
        std::swap(tx, ty);
    }
    // Descending exchange sort of x (equal neighbours exchanged too), y
    // carried along.
    for (std::int32_t pass = 1; pass < n; ++pass) {
        for (std::int32_t i = 0; i + 1 < n; ++i) {
            if (x[i] <= x[i + 1]) {
                std::swap(x[i], x[i + 1]);
                std::swap(y[i], y[i + 1]);
            }
        }
    }
    // With x descending, a pair agrees when the earlier y is the larger. For y = 3, 2, 1, h is 3
    // and pairs is 6, so tau = (12 - 6) / 6 = 1; for y = 1, 2, 3, h is 0 and tau is -1.
    double h = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const double yi = y[i];
        for (std::int32_t j = i + 1; j < n; ++j) {
            const double yj = y[j];
            if (yi > yj)
                h += 1.0;
            else if (yi == yj)
                h += 0.5;
        }
    }
    // Both factors are converted before multiplying, as the integer product would overflow for n
    // above 46341.
    const float pairs = static_cast<float>(n) * static_cast<float>(n - 1);
    const float denominator = (pairs - tx) * (pairs - ty);
    // Reached when one variable is constant, since its tie sum then equals pairs (four equal
    // values: 12 and 12), and also for n of 0 or 1. status stays 0, so only the written line tells
    // this from a true zero.
    if (denominator == 0.0f) {
        tau = 0.0f;
        out.writeLine(" Attempt to divide by zero in Kendall correlation.    Coefficient set to zero.");
    } else if (denominator < 0.0f) {
        tau = 0.0f;
        out.writeLine(" Attempt to take square root of negative number.");
        out.writeLine("      Kendall correlation coefficient set to zero.");
    } else {
        tau = static_cast<float>((4.0 * h - static_cast<double>(pairs)) /
                                 std::sqrt(static_cast<double>(denominator)));
    }
    return 0;
}

} // namespace calc
