// rankcurves7: the per-species summary behind dominance (rank-abundance)
// curves of the main matrix.
//
// Method. For each column (species): the total abundance and its base-10
// logarithm, the frequency (rows with a value other than 0), the mean
// (total / n), the standard deviation (divisor n - 1), the coefficient of
// variation (100 SDev / mean) and the variance-to-mean ratio (the index of
// dispersion; both 0 when the mean is 0), and the ranks of the totals and of
// the frequencies, 1 = largest, from an ascending heapsort index (Press et
// al., Numerical Recipes, 1986, sec. 8.3) inverted; equal keys receive
// distinct consecutive ranks. Rank-abundance plots after Whittaker (1965,
// Science 147: 250-260). Departure: the CSV line is built in a growing
// string, so it is never too short for its nine fields.
//
// Reads:  TAVREL7.OPT (items 311 and 312 for the header), WORK.QEL.
// Writes: RESULT.TXT, DOMIN.QEL, Domin.CSV; TAVREL.ERR on failure;
//         TMPERR.TXT, TEMPECHO.TXT, READTMP.LOG and the value-label files
//         through the shared readers.
// Errors: 1791-1795 gauge; -8 (file 16) RESULT.TXT; 11, 15 options; 1, -7
//         and the reader's codes (file 1); 251 fewer than 3 columns; 5 fewer
//         than 2 rows; 9 storage; 313 categorical columns; 236 a negative
//         value; 76 a column total of 0; 50 cancel; -8 (file 56) Domin.CSV;
//         10 (file 44) DOMIN.QEL; the writers' -6, -9, -7.
#include "calc/EntryFrame.h"

#include "rankcurves7/RankCurvesRun.h"

TAVREL_CALC_ENTRY(RANKCURVES7) {
    rankcurves::runRankCurves();
}
