// hierjoin7: agglomerative hierarchical clustering of the rows of the main
// matrix (one-way) or of its rows and then its columns (two-way).
//
// Starting from one group per item, the two closest groups are fused and
// the distances from the new group to all others are recomputed by the
// combinatorial formula of Lance & Williams (1967, Computer J. 9: 373-380),
// D(k, ij) = ai D(k,i) + aj D(k,j) + b D(i,j) + g |D(k,i) - D(k,j)|, with the
// coefficients of nearest and farthest neighbour, median, group average,
// centroid, Ward's method (Ward 1963, J. Am. Stat. Assoc. 58: 236-244),
// flexible beta and McQuitty's method, all on squared distances. The
// objective function O(t) = O(t-1) + d(t)/2 is, for Euclidean distances with
// Ward's method, the within-group sum of squares (Wishart 1969), reported
// with the information remaining 100 (TSS - O)/TSS. Departure: with the
// Jaccard measure and the centroid method the combinatorial formula does not
// hold, so the centroids' summed data are merged and the squared Jaccard
// distance between the centroids is recomputed. The closest pair is found
// from cached row minima (same pair as a full scan, ties to the smallest
// first and then second group number), so a clustering takes O(n^2) time
// beyond the rare rescans; D is a full n x n single-precision matrix.
// Percent chaining compares the mean depth of the items in the dendrogram
// with those of a balanced and a fully chained dendrogram.
//
// Reads:  TAVREL7.OPT (items 1, 19-30, 176-178, 186, 220, 221, 311, 312),
//         WORK.QEL, WORK2.QEL (group variables).
// Writes: RESULT.TXT, DENDPREP.DEN (one-way) or DENDPREP.TWD (two-way),
//         TEMP2.QEL and VALUELABEL2.BPM / VALUELABELSPOIN2.BPM (group
//         variables), VALUELABELS.BPM / VALUELABELSPOINT.BPM (main matrix
//         labels), TAVREL.ERR on failure; PICT.TMP while drawing a wide text
//         dendrogram (deleted); TMPERR.TXT, TEMPECHO.TXT, READTMP.LOG through
//         the shared readers.
// Errors: 1791-1795 gauge; -8 RESULT.TXT (file 16) or the dendrogram file
//         (file 15); 1 and the reader's codes for WORK.QEL (file 1) and
//         WORK2.QEL (file 2); -7 close; 5 fewer than 2 items; 9, 12 storage;
//         250 given distance matrix not square, 249 not symmetrical; 60 a
//         method or relativization code out of range, or the centroid method
//         with the Jaccard measure on a given distance matrix; 253, 47, 27,
//         26 column relativization; 76 empty column; the distance routine's
//         codes; 33 no pair; 34 chaining index; 52 second matrix rows; 68,
//         10, 125, 128 group variables; 50 cancel.
#include "calc/EntryFrame.h"

#include "hierjoin7/HierJoinRun.h"

TAVREL_CALC_ENTRY(HIERJOIN7) {
    hierjoin::runHierJoin();
}
