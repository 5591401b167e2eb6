// fidelval7: indicator species analysis (Dufrene & Legendre 1997, Ecol.
// Monogr. 67: 345-366). For every column (species) of the main matrix and
// every group of rows defined by a grouping variable, method 1 gives the
// indicator value 100 RA RF, relative abundance (mean abundance in the group
// over the sum of the group means) times relative frequency (share of the
// group's rows where the species occurs); method 2 gives the phi coefficient
// of presence against membership with every group scaled to a standardized
// size (Tichy & Chytry 2006, J. Veg. Sci. 17: 809-818, eq. 1 with N_p = sN).
// Each column's maximum over the groups is tested against R - 1 random
// reassignments of the rows to groups (uniform permutations; p = (1 + runs
// >= observed) / R, R counting the observed arrangement), as is the sum of
// the maxima. The blocked form relativizes each column by its block totals
// and permutes group memberships only within blocks (method 1 only).
// Departures: the mean and standard deviation of the randomized maxima are
// those of the R - 1 randomized arrangements; the "expected" count of
// significant columns is alpha times the number of analysed columns; after
// groups are excluded the blocks are rebuilt from the rows kept and checked
// again for single-row blocks; negative values are refused before the block
// relativization can change their sign.
//
// Reads:  TAVREL7.OPT (items 1, 75, 76, 79, 123-126, 146, 231-234, 311-313),
//         WORK.QEL, WORK2.QEL (item 75 = 2), GROUPS.TMP or GROUPS2.TMP
//         (item 79 = 2).
// Writes: RESULT.TXT; TAVREL.ERR on failure; VALUELABELS.BPM and
//         VALUELABELSPOINT.BPM from the second matrix; TMPERR.TXT,
//         TEMPECHO.TXT and READTMP.LOG through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 11, 15 options; 1, -7 and the
//         reader's codes (file 1 main, 2 second); 5 fewer than 2 rows; 9
//         storage; 50 cancel; 52 row counts differ; 60 method not known;
//         64 grouping variable, 164 block variable not found; 65, 165 too
//         many groups or blocks; 66, 69 fewer than two groups; 67, 167
//         single-row groups or blocks; 122-124 group file; 74 (file 1)
//         negative value; 261, 262 phi coefficient.
#include "calc/EntryFrame.h"

#include "fidelval7/FidelValRun.h"

TAVREL_CALC_ENTRY(FIDELVAL7) {
    fidelval::runFidelVal();
}
