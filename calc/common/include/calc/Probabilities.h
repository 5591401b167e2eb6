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

} // namespace calc
