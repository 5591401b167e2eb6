// distwriter7: Summary > Write Distance Matrix (and Traits > Species
// Distances In Trait Space). The distances between all pairs of rows of the
// chosen matrix by one of the eleven measures of the shared DISTMATRIX
// (Sorensen/Bray-Curtis, relative Sorensen, Jaccard, Euclidean, relative
// Euclidean, correlation (1 - r)/2, chi-squared, squared Euclidean,
// Morisita-Horn, Gower and Gower ignoring double zeros; formulas and
// references in calc/Distances.h), or Pearson's correlation r between the
// rows across the columns. For the traits matrix the two Gower measures may
// weight the traits: d = sum w(k) g(k) / sum w(k), the sum running over the
// columns counted (all of them for Gower, those not 0 in both rows or
// categorical for "ignore 0,0"), as in Gower's (1971, Biometrics 27: 857,
// eq. 5) general coefficient with variable weights; with every weight 1 it
// is the unweighted measure. A pair with no column counted gets 0. The
// matrix is computed once as a packed lower triangle (n(n-1)/2 values) and
// every output is written from it, so the run holds the input and one
// triangle at most (a .qel output adds the full square it writes). The
// correlation measure and r come from the packed routine's sqrt((1-r)/2):
// (1 - r)/2 is its square and r = 1 - 2 d^2, exact to about 1e-7.
//
// Outputs (items 179-184, 309): the result file, a spreadsheet file or both;
// the spreadsheet as a matrix file (.qel, always the full matrix with names)
// or comma-separated text (with or without the program's three header
// rows); full matrix, or a list by row numbers or by row names, each list
// holding all pairs below the diagonal, only the first subdiagonal (each
// row with the row before it), or every other subdiagonal value (rows 2
// with 1, 4 with 3, ...: paired samples). Spreadsheet files are written
// beside themselves under a temporary name and renamed when complete.
//
// Trait weights file (items 307, 308): comma-separated text, one trait a
// line: the trait's name as in the traits matrix (letter case ignored),
// then its weight, a number 0 or above; blank lines are skipped and a first
// line whose second field is not a number is taken as a heading. Every
// trait needs a weight, no trait may appear twice, and the weights may not
// all be 0.
//
// Reads:  TAVREL7.OPT (items 175, 179-185, 251, 286, 305-309), WORK.QEL,
//         WORK2.QEL or WORK3.QEL by MatrixOption (item 175: 1 main, 2
//         second, 3 traits), the trait weights file (item 308).
// Writes: the spreadsheet file (item 182; TEMP.CSV when the program makes a
//         workbook of it), RESULT.TXT unless Suppress (item 286) is 1,
//         TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 11/15 options file; 10 RESULT.TXT; READ1/READ2
//         codes with file code 1, 2 or 33; 9 storage; 5 fewer than 2 rows;
//         321 a categorical column with a measure other than Gower; 313 a
//         categorical column with correlation; the DISTMATRIX codes (185,
//         77, 26, 63); 50 cancel; with file code 62 the trait weights file:
//         1 not found, 350-355 a bad line (its number printed) or a trait
//         without a weight; with file code 44 the spreadsheet file: 10 not
//         created, -9 not written or not renamed into place; WRITESHEET
//         codes.
#include "calc/EntryFrame.h"

#include "distwriter7/DistWriterRun.h"

TAVREL_CALC_ENTRY(DISTWRITER7) {
    distwriter::runDistWriter();
}
