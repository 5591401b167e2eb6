// freqcurves7: the frequency distribution of one variable of the main,
// second or traits matrix.
//
// Method. Descriptive statistics (mean, variance, adjusted Fisher-Pearson
// skewness, median, extremes). Continuous type: four Gaussian kernel density
// estimates (Silverman 1986, Density Estimation for Statistics and Data
// Analysis, ch. 3) with widths from least-squares cross-validation over 100
// trial widths (sec. 3.4.3; on a random sample of about 500 rows from 1,000
// rows on), the normal optimal rule h = s (4/(3n))^(1/5) (eq. 3.28), the
// median absolute deviation / 0.6745, and a fixed percent of the range;
// plus the normal density and the normal density of log10(x + c) (no
// change-of-variable factor) on an even grid over the range. Discrete type:
// counts of whole-number classes with expected counts under the Poisson,
// the binomial (N and p by moments) and the negative binomial (k by maximum
// likelihood, Bliss & Fisher 1953, Biometrics 9: 176-200, its coefficient
// from exact log-gamma). Departures: the negative binomial's log-factorials
// are exact rather than Stirling's, whose shortfall of up to 1/(12x)
// inflated the expectations several-fold for k near 1, so that they now sum
// to n; kernel sums run only over the values within the
// kernel's reach of the sorted data and add the rest as the 1E-18 floor
// (the same value), grid rows shared among worker threads for long
// variables; sums are kept in double; the binomial coefficient is
// kept in double precision; more than 999 curve steps fail the run (error 3)
// instead of ending it as if it had succeeded.
//
// Reads:  TAVREL7.OPT (items 1, 175, 191-195, 225, 311-314), WORK.QEL,
//         WORK2.QEL or WORK3.QEL.
// Writes: RESULT.TXT, Distrib.gr; TAVREL.ERR on failure; TMPERR.TXT,
//         TEMPECHO.TXT, READTMP.LOG and the value-label files through the
//         shared readers.
// Errors: -8 (file 16) RESULT.TXT; 11, 15 options; 3 (file 7) curve steps
//         out of range; 1791-1795 gauge; 996 matrix choice; 1, -7 and the
//         reader's codes (file 1, 2 or 33); 5 fewer than 2 rows; 9 storage;
//         50 cancel; 193 variable not found; 314 categorical variable; -4
//         (file 16) result line; -8, -6 (file 13) Distrib.gr; 241 more than
//         1,000 classes; 242, 243 log-factorial argument out of range.
#include "calc/EntryFrame.h"

#include "freqcurves7/FreqDistRun.h"

TAVREL_CALC_ENTRY(FREQCURVES7) {
    freqcurves::runFreqCurves();
}
