// blockperm7: blocked multi-response permutation procedure (MRBP; Mielke &
// Iyer 1982, Commun. Statist. Theor. Meth. 11: 1427-1437; Mielke & Berry
// 2001, Permutation Methods: A Distance Function Approach, ch. 4). Tests
// whether the groups of a randomized complete block design differ: g groups
// (a grouping variable of the second matrix) in b blocks (a blocking
// variable of the second matrix), one row of the main matrix in each
// (block, group) cell. Optionally each variable is aligned within each
// block on its median and commensurated (divided by its mean distance over
// all pairs of rows). delta = [g (b choose 2)]^-1 sum over groups and pairs
// of blocks of the Euclidean or squared Euclidean distance between the
// group's two rows; its exact mean, variance and skewness over the (g!)^b
// arrangements of the groups within the blocks give T, A = 1 - delta /
// E delta and P(delta <= observed) from the Pearson type III distribution.
// With pairwise comparisons every pair of groups is tested the same way,
// aligned and commensurated anew (p-values not corrected for the number of
// tests).
// Departures: a design with two blocks is refused with code 173 (each group
// then has only two rows); groups and blocks number up to 1,000.
//
// Reads:  TAVREL7.OPT (items 1, 76, 79, 143-146, 226), WORK.QEL, WORK2.QEL,
//         GROUPS2.TMP when item 79 = 2.
// Writes: RESULT.TXT; TAVREL.ERR on failure; the second matrix's value-label
//         files; TMPERR.TXT, TEMPECHO.TXT and READTMP.LOG through the shared
//         readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 11, 15 options; 170 distance
//         other than 4 (Euclidean) or 8 (squared Euclidean); 256 blocking
//         variable named as the grouping variable; 1, -7 and the reader's
//         codes (file 1 main, 2 second); 5 fewer than 2 rows; 9 storage; 50
//         cancel; 52 row counts differ; 64 grouping, 164 blocking variable
//         not found; 313 categorical columns in the main matrix; 65, 66, 67,
//         69 groups; 122-124 group file; 165, 166, 167, 169 blocks; 171
//         groups, 172 blocks of unequal sizes; 173 two blocks; 163 a group
//         twice in a block; 248 a group missing from a block.
#include "calc/EntryFrame.h"

#include "blockperm7/BlockPermRun.h"

TAVREL_CALC_ENTRY(BLOCKPERM7) {
    blockperm::runBlockPerm();
}
