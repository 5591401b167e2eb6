// Values of one arrangement: per-group presence counts and sums gathered
// over a column's non-zero cells, then the indicator value or phi per group.
#include "fidelval7/IndicatorValues.h"

#include <algorithm>
#include <cmath>

namespace fidelval {

// Packs the positive cells of a column-major n by p matrix into rows_ and values_; column j
// occupies start_[j] up to, but not including, start_[j + 1]. Zero, negative and NaN cells fail
// the test and are dropped.
SparseColumns::SparseColumns(const float* x, std::int32_t n, std::int32_t p, const std::int8_t* flags)
    : start_(static_cast<std::size_t>(p) + 1, 0) {
    // This pass applies the same tests as the filling pass, so count is the exact final size and
    // the push_backs never reallocate.
    std::size_t count = 0;
    for (std::int32_t j = 0; j < p; ++j) {
        if (flags && flags[j] != 0)
            continue;
        const float* col = x + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        for (std::int32_t i = 0; i < n; ++i)
            count += col[i] > 0.0f;
    }
    rows_.reserve(count);
    values_.reserve(count);
    for (std::int32_t j = 0; j < p; ++j) {
        // Storing the offset before the flag test gives a skipped column a start equal to the next
        // one, so it reads as empty.
        start_[static_cast<std::size_t>(j)] = static_cast<std::int32_t>(rows_.size());
        if (flags && flags[j] != 0)
            continue;
        const float* col = x + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        for (std::int32_t i = 0; i < n; ++i)
            if (col[i] > 0.0f) {
                rows_.push_back(i);
                values_.push_back(col[i]);
            }
    }
    start_[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(rows_.size());
}

// Phi from n rows, np of them in the group, c presences in all and a inside the group. With n =
// 10, np = 5, a = 4 and c = 5, d is sqrt(625) = 25 and phi is (40 - 25) / 25 = 0.6. Success leaves
// status untouched, so the caller must set it to 0 first; failure leaves phi untouched.
void PHICOEF(double n, double np, double a, double c, float& phi, std::int32_t& status) {
    const double d2 = c * np * (n - c) * (n - np);
    if (d2 < 0.0) {
        status = 261;
        return;
    }
    const double d = std::sqrt(d2);
    // The product is zero when c or np is 0 or n, where phi would divide by zero.
    if (d == 0.0) {
        status = 262;
        return;
    }
    phi = static_cast<float>((a * n - c * np) / d);
}

// Groups are numbered from 1, so each array has k + 1 slots and the result loops skip slot 0.
ArrangementValues::ArrangementValues(std::int32_t method, std::int32_t rows,
                                     const std::vector<std::int32_t>& groupSizes, double groupSizeParameter)
    : method_(method), n_(rows), k_(static_cast<std::int32_t>(groupSizes.size())),
      np_(groupSizeParameter * rows), invSize_(groupSizes.size() + 1, 0.0),
      complement_(groupSizes.size() + 1, 0.0), pres_(4 * (groupSizes.size() + 1), 0),
      sum_(4 * (groupSizes.size() + 1), 0.0) {
    for (std::int32_t k = 1; k <= k_; ++k) {
        const double nk = groupSizes[static_cast<std::size_t>(k - 1)];
        invSize_[static_cast<std::size_t>(k)] = 1.0 / nk;
        // Groups of one row are refused by the run, so N - n_k >= 2 here.
        complement_[static_cast<std::size_t>(k)] = (n_ - np_) / (n_ - nk);
    }
}

// Group g's value goes to v[g - 1]; ra and rf may be null and are written only by method 1. The
// accumulators belong to the object and are cleared on entry, so calls on one object must not
// overlap.
std::int32_t ArrangementValues::column(const SparseColumns& cols, std::int32_t j, const std::int32_t* group,
                                       float* v, float* ra, float* rf) {
    // Four banks of per-group accumulators, one per cell in turn, so that
    // consecutive cells of one group do not wait on each other's update.
    const std::size_t stride = static_cast<std::size_t>(k_) + 1;
    std::int32_t* pres = pres_.data();
    double* sum = sum_.data();
    std::fill(pres_.begin(), pres_.end(), 0);
    std::fill(sum_.begin(), sum_.end(), 0.0);
    std::int32_t* p0 = pres;
    std::int32_t* p1 = pres + stride;
    std::int32_t* p2 = pres + 2 * stride;
    std::int32_t* p3 = pres + 3 * stride;
    const std::int32_t b = cols.begin(j), e = cols.end(j);
    const std::int32_t* rows = cols.rows();
    const float* values = cols.values();
    std::int32_t c = b;
    if (method_ == 1) {
        double* q0 = sum;
        double* q1 = sum + stride;
        double* q2 = sum + 2 * stride;
        double* q3 = sum + 3 * stride;
        for (; c + 3 < e; c += 4) {
            const std::int32_t g0 = group[rows[c]], g1 = group[rows[c + 1]];
            const std::int32_t g2 = group[rows[c + 2]], g3 = group[rows[c + 3]];
            ++p0[g0];
            q0[g0] += values[c];
            ++p1[g1];
            q1[g1] += values[c + 1];
            ++p2[g2];
            q2[g2] += values[c + 2];
            ++p3[g3];
            q3[g3] += values[c + 3];
        }
        for (; c < e; ++c) {
            const std::int32_t g = group[rows[c]];
            ++p0[g];
            q0[g] += values[c];
        }
        // The totals land in bank 0, which is what pres and sum point to below.
        for (std::int32_t k = 1; k <= k_; ++k) {
            p0[k] += p1[k] + p2[k] + p3[k];
            q0[k] += q1[k] + q2[k] + q3[k];
        }
        double s = 0.0;
        for (std::int32_t k = 1; k <= k_; ++k)
            s += sum[k] * invSize_[static_cast<std::size_t>(k)];
        // S > 0 for every analysed column (it holds a positive value).
        const double invS = 1.0 / s;
        for (std::int32_t k = 1; k <= k_; ++k) {
            const double inv = invSize_[static_cast<std::size_t>(k)];
            // Sums become group means first, so a larger group gains nothing by its size. For
            // sizes 2 and 4 with sums 6 and 4 the means are 3 and 1, giving the first group 0.75;
            // present in 1 of its 2 rows, it scores 100 * 0.75 * 0.5 = 37.5.
            const double relAbundance = sum[k] * inv * invS;
            const double relFrequency = pres[k] * inv;
            v[k - 1] = static_cast<float>(100.0 * relAbundance * relFrequency);
            if (ra)
                ra[k - 1] = static_cast<float>(100.0 * relAbundance);
            if (rf)
                rf[k - 1] = static_cast<float>(100.0 * relFrequency);
        }
        return 0;
    }
    for (; c + 3 < e; c += 4) {
        ++p0[group[rows[c]]];
        ++p1[group[rows[c + 1]]];
        ++p2[group[rows[c + 2]]];
        ++p3[group[rows[c + 3]]];
    }
    for (; c < e; ++c)
        ++p0[group[rows[c]]];
    for (std::int32_t k = 1; k <= k_; ++k)
        p0[k] += p1[k] + p2[k] + p3[k];
    const double total = e - b;
    std::int32_t status = 0;
    for (std::int32_t k = 1; k <= k_; ++k) {
        // Presences are rescaled as if the group had np_ rows and the rest n_ - np_. With 10 rows,
        // np_ = 5, a group of 2 with 1 presence and 4 presences in the other 8 rows, a is 2.5 and
        // cc is 2.5 + 4 * 0.625 = 5, so equal frequencies give phi 0.
        const double a = np_ * pres[k] * invSize_[static_cast<std::size_t>(k)];
        const double cc = a + (total - pres[k]) * complement_[static_cast<std::size_t>(k)];
        PHICOEF(n_, np_, a, cc, v[k - 1], status);
        if (status != 0)
            return status;
    }
    return 0;
}

// The strict comparison keeps the first group on a tie. With no value above 0 the result is 0 and
// index 0.
float columnMaximum(const float* v, std::int32_t k, std::int32_t& group) {
    float m = 0.0f;
    group = 0;
    for (std::int32_t g = 0; g < k; ++g)
        if (v[g] > m) {
            m = v[g];
            group = g;
        }
    return m;
}

} // namespace fidelval
