// princoords7: principal coordinates analysis (PCoA; Gower 1966,
// Biometrika 53: 325-338) of the rows of the main matrix.
//
// The distances between rows by the measure of item 240 (one of the eleven
// shared measures) give A = -1/2 D^2 (squared elementwise), double-centred
// to G = JAJ with J = I - 11'/n. All eigenvalues of G (Householder
// tridiagonalisation and implicit QL in double precision) are reported,
// the negative ones of a non-Euclidean measure with their share of the
// trace; the coordinates of the rows are the unit eigenvectors of the
// positive eigenvalues times the eigenvalues' square roots, U Lambda^1/2
// (at most six axes to GRAPHROW.GPH), which reproduce Euclidean distances
// exactly. Column scores are the weighted averages of the row coordinates
// (item 241, the shared routine, GRAPHCOL.GPH). All eigenvalues come from
// the tridiagonal form of G (Householder reduction spread over the
// threads in fixed blocks of rows, QL without vectors), the vectors of the
// axes written to the graph file from inverse iteration on the tridiagonal
// matrix carried back through the reflections; the full analysis with
// every vector runs only when all of them are listed. Each axis's largest
// coordinate is positive. Items 242-246 and 254 list the squared,
// adjusted and centred matrices, the raw and scaled eigenvectors and every
// axis. The randomization test (items 247-250)
// shuffles every column independently, recomputes distances and
// eigenvalues, and gives p = (1 + runs at least as large) / (1 + runs) per
// axis; the eigenvalues of the runs go to a spreadsheet file when item 297
// asks (item 298, RandEigsPCoA.csv when blank). Passes run on worker
// threads from one block of the generator's values in pass order, so the
// files are the same for any number of threads; a pass finds only its
// first eigenvalues, by block Lanczos steps (four vectors a block, so that
// the distances are read once for four products) applied to -1/2 J D^2 J
// straight from its packed distances (a full values-only analysis when
// they do not settle within 600 vectors or the matrix is small). Storage:
// the packed single-precision distances, and at one n x n double matrix
// (G); each randomization thread holds only its packed distances and
// vectors, and no more threads run than fit in the storage of two n x n
// double matrices (320 MB at the least).
// A shuffle that leaves rows the measure cannot take (an empty row under a
// proportional measure, a second empty row under Sorensen or Jaccard, a
// constant row under the correlation) is redrawn, as constrained
// ordination does; after 1000 such shuffles over the test the run gives up
// with error 326. A run that fails leaves no graph file.
//
// Reads:  TAVREL7.OPT (items 1, 240-250, 254, 297, 298), WORK.QEL.
// Writes: RESULT.TXT, GRAPHROW.GPH, GRAPHCOL.GPH (item 241), the
//         randomized eigenvalues (items 297, 298), TAVREL.ERR on failure;
//         TMPERR.TXT, TEMPECHO.TXT and READTMP.LOG through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; the reader's codes (file 1) for
//         WORK.QEL; 5 fewer than 2 rows; 9 storage; 60 item 240 out of
//         range; the distance routine's 185, 77, 26, 63; 357 every
//         distance 0 (rows all alike, cells all zero); 359 every distance
//         0 of rows that differ (the measure makes them alike); 30
//         eigenanalysis;
//         326 too many shuffles redrawn;
//         50 cancel; 13 and -6 graph files; 10 (file 45), -9 (file 45) and
//         -7 the randomized eigenvalue file.
#include "calc/EntryFrame.h"

#include "princoords7/PrincCoordsRun.h"

TAVREL_CALC_ENTRY(PRINCOORDS7) {
    princoords::runPrincCoords();
}
