// groupperm7: multi-response permutation procedure (MRPP; Mielke 1984, in
// Krishnaiah & Sen, eds., Handbook of Statistics 4: 813-830; Mielke & Berry
// 2001, Permutation Methods: A Distance Function Approach, ch. 2). Tests
// whether groups of rows of the main matrix, defined by a grouping variable
// of the main or the second matrix, are closer within than at random.
// delta = sum_i C_i xi_i, xi_i the mean distance (one of the eleven
// measures, optionally replaced by its rank) within group i, C_i one of
// n_i/sum n, (n_i-1)/sum(n_i-1), 1/g, n_i(n_i-1)/sum n(n-1). Under all
// assignments of the rows to groups of the same sizes, the exact mean (the
// mean of all distances), variance and skewness of delta give
// T = (delta - E delta)/sd, A = 1 - delta/E delta and the p-value
// P(delta <= observed) from the Pearson type III distribution with those
// moments. With pairwise comparisons every pair of groups is tested the
// same way (p-values not corrected for the number of tests).
// Departures: the correlation measure enters as sqrt((1-r)/2), as in the
// packed distance routine; groups (values truncated toward zero) number up
// to 1,000.
//
// Reads:  TAVREL7.OPT (items 1, 75-80, 226), WORK.QEL, WORK2.QEL (item
//         75 = 2), GROUPS.TMP (item 75 = 1) or GROUPS2.TMP (item 75 = 2)
//         when item 79 = 2.
// Writes: RESULT.TXT; TAVREL.ERR on failure; the value-label files of the
//         matrix that holds the grouping variable; TMPERR.TXT, TEMPECHO.TXT
//         and READTMP.LOG through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 11, 15 options; 60 options out of
//         range; 1, -7 and the reader's codes (file 1 main, 2 second); 5
//         fewer than 2 rows or no column left; 9 storage; 50 cancel; 52 row
//         counts differ; 64 grouping variable not found; 65, 66, 67, 69
//         groups; 122-124 group file; 321 categorical columns with a
//         measure other than Gower; the distance routine's codes (77 empty
//         row, 185 negative values, 26, 63).
#include "calc/EntryFrame.h"

#include "groupperm7/GroupPermRun.h"

TAVREL_CALC_ENTRY(GROUPPERM7) {
    groupperm::runGroupPerm();
}
