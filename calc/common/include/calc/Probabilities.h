// p-values of test statistics: Student's t (two-tailed) through the
// regularized incomplete beta function (Press et al., Numerical Recipes,
// 1986, sections 6.1-6.3: Lanczos series for ln Gamma with six coefficients,
// the continued fraction of I_x(a,b) evaluated by its recurrence, and the
// symmetry I_x(a,b) = 1 - I_(1-x)(b,a) to stay where the fraction converges
// fast). Single-precision arguments and results.
//
// These routines only return their status; the calling engine reports it:
//   117  x outside 0..1 (BETAI)
//   118  continued fraction not converged within 100 terms (BETACF, BETAI)
//   119  degrees of freedom 0 or less (TPROB)
#pragma once

#include <cstdint>

namespace calc {

// ln Gamma(x) for x > 0, summed in double precision and rounded to single.
// The series is accurate to about 2e-10 relative in Gamma for x >= 1.
float LOGGAMMA(float x);

// The continued fraction of the incomplete beta function, in single
// precision. Returns 0 on convergence, 118 after 100 terms without it
// (result then holds the last approximant).
int32_t BETACF(float a, float b, float x, float& result);

// I_x(a, b). Returns 0, 117 or 118; on a failure result is left unchanged.
int32_t BETAI(float a, float b, float x, float& result);

// Two-tailed P(|T| >= |t|) for Student's t with df degrees of freedom:
// I_x(df/2, 1/2) with x = df / (t^2 + df). Returns 0, 117, 118 or 119 (df
// <= 0); on a failure p is left unchanged.
int32_t TPROB(float t, float df, float& p);

// TPROB in double precision, for tails the single cannot hold (below about
// 1E-38): I_x(df/2, 1/2) with x = df / (t^2 + df) from the continued
// fraction of the incomplete beta function (Abramowitz & Stegun 26.5.8,
// evaluated by the modified Lentz method), its prefactor x^a (1-x)^b /
// (a B(a, b)) formed in logarithms, so that p of 1E-300 keeps its digits.
// NaN for df <= 0.
double TPROBD(double t, double df);

// Two-tailed P(|Z| >= |z|) of the standard normal distribution, Student's t
// with infinitely many degrees of freedom: 2 Phi(-|z|) = erfc(|z| / sqrt 2)
// (Abramowitz & Stegun 26.2.29 with 7.1.2). The complementary error function
// keeps its relative accuracy far into the tail (z = 28.5 gives 5.5E-179),
// where 1 - erf would leave nothing.
double NORMALTWOTAIL(double z);

// Regularized lower incomplete gamma P(a, x) = gamma(a, x) / Gamma(a), in
// double precision, for a > 0 and x >= 0: the power series below x = a + 1,
// the continued fraction (modified Lentz) above it (Press et al., Numerical
// Recipes, 2nd ed., section 6.2). The prefactor x^a e^-x / Gamma(a) is formed
// as exp(a ln(x/a) - (x - a) + a ln a - a - ln Gamma(a)) with Stirling's
// series for large a, so that shapes of 1e8 and more keep their accuracy.
double GAMMAP(double a, double x);

// Lower tail P(Y <= t) of the Pearson type III distribution standardized to
// mean 0, variance 1 and skewness `skew` (Mielke & Berry 2001, section 2.2):
// for skew > 0, Y = (skew/2) G - 2/skew with G gamma-distributed of shape
// 4/skew^2; for skew < 0 the mirror image; for skew 0 the standard normal.
// Below the support the result is 0, above it 1. A skewness under 1e-5 in
// size takes the first Edgeworth term of the normal instead (error of the
// order skew^2).
double PEARSON3LOWER(double t, double skew);

} // namespace calc
