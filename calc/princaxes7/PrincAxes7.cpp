// princaxes7: principal components analysis (PCA) of the main matrix.
//
// The rows are sample units, the columns variables. The cross-products
// matrix is the correlation matrix, the variance-covariance matrix or the
// noncentred cross-products divided by n - 1 (item 17); its eigenvalues and
// eigenvectors (Householder tridiagonalisation and implicit QL, double
// precision) give the principal components: row scores are the projections
// of the centred (form 2), standardised (form 1) or raw (form 3) data on the
// unit eigenvectors (Pearson 1901; Hotelling 1933; Jolliffe 2002, ch. 2),
// the same as the singular value decomposition of that data matrix. The
// number of useful axes is judged by a randomization test that shuffles
// each column independently (Rnd-Lambda and Rnd-F), by the average
// randomized eigenvalue (Avg-Rnd) and by the broken-stick model (BS), as
// compared by Peres-Neto, Jackson & Somers (2005, Comput. Stat. Data Anal.
// 49: 974-997). Randomization passes compute eigenvalues only; their
// shuffles are drawn in pass order as one block of the generator's values,
// the passes are evaluated on worker threads and taken up in pass order,
// with the gauge and cancel checks on the calling thread, so the files are
// the same for any number of threads. Departure: a V vector of a slightly
// negative eigenvalue is 0, not not-a-number.
//
// Reads:  TAVREL7.OPT (items 1, 17, 18, 149, 187-190, 253, 288-291), WORK.QEL.
// Writes: RESULT.TXT, GRAPHROW.GPH, GRAPHCOL.GPH (item 149), the prediction
//         equations (item 289, PCAPredictionEqn.txt preset), the randomized
//         eigenvalues (item 291, RandEigs.CSV preset), TAVREL.ERR on failure;
//         TMPERR.TXT, TEMPECHO.TXT and READTMP.LOG through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 1, -7, READ1/READ2 codes (file 1)
//         for WORK.QEL; 5 fewer than 2 rows; 9 storage; 313 categorical
//         columns; 60 item 17 not 1..3; 26 a constant column (correlation);
//         357 no variance at all (covariance or noncentered: rows all
//         alike, cells all zero); 30 eigenanalysis; 50 cancel; 16
//         eigenvalue table; -4 with file 58
//         prediction equations; 10, -9 with file 45 and -7 the randomized
//         eigenvalue file.
#include "calc/EntryFrame.h"

#include "princaxes7/PrincAxesRun.h"

TAVREL_CALC_ENTRY(PRINCAXES7) {
    princaxes::runPrincAxes();
}
