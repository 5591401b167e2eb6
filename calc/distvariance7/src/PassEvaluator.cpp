// Sums of squares of one pass.
//
// Permutational MANOVA (Anderson 2001, Austral Ecology 26: 32-46, eqs. 1-4;
// McArdle & Anderson 2001, Ecology 82: 290-297): with d the distances,
// SS_T = (1/n) sum_{i<j} d_ij^2 and SS_W = (1/s) sum_{i<j, same group} d_ij^2
// for a balanced grouping of s rows per group. The squared distances come
// in single precision; every sum is accumulated in double, each row in four
// interleaved partial sums (a fixed order, so results repeat exactly on
// every thread).
// Caveat: SS between = SS_T - SS_W cancels when the groups hardly differ;
// with semimetric distances the derived sums (interaction, nested, residual
// of blocks) can be negative.
//
// SumF: per variable the classic one- and two-factor ANOVA partition
// (Sokal & Rohlf 1995, Biometry, ch. 8, 11, 13), summed over the variables.
#include "distvariance7/PassEvaluator.h"

#include <algorithm>
#include <cstring>

namespace distvariance {

namespace {

// F = numerator / denominator, a zero denominator giving an unbounded F:
// an arrangement without residual variance is as extreme as any.
double ratio(double num, double den) {
    // Only an exact zero is caught, even with a zero numerator; a negative denominator is divided
    // by as it stands and turns the sign of F.
    return den == 0.0 ? Unbounded : num / den;
}

// A term without degrees of freedom gets a mean square of 0, which keeps the division defined and
// makes its F zero against a positive residual.
double meanSquare(double ss, std::int32_t df) {
    return df > 0 ? ss / df : 0.0;
}

// Sums of d^2 over the pairs that share the level of A (sa), of B (sb) and
// both (sc), for K passes at once: each distance is loaded once for all of
// them, which is what a sweep over a large triangle waits for. Only the sums
// a design needs are formed. Every pass is summed exactly as it would be
// alone, so its result does not depend on the passes beside it.
template <bool UseA, bool UseB, bool UseCell, int K>
void sweep(const float* tri, std::int32_t n, const std::int32_t* const* a, const std::int32_t* const* b,
           double* sa, double* sb, double* sc) {
    // Four pairs at a time: the labels are compared as integer vectors and
    // the comparison masks select the d^2 bits (an excluded pair adds +0);
    // the selected values are widened to double and summed in two lanes of
    // two. The same lanes in the same order on every machine and thread.
    typedef float V4f __attribute__((vector_size(16)));
    // Integer lanes have the same width as the float lanes, so a comparison of four labels lines
    // up with four distances.
    typedef std::int32_t V4i __attribute__((vector_size(16)));
    typedef double V2d __attribute__((vector_size(16)));
    // The lower two floats go to lo and the upper two to hi, so lane 0 always collects entries 0,
    // 4, 8 and so on of a row.
    const auto widen = [](V4f v, V2d& lo, V2d& hi) {
        lo = V2d{v[0], v[1]};
        hi = V2d{v[2], v[3]};
    };
    // Totals start at zero and stay there for sums the template leaves out, so the caller can read
    // all three results in any design.
    double ta[K] = {}, tb[K] = {}, tc[K] = {};
    const float* row = tri;
    // Row i of the packed triangle holds its i distances to rows 0 to i - 1. The pointer moves on
    // by i at the end of the loop, so no index into the whole triangle is needed.
    for (std::int32_t i = 1; i < n; ++i) {
        V4i av[K], bv[K];
        V2d pa0[K], pa1[K], pb0[K], pb1[K], pc0[K], pc1[K];
        for (int p = 0; p < K; ++p) {
            const std::int32_t ai = a[p][i];
            // b[p] is touched only when a sum needs it; a one-way design may therefore pass a null
            // pointer for the labels of B.
            const std::int32_t bi = (UseB || UseCell) ? b[p][i] : 0;
            av[p] = V4i{ai, ai, ai, ai};
            bv[p] = V4i{bi, bi, bi, bi};
            // The partial sums start afresh in every row and are folded into the totals at its
            // end.
            pa0[p] = pa1[p] = pb0[p] = pb1[p] = pc0[p] = pc1[p] = V2d{0, 0};
        }
        std::int32_t j = 0;
        // Takes full blocks of four only: row 10 is covered by blocks at 0 and 4, which leaves
        // entries 8 and 9 to the scalar loop.
        for (; j + 4 <= i; j += 4) {
            V4f d;
            // Rows begin at arbitrary positions in the triangle, so the block is copied instead of
            // read through a vector pointer, which would assume 16-byte alignment.
            std::memcpy(&d, row + j, sizeof d);
            // Reinterprets the bits without converting the values, because the masks can only be
            // applied to integer vectors.
            const V4i di = reinterpret_cast<V4i>(d);
            for (int p = 0; p < K; ++p) {
                V4i la;
                std::memcpy(&la, a[p] + j, sizeof la);
                // Each lane becomes all ones where the labels agree and all zeros elsewhere. The
                // AND below thus keeps a distance unchanged or turns it into +0, without a branch.
                const V4i ma = la == av[p];
                V2d lo, hi;
                if constexpr (UseA) {
                    widen(reinterpret_cast<V4f>(di & ma), lo, hi);
                    pa0[p] += lo;
                    pa1[p] += hi;
                }
                if constexpr (UseB || UseCell) {
                    V4i lb;
                    std::memcpy(&lb, b[p] + j, sizeof lb);
                    const V4i mb = lb == bv[p];
                    if constexpr (UseB) {
                        widen(reinterpret_cast<V4f>(di & mb), lo, hi);
                        pb0[p] += lo;
                        pb1[p] += hi;
                    }
                    if constexpr (UseCell) {
                        // A pair lies in the same cell only if both labels agree, hence the
                        // combined mask.
                        widen(reinterpret_cast<V4f>(di & (ma & mb)), lo, hi);
                        pc0[p] += lo;
                        pc1[p] += hi;
                    }
                }
            }
        }
        for (int p = 0; p < K; ++p) {
            const std::int32_t ai = a[p][i];
            const std::int32_t bi = (UseB || UseCell) ? b[p][i] : 0;
            // Folds the lanes in the order (0 + 2) + (1 + 3). Floating-point addition is not
            // associative, so another order could change the last digits and results would no
            // longer repeat exactly.
            double ra = (pa0[p][0] + pa1[p][0]) + (pa0[p][1] + pa1[p][1]);
            double rb = (pb0[p][0] + pb1[p][0]) + (pb0[p][1] + pb1[p][1]);
            double rc = (pc0[p][0] + pc1[p][0]) + (pc0[p][1] + pc1[p][1]);
            // Adds the up to three entries left after the last block, with the same selection
            // rule, after the lanes have been folded.
            for (std::int32_t t = j; t < i; ++t) {
                const double d = row[t];
                const bool ea = a[p][t] == ai;
                if constexpr (UseA)
                    ra += ea ? d : 0.0;
                if constexpr (UseB || UseCell) {
                    const bool eb = b[p][t] == bi;
                    if constexpr (UseB)
                        rb += eb ? d : 0.0;
                    if constexpr (UseCell)
                        rc += (ea && eb) ? d : 0.0;
                }
            }
            ta[p] += ra;
            tb[p] += rb;
            tc[p] += rc;
        }
        row += i;
    }
    for (int p = 0; p < K; ++p) {
        sa[p] = ta[p];
        sb[p] = tb[p];
        sc[p] = tc[p];
    }
}

// Turns the run-time count into the template argument. Everything except 1, 2 and 3 runs as 4, so
// count must lie between 1 and 4; in the last case four label pointers and four result slots are
// accessed.
template <bool UseA, bool UseB, bool UseCell>
void sweepMany(const float* tri, std::int32_t n, const std::int32_t* const* a, const std::int32_t* const* b,
               int count, double* sa, double* sb, double* sc) {
    switch (count) {
    case 1:
        return sweep<UseA, UseB, UseCell, 1>(tri, n, a, b, sa, sb, sc);
    case 2:
        return sweep<UseA, UseB, UseCell, 2>(tri, n, a, b, sa, sb, sc);
    case 3:
        return sweep<UseA, UseB, UseCell, 3>(tri, n, a, b, sa, sb, sc);
    default:
        return sweep<UseA, UseB, UseCell, 4>(tri, n, a, b, sa, sb, sc);
    }
}

} // namespace

// The total does not depend on the labels, so it is formed once and serves all arrangements. The
// triangle must already hold squared distances and has to outlive the evaluator, whose sweeps read
// it again.
ManovaEvaluator::ManovaEvaluator(const float* triangle, const DesignSizes& sizes)
    : tri_(triangle), sz_(sizes) {
    // Widened before multiplying: 70000 rows have 2449965000 pairs, more than a signed 32-bit
    // integer can hold.
    const std::size_t pairs = static_cast<std::size_t>(sz_.n) * static_cast<std::size_t>(sz_.n - 1) / 2;
    double total = 0.0;
    for (std::size_t k = 0; k < pairs; ++k)
        total += tri_[k];
    sst_ = total / sz_.n;
}

// A batch of one, so a single arrangement takes the same path as a batch and gives the same
// figures.
void ManovaEvaluator::evaluate(const std::int32_t* a, const std::int32_t* b, PassStats& out) const {
    evaluateMany(&a, &b, 1, &out);
}

// Sweeps the triangle once for the whole batch, then turns the raw pair sums of each arrangement
// into statistics. count must not exceed MaxPassesPerSweep, the size of the local arrays.
void ManovaEvaluator::evaluateMany(const std::int32_t* const* a, const std::int32_t* const* b, int count,
                                   PassStats* out) const {
    double sa[MaxPassesPerSweep] = {}, sb[MaxPassesPerSweep] = {}, sc[MaxPassesPerSweep] = {};
    switch (sz_.design) {
    case 1:
        sweepMany<true, false, false>(tri_, sz_.n, a, b, count, sa, sb, sc);
        break;
    case 2:
        sweepMany<true, true, true>(tri_, sz_.n, a, b, count, sa, sb, sc);
        break;
    case 3:
    // In the nested designs B counts only within its level of A, so the cell sum takes the place
    // of a separate sum for B.
    case 4:
        sweepMany<true, false, true>(tri_, sz_.n, a, b, count, sa, sb, sc);
        break;
    // No cell sum is formed here, because the residual is what A and B leave of the total.
    default: // 5
        sweepMany<true, true, false>(tri_, sz_.n, a, b, count, sa, sb, sc);
        break;
    }
    for (int p = 0; p < count; ++p)
        finish(sa[p], sb[p], sc[p], out[p]);
}

// Divides the pair sums by the rows per group and derives the other terms by subtraction. Example
// for design 1: two groups of two rows, squared distance 1 within and 4 between. The total is 18 /
// 4 = 4.5, the residual 2 / 2 = 1, so A gets 3.5. With 1 and 2 degrees of freedom F is 3.5 / 0.5 =
// 7.
void ManovaEvaluator::finish(double sa, double sb, double sc, PassStats& out) const {
    out = PassStats{};
    const double sst = sst_;
    switch (sz_.design) {
    case 1: {
        const double ssw = sa / sz_.sizeA;
        out.ss[0] = sst - ssw;
        out.ssResidual = ssw;
        break;
    }
    case 2: {
        // The cells give the residual directly; the interaction is what remains, so it must be
        // computed last.
        out.ssResidual = sc / sz_.cell;
        out.ss[0] = sst - sa / sz_.sizeA;
        out.ss[1] = sst - sb / sz_.sizeB;
        out.ss[2] = sst - out.ss[0] - out.ss[1] - out.ssResidual;
        break;
    }
    case 3:
    case 4: {
        // The nested term is what the cells explain beyond A, so it needs ss[0] and the residual
        // first.
        out.ssResidual = sc / sz_.cell;
        out.ss[0] = sst - sa / sz_.sizeA;
        out.ss[1] = sst - out.ss[0] - out.ssResidual;
        break;
    }
    default: { // 5
        out.ss[0] = sst - sa / sz_.sizeA;
        out.ss[1] = sst - sb / sz_.sizeB;
        out.ssResidual = sst - out.ss[0] - out.ss[1];
        break;
    }
    }
    for (int t = 0; t < sz_.terms; ++t)
        out.ms[t] = meanSquare(out.ss[t], sz_.df[t]);
    out.msResidual = meanSquare(out.ssResidual, sz_.dfResidual);
    const double msr = out.msResidual;
    // Status 245 marks a residual that cannot serve as a divisor, yet the statistics below are
    // still filled in, with Unbounded in place of the division. Design 5 is flagged only at
    // exactly zero, since its residual comes from a subtraction and may be negative.
    if (sz_.design == 5 ? msr == 0.0 : msr <= 0.0)
        out.status = 245;
    // Designs 1-4 have MSR >= 0; below 0 only in design 5, where it is kept.
    const auto overR = [&](double ms) { return msr <= 0.0 && sz_.design != 5 ? Unbounded : ratio(ms, msr); };
    switch (sz_.design) {
    case 3:
    case 4:
        // The higher factor is tested against the nested factor.
        out.stat[0] = ratio(out.ms[0], out.ms[1]);
        out.stat[1] = overR(out.ms[1]);
        break;
    default:
        for (int t = 0; t < sz_.terms; ++t)
            out.stat[t] = overR(out.ms[t]);
    }
}

// Takes two passes per column, first the mean and then the squared deviations, which loses less
// precision than subtracting a squared sum. Relabelling the rows leaves these totals unchanged, so
// one result serves every arrangement.
std::vector<double> columnTotalSS(const float* x, std::int32_t n, std::int32_t m) {
    std::vector<double> sst(static_cast<std::size_t>(m), 0.0);
    for (std::int32_t j = 0; j < m; ++j) {
        // The matrix is stored column by column: with 10 rows, column 2 starts at element 20.
        const float* col = x + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        double sum = 0.0;
        for (std::int32_t i = 0; i < n; ++i)
            sum += col[i];
        const double mean = sum / n;
        double ss = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            const double dev = col[i] - mean;
            ss += dev * dev;
        }
        sst[static_cast<std::size_t>(j)] = ss;
    }
    return sst;
}

// sst must hold one total per column of this same x, as columnTotalSS gives them, because the
// evaluator obtains between-group sums by subtracting from it.
SumFEvaluator::SumFEvaluator(const float* x, std::int32_t m, const DesignSizes& sizes,
                             const std::vector<double>& sst)
    : x_(x), m_(m), sz_(sizes), sst_(sst) {}

// Returns the one-based number of the first variable without within-group variance, or 0. A 0 also
// comes back with status 68, when ss and f are not filled, so callers must check the status.
// Example: values 1, 3 and 5, 7 in two groups have a total of 20 and 4 within, which leaves 16
// between and F = 16 / 2 = 8.
std::int32_t SumFEvaluator::oneWay(const std::int32_t* labels, std::int32_t groups, std::vector<double>& ss,
                                   std::vector<double>& f, PassStats& out) const {
    const std::int32_t n = sz_.n;
    std::vector<std::int32_t> count(static_cast<std::size_t>(groups), 0);
    for (std::int32_t i = 0; i < n; ++i) {
        // Labels are checked before they index count. This exit leaves emptyLevel alone, unlike
        // the one for an unused level.
        if (labels[i] < 1 || labels[i] > groups) {
            out.status = 68;
            return 0;
        }
        ++count[static_cast<std::size_t>(labels[i] - 1)];
    }
    // An unused level would make its mean 0 / 0, so it is reported by its one-based number before
    // any mean is formed.
    for (std::int32_t g = 0; g < groups; ++g)
        if (count[static_cast<std::size_t>(g)] == 0) {
            out.status = 68;
            out.emptyLevel = g + 1;
            return 0;
        }
    std::vector<double> mean(static_cast<std::size_t>(groups));
    ss.assign(static_cast<std::size_t>(m_), 0.0);
    f.assign(static_cast<std::size_t>(m_), 0.0);
    std::int32_t firstFlat = 0;
    for (std::int32_t j = 0; j < m_; ++j) {
        const float* col = x_ + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        std::fill(mean.begin(), mean.end(), 0.0);
        for (std::int32_t i = 0; i < n; ++i)
            mean[static_cast<std::size_t>(labels[i] - 1)] += col[i];
        for (std::int32_t g = 0; g < groups; ++g)
            mean[static_cast<std::size_t>(g)] /= count[static_cast<std::size_t>(g)];
        double ssw = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            const double dev = col[i] - mean[static_cast<std::size_t>(labels[i] - 1)];
            ssw += dev * dev;
        }
        const double between = sst_[static_cast<std::size_t>(j)] - ssw;
        const double msw = ssw / (n - groups);
        const double msa = between / (groups - 1);
        ss[static_cast<std::size_t>(j)] = between;
        // The negated test also catches a NaN, which arises as 0 / 0 when each row has a level of
        // its own.
        if (!(msw > 0.0)) {
            if (firstFlat == 0)
                firstFlat = j + 1;
            f[static_cast<std::size_t>(j)] = Unbounded;
        } else {
            f[static_cast<std::size_t>(j)] = msa / msw;
        }
    }
    return firstFlat;
}

// Fills ssr with the variation inside the A by B cells for each variable and returns how many
// cells are occupied, from which evaluate derives its degrees of freedom. The labels are not
// checked here; evaluate runs oneWay on both factors first, which rejects labels out of range.
std::int32_t SumFEvaluator::withinCells(const std::int32_t* a, const std::int32_t* b,
                                        std::vector<double>& ssr) const {
    const std::int32_t n = sz_.n, nb = sz_.b;
    const std::size_t cells = static_cast<std::size_t>(sz_.a) * static_cast<std::size_t>(nb);
    std::vector<std::int32_t> cellOf(static_cast<std::size_t>(n));
    std::vector<std::int32_t> count(cells, 0);
    for (std::int32_t i = 0; i < n; ++i) {
        // Numbers the cells row by row from 0: with nb = 3, level 2 of A and level 1 of B give
        // cell 3.
        const std::int32_t c = (a[i] - 1) * nb + (b[i] - 1);
        cellOf[static_cast<std::size_t>(i)] = c;
        ++count[static_cast<std::size_t>(c)];
    }
    // Empty cells are normal in nested designs: if each of 4 B labels occurs under just one of 2 A
    // levels, 4 of the 8 cells are used.
    std::int32_t used = 0;
    for (std::int32_t c : count)
        used += c > 0 ? 1 : 0;
    std::vector<double> mean(cells);
    ssr.assign(static_cast<std::size_t>(m_), 0.0);
    for (std::int32_t j = 0; j < m_; ++j) {
        const float* col = x_ + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
        std::fill(mean.begin(), mean.end(), 0.0);
        for (std::int32_t i = 0; i < n; ++i)
            mean[static_cast<std::size_t>(cellOf[static_cast<std::size_t>(i)])] += col[i];
        // Skipping empty cells avoids 0 / 0; no row refers to them, so their mean is not read.
        for (std::size_t c = 0; c < cells; ++c)
            if (count[c] > 0)
                mean[c] /= count[c];
        double ss = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            const double dev = col[i] - mean[static_cast<std::size_t>(cellOf[static_cast<std::size_t>(i)])];
            ss += dev * dev;
        }
        ssr[static_cast<std::size_t>(j)] = ss;
    }
    return used;
}

// Computes F per variable and adds the values up for each term. The one-way partitions of A and B
// come first, since they validate the labels and supply the sums that the two-factor designs
// subtract. Status 68 ends the evaluation early, while 245 is only noted and the sums are still
// completed.
void SumFEvaluator::evaluate(const std::int32_t* a, const std::int32_t* b, PassStats& out,
                             std::vector<double>* perVariableF) const {
    out = PassStats{};
    const std::int32_t terms = sz_.terms;
    // Keeps the first finding: a zero means nothing was found, and a status already set is not
    // overwritten.
    const auto flag = [&](std::int32_t variable) {
        if (variable != 0 && out.status == 0) {
            out.status = 245;
            out.variable = variable;
        }
    };
    std::vector<double> ssA, fA;
    flag(oneWay(a, sz_.a, ssA, fA, out));
    if (out.status == 68)
        return;
    // Stored variable by variable with the terms side by side: with two terms, term 1 of the third
    // variable is at 2 * 2 + 1 = 5.
    if (perVariableF)
        perVariableF->assign(static_cast<std::size_t>(m_) * static_cast<std::size_t>(terms), 0.0);
    if (sz_.design == 1) {
        double sum = 0.0;
        for (std::int32_t j = 0; j < m_; ++j) {
            sum += fA[static_cast<std::size_t>(j)];
            if (perVariableF)
                (*perVariableF)[static_cast<std::size_t>(j)] = fA[static_cast<std::size_t>(j)];
        }
        out.stat[0] = sum;
        return;
    }
    std::vector<double> ssB, fB;
    flag(oneWay(b, sz_.b, ssB, fB, out));
    if (out.status == 68)
        return;

    const std::int32_t n = sz_.n, na = sz_.a, nb = sz_.b;
    std::vector<double> ssr;
    std::int32_t cells = 0;
    // Design 5 takes its residual from the remainder, so it needs no cells and the count stays 0.
    if (sz_.design != 5)
        cells = withinCells(a, b, ssr);
    std::int32_t dfA = na - 1, dfB = nb - 1, dfAB = 0, dfR = 0;
    switch (sz_.design) {
    case 2:
        // With 24 rows in a full 2 by 3 layout, A has 1, B has 2, the interaction 6 - 2 - 3 + 1 =
        // 2 and the residual 24 - 6 = 18 degrees of freedom, together 23 = n - 1.
        dfAB = cells - na - nb + 1;
        dfR = n - cells;
        break;
    case 3:
    case 4:
        // Nested B has its occupied cells less one for each level of A: 6 cells under 2 levels
        // give 4. This replaces the nb - 1 set above.
        dfB = cells - na;
        dfR = n - cells;
        break;
    default:
        // Without an interaction term its share goes to the residual: 12 rows in 3 by 4 levels
        // leave 12 - 3 - 4 + 1 = 6.
        dfR = n - na - nb + 1;
    }
    // With one row per cell, for example, designs 2 to 4 have nothing left for the residual. The
    // check must precede the loop, which divides by dfR.
    if (dfR <= 0) {
        out.status = 68;
        return;
    }
    double sum[3] = {0, 0, 0};
    std::int32_t firstFlat = 0;
    for (std::int32_t j = 0; j < m_; ++j) {
        const std::size_t jj = static_cast<std::size_t>(j);
        const double sst = sst_[jj];
        double f[3] = {0, 0, 0};
        double residual = 0.0;
        switch (sz_.design) {
        case 2: {
            residual = ssr[jj];
            // The interaction is the remainder after A, B and the cells, so rounding can leave it
            // slightly below zero.
            const double inter = sst - ssA[jj] - ssB[jj] - residual;
            const double msr = residual / dfR;
            f[0] = msr > 0 ? meanSquare(ssA[jj], dfA) / msr : Unbounded;
            f[1] = msr > 0 ? meanSquare(ssB[jj], dfB) / msr : Unbounded;
            f[2] = msr > 0 ? meanSquare(inter, dfAB) / msr : Unbounded;
            break;
        }
        case 3:
        case 4: {
            residual = ssr[jj];
            const double nested = sst - ssA[jj] - residual;
            const double msr = residual / dfR;
            // Serves twice: as the divisor for the higher factor and as the numerator of the
            // nested factor's own F.
            const double msNested = meanSquare(nested, dfB);
            // The higher factor is tested against the nested factor.
            f[0] = ratio(meanSquare(ssA[jj], dfA), msNested);
            f[1] = msr > 0 ? msNested / msr : Unbounded;
            break;
        }
        default: {
            // Both one-way sums are taken off the total, so whatever the two factors do not
            // explain together counts as residual.
            residual = sst - ssA[jj] - ssB[jj];
            const double msr = residual / dfR;
            f[0] = msr > 0 ? meanSquare(ssA[jj], dfA) / msr : Unbounded;
            f[1] = msr > 0 ? meanSquare(ssB[jj], dfB) / msr : Unbounded;
            break;
        }
        }
        // Remembers the first variable, counted from 1, whose residual is zero, negative or not a
        // number. The loop goes on, so the other variables still enter the sums.
        if (!(residual / dfR > 0.0) && firstFlat == 0)
            firstFlat = j + 1;
        for (std::int32_t t = 0; t < terms; ++t) {
            sum[t] += f[t];
            if (perVariableF)
                (*perVariableF)[jj * static_cast<std::size_t>(terms) + static_cast<std::size_t>(t)] = f[t];
        }
    }
    // Takes effect only if neither one-way partition has already named a variable.
    flag(firstFlat);
    for (std::int32_t t = 0; t < terms; ++t)
        out.stat[t] = sum[t];
}

} // namespace distvariance
