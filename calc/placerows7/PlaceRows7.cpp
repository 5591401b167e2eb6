// placerows7: places new rows into an existing non-metric multidimensional
// scaling (NMS) without moving the calibration configuration.
//
// For each row of the main matrix its dissimilarities to the calibration
// rows (columns matched by name) join the calibration dissimilarities; the
// row is tried as an extra point of the calibration configuration on a
// grid refined twice (29, 11 and 11 positions per axis, step R/20, R/100,
// R/500), and the position of least Kruskal stress formula 1 against the
// monotone regression on the rank order of all dissimilarities (Kruskal
// 1964, Psychometrika 29: 1-27 and 115-129) gives its scores. Method 1
// searches all axes at once, method 2 each axis as a one-dimensional
// scaling. The criterion of poor fit is mean + 2 standard deviations of the
// best stresses (or the user's value); scores beyond the calibration range
// by more than the extrapolation limit are flagged. Departures: Pearson's r
// of the correlation distance is taken over one column count (calibration
// plus absent columns) and clamped to [-1, 1]; the new rows are held in
// memory instead of a scratch file; the number of scored rows must equal
// the calibration rows (175).
//
// Reads:  TAVREL7.OPT (items 1, 58, 136-142, 212-219, 251, 252), WORK.QEL,
//         the calibration data file (item 136, a matrix file) and the
//         calibration scores file (item 137, a graph file).
// Writes: RESULT.TXT; on request the text (218), graph (217) and
//         spreadsheet or CSV (219) score files; TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; options reader codes; 10 RESULT.TXT; 1 and the
//         reader's codes with file 1 (WORK.QEL), 9 (calibration data) or 10
//         (calibration scores); 5 fewer than 2 calibration rows; 9 memory;
//         321 categorical columns with a measure other than Gower; 175
//         score count differs from the calibration rows; 176 names differ;
//         40 axis 1 empty; 60 method or flag choice; 32 empty calibration
//         row; 77, 26 new-row dissimilarities; the distance routine's,
//         NORMCONFIG's and the score writers' codes; 50 cancel.
#include "calc/EntryFrame.h"

#include "placerows7/PlaceRowsRun.h"

TAVREL_CALC_ENTRY(PLACEROWS7) {
    if (calc::BINDGAUGE() != 0)
        return;
    placerows::runPlaceRows();
    calc::COMMONEXIT();
}
