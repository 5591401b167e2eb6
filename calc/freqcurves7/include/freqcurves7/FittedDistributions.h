// Parametric fits of the frequency distributions run: the lognormal
// parameters of the continuous path, and the whole-number classes with the
// Poisson, binomial and negative binomial expectations of the discrete path
// (Bliss & Fisher 1953, Biometrics 9: 176-200, for the negative binomial
// and its maximum-likelihood k; binomial N, p by the method of moments).
#pragma once

#include <cstdint>
#include <vector>

namespace freqcurves {

// ln(n!) by the six-term Lanczos series for ln Gamma(n + 1) (Press et al.,
// Numerical Recipes, 1986, sec. 6.1; relative error below 2e-10), in double;
// 0 for n < 0. Values 0..99 are cached after their first use.
double logFactorial(std::int32_t n);

// LOGFACT: the same, rounded to single precision.
float LOGFACT(std::int32_t n);

// LOGFACTBIG: ln(x!) = ln Gamma(x + 1), exact to double precision (log-gamma;
// Stirling's formula here fell short by up to 1/(12 x), which inflated the
// negative binomial expectations badly for k near 1). Status 242 for x < 0,
// 243 for x > 170 (result 0 in both), else 0; x = 0 gives 0.
void LOGFACTBIG(float x, std::int32_t& status, double& result);

// Expected count of class x under the negative binomial with mean m and
// shape k over n observations (Bliss & Fisher 1953, eq. 1):
// n Gamma(k + x) / (Gamma(k) x!) (k / (k + m))^k (m / (k + m))^x, by
// log-gamma, so that the expectations of x = 0, 1, 2, ... sum to n. 0 for
// x < 0 or k <= 0.
double negBinomialExpected(double n, double m, double k, std::int32_t x);

// Lognormal parameters: the constant c added before log10 (the automatic
// rule, or the user's value, dropped when the minimum is positive) and the
// statistics of log10(x + c).
struct LognormalFit {
    bool computable = false;
    bool negativeValues = false; // not computable because the minimum is below 0
    float constant = 0.0f;
};

// The constant and computability from the variable's minimum and smallest
// positive value (the log statistics themselves come from VARSTATS).
LognormalFit lognormalConstant(float minimum, float smallestPositive, bool userConstant, float constant);

// Whole-number classes of sorted values: B = nearest(max - min) + 1.
struct DiscreteClasses {
    std::int32_t count = 0;           // B
    std::vector<std::int32_t> counts; // observed count of each class
    std::vector<float> above;         // values in the classes above each class
    std::vector<float> values;        // class value xv = nearest(j - 1 + minimum)
};

// Number of classes for the range, in double so that a huge range cannot
// overflow; the caller refuses more than 1,000.
double discreteClassCount(float minimum, float maximum);

// Tabulates sorted values into `classCount` classes.
DiscreteClasses tabulateClasses(const float* sorted, std::int32_t n, std::int32_t classCount);

// Maximum-likelihood k of the negative binomial: solves n ln(1 + m/k) =
// sum above(j) / (k + xv(j)) by multiplicative steps from the moment
// estimate k0 (up 1.1, down 0.5, each step factor shrunk tenfold towards 1
// on a change of direction), in single precision, stopping when |f| < 1e-5.
struct NegBinomialSearch {
    bool succeeded = false;
    float k = 0.0f;
    std::int32_t evaluations = 0;
};
NegBinomialSearch negBinomialMaxLikelihood(const DiscreteClasses& classes, std::int32_t n, float mean,
                                           float k0);

} // namespace freqcurves
