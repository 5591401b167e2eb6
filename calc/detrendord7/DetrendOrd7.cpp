// detrendord7: detrended correspondence analysis (DCA) and reciprocal
// averaging (RA) of the main matrix, samples by species.
//
// RA (item 36 = 2) is correspondence analysis (Hill 1973, J. Ecol. 61:
// 237-249): its first four axes and their exact eigenvalues come from the
// eigenanalysis of the cross-products of the standardized residual matrix
// (Greenacre 1984, ch. 4), each eigenvalue taken again in double precision
// as the Rayleigh quotient of its eigenvector; species scores have weighted
// mean 0 and variance 1, sample scores are their weighted averages.
// DCA (item 36 = 1) follows Hill's DECORANA (Hill 1979, Cornell Ecology
// Programs; Hill & Gauch 1980, Vegetatio 42: 47-58): axis 1 is the first RA
// axis; later axes are found by reciprocal averaging in which the sample
// scores of every cycle are detrended by segments (item 100, 14-50) against
// the earlier axes in Hill's order, each segment's mean pooled with its
// neighbours' (running averages of three), until no standardized sample
// score moves by 1e-10 (at most 999 cycles); the eigenvalue is the cycle's
// shrinkage factor at convergence, as Hill's program reports it. Each axis
// is then rescaled (item 98) by four rounds of Hill & Gauch's non-linear
// rescaling (segment means of the within-sample variance of species scores,
// smoothed by 1-2-1 running averages, each segment stretched to unit
// standard deviation), scaled to a mean within-sample variance of 1 and
// shifted to a lowest sample score of 0, so that its length is in SD units;
// an axis shorter than item 99 is left unrescaled. Rare species (fewer
// occurrences than one fifth of the most frequent) are downweighted in
// proportion to their frequency when item 97 (DCA) or 101 (RA) asks.
// Departures: the axes of RA and axis 1 of DCA are computed exactly rather
// than by iteration from a trial vector; names in the condensed copy are
// cut to 8 characters and made unique with a trailing number where the cut
// joins two (no name check runs first). The randomization test (items
// 257-260) shuffles every column independently, recomputes the eigenvalues
// and gives p = (1 + runs at least as large) / (1 + runs) per axis; the
// passes run on worker threads from one block of the generator's values in
// pass order, so the files are the same for any number of threads.
//
// Reads:  TAVREL7.OPT (items 1, 31, 33, 35, 36, 97-101, 257-260), WORK.QEL.
// Writes: RESULT.TXT, GRAPHROW.GPH (sample scores), GRAPHCOL.GPH (species
//         scores), the condensed copy named by item 33 (DECO.FIL) when
//         items 31 and 35 ask for an export in the condensed format,
//         TAVREL.ERR on failure; TMPERR.TXT, TEMPECHO.TXT and READTMP.LOG
//         through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; the reader's codes (file 1) for
//         WORK.QEL; 5 fewer than 2 rows or columns; 9 storage; 127
//         categorical columns; 74 a negative value; 76 an empty column; 77
//         an empty row; 70 the condensed copy cannot be opened, -6 or 113
//         not written, -7 not closed; 30 eigenanalysis; 50 cancel; 13 and
//         -6 graph files.
#include "calc/EntryFrame.h"

#include "detrendord7/DetrendRun.h"

TAVREL_CALC_ENTRY(DETRENDORD7) {
    detrendord::runDetrend();
}
