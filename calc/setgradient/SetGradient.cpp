// setgradient: fuzzy set ordination of the sample units along chosen
// quantitative variables of the second matrix.
//
// One variable at a time (Roberts 1986, Vegetatio 66: 123-131): the actual
// membership mu of each unit is the variable rescaled to 0-1; its apparent
// membership is the mean of the OTHER units' mu weighted by their
// similarity to it, mu'(i) = sum_{j!=i} s(i,j) mu(j) / sum_{j!=i} s(i,j),
// with s = 1 - d from the community distance matrix; the fit is Pearson's
// r between mu and mu'. The randomization test permutes the variable among
// the units (uniform Fisher-Yates permutations drawn in run order on the
// calling thread, the runs computed on worker threads: the same files for
// any number of threads) and gives p = (1 + runs with r at least the
// observed) / (1 + runs). The denominators of mu' are summed once; each run
// is one pass over the packed triangle of similarities.
// Multidimensional (Roberts 2008, Ecology 89: 1246-1260; compared with
// constrained ordinations in Roberts 2009, Ecology 90: 2622-2634): the first N
// variables of the user's order each give an axis of apparent memberships;
// each later variable is first regressed (least squares with an intercept)
// on the axes before it and its residuals are ordinated, so that each axis
// adds what the earlier ones leave. After each axis the correlation
// between the Euclidean distances on the axes so far and the community
// distances is reported with its increment over the axes before.
// Departures: a unit with no similarity to any other takes the plain mean
// of the others' memberships; axes are not rescaled; a variable whose
// residuals are constant ends the multidimensional ordination there.
//
// Reads:  TAVREL7.OPT (item 1, and the matrix names for the report; the
//         Suppress and MatrixOption values the conversions leave are not
//         used), Setgradient.opt (line 2 distance name, 4 random source, 6
//         seed, 8 runs, 10 randomization test), WORK.CSV, WORK2.CSV, DIS.csv
//         (the distances of the main matrix's rows with header rows),
//         FuzzyOrder.txt (N, then the variables in the user's order),
//         FuzzyKeep.txt (the chosen variables, 1 or 0 per column).
// Writes: RESULT.TXT, GRAPHROW.GPH (the apparent memberships, at most six
//         axes, written under a temporary name renamed when complete),
//         TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 11, 15 options; 1 a file missing
//         (file 1 WORK.CSV, 2 WORK2.CSV, 19 DIS.csv, 17 FuzzyOrder.txt or
//         FuzzyKeep.txt); 3 its contents (the line and reason go to the
//         result file); 9 storage; 5 fewer than 3 units; 99 (file 2 or 19)
//         row counts that do not match; 313 a chosen categorical variable;
//         63 a variable with one value throughout; 50 cancel; -6, 13 the
//         graph file.
#include "calc/EntryFrame.h"

#include "setgradient/SetGradientRun.h"

TAVREL_CALC_ENTRY(SETGRADIENT) {
    setgradient::runSetGradient();
}
