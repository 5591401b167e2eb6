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

// A predictor is left out when what remains of it, centred (weighted for
// CCA), after its projection on the predictors kept before it is at most
// this share of its own centred length: the tolerance of R's qr, which
// vegan's cca and rda apply to the centred predictors, so that a predictor
// R keeps is kept and one R drops is dropped, by CCA and RDA alike.
inline constexpr double LeftOutTolerance = 1.0e-7;

// Smallest pivot of normal equations scaled to a unit diagonal (one over the
// largest variance inflation factor) that the regressions accept: below
// LeftOutTolerance squared, so that no predictor that was kept is refused,
// however close to collinear; such equations are solved in double precision.
inline constexpr double NormalEquationsPivot = 1.0e-15;

// Whether a (weighted) sum of squared deviations ss of values whose
// largest magnitude is largest is zero within the rounding of the
// single-precision arithmetic that made them (scores): it is compared with
// that of deviations of ZeroSpreadUlps units of the last place in every
// row (weightSum: the sum of the row weights, n unweighted).
inline constexpr double ZeroSpreadUlps = 4.0;
bool withoutVariance(double ss, double largest, double weightSum);

// The same for values as they were read (predictors), their mean and
// deviations taken in double precision: only values that are all equal
// have no variance. Two values a unit of their last place apart do (a
// predictor of 7 and 7.0000005 alternately is kept, as R keeps it), so
// the level is the rounding of the double-precision sums alone.
inline constexpr double ZeroSpreadAsRead = 1.0e-12;
bool withoutVarianceAsRead(double ss, double largest, double weightSum);

// What a vector given to WCORR holds: figures computed in single precision
// (scores), or values as read (predictors).
enum class Spread { Computed, AsRead };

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
// leaves out every predictor with variance that is, centred (weighted for
// CCA), a linear combination of the centred ones before it within
// LeftOutTolerance; lists the (weighted) correlations among the predictors
// in run 1 when printcorr is 1 (26 for a pair without variance); sets
// h = min(n-1, m2, m-1 for CCA or m for RDA) and naxes = min(maxaxes, h),
// and standardizes the predictors: CCA with the row weights w (sd receives
// each weighted standard deviation; 26 for a predictor without variance,
// within withoutVarianceAsRead), RDA centred only (means receives the means). The CCA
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
// withoutVariance, or withoutVarianceAsRead for a vector of values as
// read) writes its line and sets status 26 without reporting
// (the caller reports).
void WCORR(const float* x, const float* y, float& r, std::int32_t n, const float* w, std::int32_t weighted,
           calc::TextFile& out, std::int32_t& status, Spread xSpread = Spread::Computed,
           Spread ySpread = Spread::Computed);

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
