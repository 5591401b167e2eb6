// Preparation of the matrices of constrained ordination and the checks made
// while the axes are extracted: predictor preparation (ENVADJUST), response
// centring (RESPVARCHECK), total variance (TOTALVAR), weighted Pearson
// correlation (WCORR), weighted standardization of a score vector
// (STDSCORES) and the convergence test of the CCA iteration (CONVCHECK).
// Matrices are single precision, column by column (leading dimension n).
// Weighted means are sum w*x with weights that sum to 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {
class TextFile;
}

namespace constrord {

// A predictor is left out when what remains of it after its projection on
// the predictors kept before it (and a constant) is at most this share of
// the scale of the values it is made from: sixteen times the unit roundoff
// of the single-precision values the predictors are held in.
inline constexpr double LeftOutTolerance = 1.0e-6;

// Smallest pivot of normal equations scaled to a unit diagonal (one over the
// largest variance inflation factor) that the regressions accept: below
// LeftOutTolerance squared, so that no predictor that was kept is refused,
// however close to collinear; such equations are solved in double precision.
inline constexpr double NormalEquationsPivot = 1.0e-13;

// Whether a (weighted) sum of squared deviations ss of values whose
// largest magnitude is largest is zero within the rounding of the
// single-precision arithmetic that made it: a constant column read in
// single precision (7, 0.1, 3.3, 2019) keeps deviations of a unit or two of
// its last place once its (weighted) mean is taken away, so its ss is
// compared with that of deviations of ZeroSpreadUlps units of the last
// place in every row (weightSum: the sum of the row weights, n unweighted).
inline constexpr double ZeroSpreadUlps = 4.0;
bool withoutVariance(double ss, double largest, double weightSum);

// The predictor matrix as ENVADJUST keeps it: categorical columns are
// removed in place (values, names and types move left in order).
struct Predictors {
    std::int32_t n = 0;
    std::int32_t m2 = 0;
    std::vector<float> z;
    std::vector<std::string> names;
    std::string types;
    // RDA, from run 1: the predictors kept as they were read, before they
    // were centred (n x m2), for regressions that centre them in double
    // precision.
    std::vector<float> raw;
};

// Removes categorical predictors (115 when none is left); in run 1 names and
// leaves out every predictor with variance that is a linear combination of
// the ones before it and a constant (weighted for CCA) within
// LeftOutTolerance; lists the (weighted) correlations among the predictors
// in run 1 when printcorr is 1 (26 for a pair without variance); sets
// h = min(n-1, m2, m-1 for CCA or m for RDA) and naxes = min(maxaxes, h),
// and standardizes the predictors: CCA with the row weights w (sd receives
// each weighted standard deviation; 26 for a predictor without variance,
// within withoutVariance), RDA centred only (means receives the means). The CCA
// standardization is done in every run because the randomizations move the
// weights relative to the predictor rows; everything printed is printed only
// in run 1. Status (also returned, reported here): 0, 115, 26.
std::int32_t ENVADJUST(Predictors& p, std::int32_t printcorr, std::int32_t run, std::int32_t m, bool cca,
                       const float* w, std::int32_t maxaxes, std::int32_t& naxes, std::int32_t& h,
                       std::vector<float>& sd, std::vector<float>& means, calc::TextFile& out,
                       calc::TextFile& log, std::int32_t& status);

// Centres the p columns of x (means stored); standardize != 0 also divides
// each by sqrt(sum x^2/(n-1)) (26 for a column without variance, with its
// number and name). Status (also returned, reported here): 0, 26.
std::int32_t RESPVARCHECK(float* x, std::int32_t n, std::int32_t p, std::vector<float>& means,
                          std::int32_t standardize, const std::vector<std::string>& names,
                          calc::TextFile& out, std::int32_t& status);

// var(j) = sum x^2/(n-1) of each (centred) column and their total; print 1
// writes "Total variance: " and the total. n < 2: total 0 and status 5
// (reported).
std::int32_t TOTALVAR(const float* x, std::int32_t n, std::int32_t p, std::vector<float>& var, double& total,
                      std::int32_t print, calc::TextFile& out, std::int32_t& status);

// Pearson correlation of x and y, weighted (weighted 1, weights w) or not.
// n <= 1 gives r = 0 and two note lines; zero variance (within
// withoutVariance) writes its line and sets status 26 without reporting
// (the caller reports).
void WCORR(const float* x, const float* y, float& r, std::int32_t n, const float* w, std::int32_t weighted,
           calc::TextFile& out, std::int32_t& status);

// Standardizes x to weighted mean 0 and weighted variance 1; sd receives the
// standard deviation before. Zero spread (within withoutVariance) writes its
// lines and fails with 26 (reported, file code 0).
std::int32_t STDSCORES(float* x, const float* w, std::int32_t n, float& sd, calc::TextFile& out,
                       std::int32_t& status);

// STDSCORES for a worker thread: the same arithmetic, nothing written or
// reported; zero spread returns 26 with the weighted mean in mean.
std::int32_t STDSCORESUNREPORTED(float* x, const float* w, std::int32_t n, float& sd, double& mean);

// Decides whether the iteration of an axis goes on (more = 1) and writes the
// progress lines of run 1 to out (the tolerance line also to log).
void CONVCHECK(double diff, float tol, std::int32_t iteration, std::int32_t maxiter, std::int32_t run,
               std::int32_t& counter, std::int32_t& more, calc::TextFile& out, calc::TextFile& log);

} // namespace constrord
