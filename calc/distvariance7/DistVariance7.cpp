// distvariance7: tests whether groups of sample units differ in their
// multivariate composition, by the permutational MANOVA or by SumF, for
// five designs (one-way, two-way factorial, one fixed factor with a nested
// random factor, two-level nested random model, randomized complete blocks).
//
// Permutational MANOVA (Anderson 2001, Austral Ecology 26: 32-46, eqs. 1-4;
// McArdle & Anderson 2001, Ecology 82: 290-297): sums of squares from the
// squared distances among the rows (SS_T = sum d^2 / n, SS_W = sum of
// within-group d^2 / rows per group), pseudo-F = MS(term) / MS(denominator),
// the denominator of the higher factor of a nested design being MS(B within
// A); significance by permutation, each term with its own restricted scheme
// (Anderson & ter Braak 2003, J. Statist. Comput. Simul. 73: 85-113).
// SumF: the sum over the variables of the univariate ANOVA F-ratios, with
// the same permutations. p = (1 + runs at least as extreme) / (1 + runs).
// Deliberate departures: in nested designs a moved cell gets a fresh nested
// label within its new higher level (cells never mix when their rows are
// not contiguous); the complete-block design needs exactly one row in every
// (block, group) cell; a randomized arrangement without residual variance
// (or a variable without within-group variance in SumF) counts as at least
// as extreme instead of ending the run; designs 2 to 5 without a second
// factor are refused with code 60.
//
// Reads:  TAVREL7.OPT (items 1, 200-211, 266, 267, 311-313), WORK2.QEL (the
//         two factor columns), WORK.QEL.
// Writes: RESULT.TXT; VALUELABELS.BPM and VALUELABELSPOINT.BPM (the second
//         matrix's value labels); TAVREL.ERR on failure; TMPERR.TXT,
//         TEMPECHO.TXT and READTMP.LOG through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 11, 15 options; 60 options not
//         recognized; 1, 5, -7 and the READ1/READ2 codes with file code 2
//         (WORK2.QEL) or 1 (WORK.QEL); 9 storage; 50 cancel; 64 factor not
//         found; 246 the same factor twice; 65, 165, 66, 67, 167, 69 groups;
//         244 unbalanced; 247 no replication; 248 not a complete-block
//         layout; 252 unequal cells; 52 row counts differ; DISTMATRIX codes;
//         245 no variance within groups; 26 a constant variable (SumF); 68
//         SumF group definitions; -10 unexpected condition.
#include "calc/EntryFrame.h"

#include "distvariance7/DistVarianceRun.h"

TAVREL_CALC_ENTRY(DISTVARIANCE7) {
    distvariance::runDistVariance();
}
