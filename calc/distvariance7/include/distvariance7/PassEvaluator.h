// The statistics of one pass (the observed labels or one randomized
// arrangement) of the permutational MANOVA and of SumF. Both evaluators are
// read-only after construction, so passes may be evaluated on several
// threads at once; each pass is summed in one fixed order, so its result
// does not depend on the thread that computed it.
#pragma once

#include "distvariance7/DesignSizes.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace distvariance {

inline constexpr double Unbounded = std::numeric_limits<double>::infinity();

// How many randomized passes of the MANOVA share one sweep of the triangle.
inline constexpr int MaxPassesPerSweep = 4;

// Position of the pair (i, j), 0-based with j < i, in a packed lower
// triangle stored row by row.
inline std::size_t packedIndex(std::int32_t i, std::int32_t j) {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(i - 1) / 2 + static_cast<std::size_t>(j);
}

struct PassStats {
    // 0; 245 no residual variance (MANOVA: the residual mean square not
    // above 0, exactly 0 in design 5; SumF: `variable` says where);
    // 68 SumF group definitions (a label above the number of levels, an
    // empty level, no residual degrees of freedom).
    std::int32_t status = 0;
    std::int32_t variable = 0;   // SumF: 1-based variable of the first failure
    std::int32_t emptyLevel = 0; // SumF 68: the empty level, 0 when none
    double ss[3] = {0, 0, 0};
    double ms[3] = {0, 0, 0};
    double stat[3] = {0, 0, 0}; // pseudo-F or SumF per term
    double ssResidual = 0, msResidual = 0;
};

// Pseudo-F from a packed triangle of squared distances (Anderson 2001,
// eqs. 1-4): SS_total = sum of d^2 / n, SS_within = sum of within-group
// d^2 / (rows per group); every grouping a design needs is summed in one
// sweep over the triangle, in double precision.
class ManovaEvaluator {
  public:
    ManovaEvaluator(const float* triangle, const DesignSizes& sizes);

    double totalSS() const { return sst_; }
    void evaluate(const std::int32_t* a, const std::int32_t* b, PassStats& out) const;
    // Up to MaxPassesPerSweep passes in one sweep over the triangle (a[p],
    // b[p] the labels of pass p); each result equals evaluate's.
    void evaluateMany(const std::int32_t* const* a, const std::int32_t* const* b, int count,
                      PassStats* out) const;

  private:
    void finish(double sa, double sb, double sc, PassStats& out) const;

    const float* tri_;
    DesignSizes sz_;
    double sst_ = 0.0;
};

// SumF (the sum over variables of the univariate ANOVA F-ratios) of the
// n x m data (column by column, single precision). Group means use each
// group's own count, so design 1 allows unequal groups.
class SumFEvaluator {
  public:
    // sst: per-variable total sums of squares, sum (x - mean)^2.
    SumFEvaluator(const float* x, std::int32_t m, const DesignSizes& sizes, const std::vector<double>& sst);

    // perVariableF (optional): filled with m x terms F-ratios, variable by
    // variable (F of variable j, term t at j*terms + t).
    void evaluate(const std::int32_t* a, const std::int32_t* b, PassStats& out,
                  std::vector<double>* perVariableF = nullptr) const;

  private:
    // One grouping (SUMF1): per variable SS between groups into ss, F into f.
    // Returns the 1-based first variable without within-group variance, or
    // 0; status 68 on bad labels.
    std::int32_t oneWay(const std::int32_t* labels, std::int32_t groups, std::vector<double>& ss,
                        std::vector<double>& f, PassStats& out) const;
    // Within-cell sums of squares per variable; returns the number of cells.
    std::int32_t withinCells(const std::int32_t* a, const std::int32_t* b, std::vector<double>& ssr) const;

    const float* x_;
    std::int32_t m_;
    DesignSizes sz_;
    const std::vector<double>& sst_;
};

// Per-variable total sums of squares, sum over rows of (x - mean)^2 in double.
std::vector<double> columnTotalSS(const float* x, std::int32_t n, std::int32_t m);

} // namespace distvariance
