// gridtoplot7: Tools > Matrix To Graph. The rows of the chosen matrix become
// the items of a graph file and its columns the axes: each row's values are
// written as its scores, unchanged (no computation), so that any table of
// coordinates (scores from elsewhere, environmental gradients, positions)
// can be drawn by the graph windows. A graph file holds at most six axes:
// a matrix with more columns keeps its first six, and RESULT.TXT says so.
// The title line is the run's description (item 1), the marker "points".
//
// Reads:  TAVREL7.OPT (items 1, 175, 286, 310), WORK.QEL, WORK2.QEL or
//         WORK3.QEL by MatrixOption (item 175: 1 main, 2 second, 3 traits).
// Writes: the graph file named by item 310 (written beside itself under a
//         temporary name and renamed when complete, so a failed run leaves
//         an older file whole); RESULT.TXT unless Suppress (item 286) is 1;
//         TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 11/15 options file; 10 RESULT.TXT; READ1/READ2
//         codes with file code 1, 2 or 33; 9 storage; 322 a categorical
//         column among those written; 323 a matrix without rows or columns;
//         -8 with file code 13 when item 310 names no file, -6 or 13 from
//         the graph writer, -9 with file code 13 when the finished file
//         cannot be renamed into place.
#include "calc/EntryFrame.h"

#include "gridtoplot7/GridToPlot.h"

TAVREL_CALC_ENTRY(GRIDTOPLOT7) {
    gridtoplot::runGridToPlot();
}
