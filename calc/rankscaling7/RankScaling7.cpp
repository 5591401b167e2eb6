// rankscaling7: non-metric multidimensional scaling (NMS) of the rows of the
// main matrix.
//
// Dissimilarities between all pairs of rows (one of eleven measures, or the
// main matrix itself when it is a distance matrix) are ranked; configurations
// in k dimensions are sought whose distances agree in rank order with them by
// Kruskal's (1964a, Psychometrika 29: 1-27; 1964b, Psychometrika 29: 115-129)
// steepest descent on stress formula 1, S = sqrt(sum (d - dhat)^2 / sum d^2),
// with dhat the monotone (isotonic) regression of the distances on the
// dissimilarity order, primary or secondary treatment of ties. Many runs from
// random starts step down from K dimensions to 1; runs on data shuffled
// within columns give a Monte Carlo test of each dimensionality (p = (1 + n) /
// (1 + N)); a shuffle that leaves more rows empty than the real data have is
// drawn again under Sorensen and Jaccard (an empty row there scales with a
// stress near 0), counted with the other reshuffles; a fixed rule (5 stress points per added axis, p <= 0.05)
// recommends a dimensionality, whose best run is repeated from its saved
// starting configuration and optionally rotated to principal axes or
// varimax. Stress is reported as 100 S. The monotone regression is the
// shared up-and-down blocks kernel replayed on a block stack (same merges,
// same single-precision sums). Departures: every starting configuration is
// held at the five decimals of the graph file it is saved in, and a
// lower-dimensional run that continues from the configuration just reached
// saves that configuration, so the final run reproduces the best run
// exactly; items 60 and 61 beyond 6 and 500 (and run counts below their
// minimum) are brought into range; a failed rotation leaves no error file.
//
// Reads:  TAVREL7.OPT (items 1, 58-74, 148, 150-157, 252, 287, 311-312),
//         WORK.QEL, a starting configuration (item 72 or CONFIGk.GPH).
// Writes: RESULT.TXT, TEMP.STR, LOGLIST.TXT, GRAPHROW.GPH, GRAPHCOL.GPH,
//         CONFIG1.GPH..CONFIG6.GPH, STCFGNMS.TMP, SHEPARD.TXT, MIGRATE.TXT
//         (opened, never written), TAVREL.ERR on failure; the scratch files
//         MONTENMS.TMP and DISSIM.TMP, removed at the end of every run.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; -6 (file 0) TEMP.STR, LOGLIST.TXT,
//         MIGRATE.TXT or MONTENMS.TMP; -6 (file 15) DISSIM.TMP; 1 (file 1)
//         WORK.QEL missing; READOPTS and READ1/READ2 codes; 5 fewer than 3
//         rows; 9 and 12 storage; 15 autopilot speed; 313 categorical columns
//         without a Gower measure; 250 distance matrix not square; 273 non-zero
//         diagonal; DISTMATRIX codes; 42, 1, 3 (file 3) and 49 starting file;
//         96, 37, 26 normalisation; 324 all dissimilarities equal; 63 Shepard
//         plot; 26, 30 rotation (reported in the text, not a failure);
//         graph-file codes; 50 cancel.
#include "calc/EntryFrame.h"

#include "rankscaling7/ScalingRun.h"

TAVREL_CALC_ENTRY(RANKSCALING7) {
    rankscaling::runRankScaling();
}
