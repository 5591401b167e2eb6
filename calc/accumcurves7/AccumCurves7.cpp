// accumcurves7: species-area curves of the main matrix.
//
// Method. Sample-based accumulation by repeated subsampling of the sample
// units (Gotelli and Colwell 2001, Ecology Letters 4: 379-391): each
// replicate orders the N units at random (without replacement, a uniform
// Fisher-Yates permutation) or draws N units with replacement (bootstrap),
// and one pass over that order counts the species found in the first k
// units for every k = 1..N at once (a species counts as found once any of
// its values is above 0). The curve is the mean over the replicates, with
// the replicates' standard deviation (divisor R - 1, Welford's running
// update). Without replacement the expected curve is the exact sample-based
// rarefaction curve, E S(k) = sum_j [1 - C(N - f_j, k) / C(N, k)] with f_j
// the units holding species j, and S(N) is the observed richness in every
// replicate. Distance curves (when asked): for each k the distance, by the
// chosen measure, between the mean profile of the k units and the mean
// profile of all N units; it falls to 0 at k = N without replacement.
// Departures: the number of replicates (item 333) applies to both methods;
// the chi-squared measure weights species by their mean over all units and
// the Gower measures scale by the ranges over all units, so that every
// subsample is measured against the same yardstick.
//
// Reads:  TAVREL7.OPT (items 174, 312, 332-334), WORK.QEL.
// Writes: SPPAREA.SPA, RESULT.TXT; TAVREL.ERR on failure; TMPERR.TXT,
//         TEMPECHO.TXT and READTMP.LOG through the shared readers.
// Errors: 1791-1795 gauge; -8 (file 16) RESULT.TXT; -8 SPPAREA.SPA; 11, 15
//         options; 60 (file 6) item 174 or 333 out of range; 1 and the
//         reader's codes (file 1); 5 fewer than 2 units; 9 storage; 313
//         categorical columns; 236 a negative value; 77 an empty unit (its
//         number); 50 cancel.
#include "calc/EntryFrame.h"

#include "accumcurves7/AccumCurvesRun.h"

TAVREL_CALC_ENTRY(ACCUMCURVES7) {
    accumcurves::runAccumCurves();
}
