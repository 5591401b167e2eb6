// The fourth-corner problem without files: the statistics that link the
// traits of species (Q, p species x t traits) to the environment of sample
// units (R, n units x e variables) through the abundances of the species
// in the units (L, n x p); their permutation tests under the published
// models; the adjustment of p-values for many tests; and RLQ analysis.
// Matrices are column by column.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace traitenvlink {

struct Tables {
    std::int32_t n = 0, p = 0, e = 0, t = 0;
    std::vector<double> L; // n x p, abundances (not negative)
    std::vector<double> R; // n x e
    std::string rTypes;    // 'C' categorical (values are category codes), else quantitative
    std::vector<double> Q; // p x t
    std::string qTypes;
};

// The statistic of one trait x environment pair.
enum class Statistic {
    Correlation,      // both quantitative: r
    CorrelationRatio, // one categorical: eta^2 (between-group share of the sum of squares)
    ChiSquare,        // both categorical: Pearson's chi-squared
};

// The randomization models of the set-up dialog, in its order, and the
// models of Legendre, Galzin and Harmelin-Vivien (1997) and Dray and
// Legendre (2008) they run (permutations of L):
//   Row            model 2: whole rows (sample units) permuted;
//   Column         model 4: whole columns (species) permuted;
//   WithinColumns  model 1: the values within each column permuted;
//   WithinRows     model 3: the values within each row permuted;
//   Lottery        model 5: whole rows, then whole columns permuted;
//   Combined       model 6 (ter Braak, Cormont and Dray 2012): the larger
//                  p-value of models 2 and 4, each run from the same seed.
enum class Model { Row = 0, Column = 1, WithinColumns = 2, WithinRows = 3, Lottery = 4, Combined = 5 };

// The fourth-corner statistics of every pair (pair index = env * t +
// trait), all computed from one matrix of sums A = R+' L Q+, where R+ and
// Q+ hold a constant column, each quantitative variable and its square,
// and one indicator column per category:
//   r = (Sxy/T - Sx Sy/T^2) / sqrt(var x * var y), the correlation of the
//       table inflated by the abundances, i.e. weighted by the row and
//       column sums of L (Dray and Legendre 2008, eq. 3-5);
//   eta^2 = SS between categories / SS total, with the same weights;
//   chi^2 = sum (N_gh - E_gh)^2 / E_gh over the categories' table of
//       abundance sums N, E_gh = N_g+ N_+h / T.
// A quantitative variable without variance under the weights gives 0.
class FourthCorner {
  public:
    explicit FourthCorner(const Tables& tables);
    std::int32_t pairs() const { return e_ * t_; }
    Statistic statistic(std::int32_t pair) const { return kinds_[static_cast<std::size_t>(pair)]; }
    // Scratch of one thread.
    struct Scratch {
        std::vector<double> x, a;
    };
    // The statistics of all pairs with the abundances l (n x p) into out.
    void compute(const double* l, double* out, Scratch& scratch) const;

  private:
    std::int32_t n_, p_, e_, t_;
    std::int32_t ra_ = 0, qa_ = 0; // columns of R+ and Q+
    std::vector<double> rAug_;     // n x ra, row by row (one unit's columns together)
    std::vector<double> qAug_;     // p x qa, column by column
    std::vector<std::int32_t> rFirst_, rLevels_, qFirst_,
        qLevels_; // per variable: first column, levels (0: quantitative)
    std::vector<Statistic> kinds_;
};

// Fills l (n x p) with the abundances permuted under one model (not
// Combined) with the indexes of one run: rowPerm (n), colPerm (p), or
// perColumn (p x n) / perRow (n x p) permutations for the within models.
struct Draw {
    std::vector<std::int32_t> rows, cols, within;
};
// Draws one run's permutations from the shared generator (calc/Random.h,
// already restarted) in a fixed order: Row n; Column p; WithinColumns p
// permutations of n; WithinRows n permutations of p; Lottery n then p.
void drawPermutations(Model model, std::int32_t n, std::int32_t p, std::int32_t& s1, std::int32_t& s2,
                      std::int32_t& s3, Draw& draw, std::vector<std::int32_t>& work);
void permuted(Model model, const double* L, std::int32_t n, std::int32_t p, const Draw& draw, double* l);

struct TestResult {
    std::vector<double> observed;      // per pair
    std::vector<double> p;             // permutation p-values
    std::vector<std::int32_t> atLeast; // runs as extreme as observed (Combined: of the larger p)
};

// The permutation test of every pair: p = (1 + runs at least as extreme) /
// (1 + runs); two-sided for r (|r|), upper tail for eta^2 and chi^2. The
// generator is restarted from seed (-seed to UNIFRAND) for the run, and
// again for the column model of Combined. The runs' permutations are drawn
// on the calling thread in run order and the statistics computed on
// `threads` threads: the results are the same for any number. progress(k,
// total) is called on the calling thread and may return false to stop
// (the function then returns false).
bool fourthCornerTest(const Tables& tables, Model model, std::int32_t runs, std::int32_t seed, int threads,
                      TestResult& result, const std::function<bool(std::int32_t, std::int32_t)>& progress);

// Adjusted p-values over all tests: 0 Bonferroni min(1, m p); 1 Holm
// (1979): sorted ascending, max over j <= i of min(1, (m - j + 1) p_(j));
// 2 Benjamini and Hochberg (1995): sorted ascending, min over j >= i of
// min(1, m p_(j) / j).
std::vector<double> adjustP(const std::vector<double>& p, int method);

// RLQ analysis (Doledec, Chessel, ter Braak and Champely 1996, Environ.
// Ecol. Stat. 3: 143-166): L as a correspondence-analysis table with row
// weights w_i = L_i+/T and column weights c_j = L_+j/T; R coded with the
// weights w as Hill and Smith (1976) code mixed variables, Q with c: a
// quantitative variable centred and scaled by its weighted mean and sd, a
// categorical one as indicator columns centred by their weighted
// frequencies f and weighted by f (the column (indicator - f) / sqrt(f));
// the eigenanalysis of H'H with H = R~' (L/T) Q~ gives the trait axes v_k
// (unit length) and environment axes u_k = H v_k / sqrt(lambda_k). Sample
// unit scores R~ u_k, species scores Q~ v_k. Returns 0, 9 or 30.
struct Rlq {
    std::int32_t axes = 0;
    std::vector<double> eigenvalues;               // all of H'H, descending
    std::vector<double> unitScores, speciesScores; // n x axes, p x axes
};
std::int32_t rlq(const Tables& tables, std::int32_t maxAxes, Rlq& out);

} // namespace traitenvlink
