// matcorrtest7: the Mantel test of association between two distance
// matrices among the same sample units, the partial Mantel test with a third
// (control) distance matrix held constant, and the comparison of two
// ordinations by the Mantel statistic of the Euclidean distances among their
// points.
//
// Method. Z = sum over the pairs i > j of X(i,j) Y(i,j); r is Pearson's r of
// the two lower triangles. The asymptotic test standardizes Z by its exact
// permutational mean and variance (Mantel 1967, Cancer Research 27: 209-220)
// and refers t to the standard normal distribution, Student's t with
// infinitely many degrees of freedom: p = 2 Phi(-|t|). The randomization
// test relabels the units of X by uniform random permutations (drawn without
// replacement, so every order is equally likely) and gives p = (1 + runs at
// least as extreme + ties) / (1 + runs), the tail chosen by the sign of the
// observed statistic. The partial test (Smouse, Long & Sokal 1986, Syst.
// Zool. 35: 627-632) standardizes all three matrices and randomizes the
// partial correlation r(XY|C) = (rXY - rXC rYC) / sqrt((1 - rXC^2)(1 - rYC^2)),
// its tail chosen by the sign of the observed partial r. The comparison of
// ordinations reports r^2 as the redundancy of the two ordinations.
// Departures: rows and columns are never moved; each randomized pass gathers
// X through an index vector against the packed lower triangle of Y (and C),
// several passes at once on worker threads. A matrix given as distances is
// used as it stands, asymmetric or with a nonzero diagonal (the report then
// notes it): Z takes the lower triangle, the relabelling moves rows and
// columns together, and r without a control matrix is Pearson's r of all
// off-diagonal elements.
//
// Reads:  TAVREL7.OPT (items 1, 127-135, 158, 159, 235-239, 251, 261-265,
//         311-313), WORK.QEL, WORK2.QEL, the control matrix at item 239, or
//         the graph files at items 262 and 263.
// Writes: RESULT.TXT; TAVREL.ERR on failure; TMPERR.TXT, TEMPECHO.TXT,
//         READTMP.LOG and the value-label files through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 11, 15 options; 1, -7 and the
//         reader's codes (file 1 main, 2 second, 48 control); 5 fewer than 2
//         or than 4 units; 9, 12 storage; 60 an option not recognized; 99,
//         121 row counts differ; 120 a distance matrix not square; the
//         distance routine's codes;
//         26, 37, 63 correlation; 257, 258 partial correlation; 50 cancel; -4 (file 16) a listing not
//         written; graph files: 10 and 3 (file 3), 1 (file 10), 40 first axis empty.
#include "calc/EntryFrame.h"

#include "matcorrtest7/MatCorrTestRun.h"

TAVREL_CALC_ENTRY(MATCORRTEST7) {
    matcorrtest::runMatCorrTest();
}
