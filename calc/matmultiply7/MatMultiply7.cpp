// matmultiply7: products of the main matrix A (n x p) with the second or the
// traits matrix E, and the weighted averages, community-weighted means and
// transposes built on them.
//
// Method. Types 1-3 form A'E (p x q, R(j,k) = sum_i A(i,j) E(i,k)); types 4
// and 5 and every traits-matrix run form AE (n x q, R(i,k) = sum_m A(i,m)
// E(m,k)); sums in single precision. Division by a count uses the number of
// terms of each sum; division by totals gives weighted averages
// sum(a e) / sum(a) (Whittaker 1967, Biol. Rev. 42: 207-264), which for a
// species-by-trait E are the community-weighted means of Garnier et al.
// (2004, Ecology 85: 2630-2637). Before the product the traits may be scaled
// 0-1 by (x - min) / range or made standard deviates (divisor n); outside
// traits mode both matrices may be normalized the same way. Departures: a
// zero total stops the run naming its row or column instead of writing inf
// or NaN; traits-matrix runs always form AE, the only product whose
// dimensions match them; the count line names the count actually used.
//
// Reads:  TAVREL7.OPT (items 1, 102-104, 300-303, 311-314), WORK.QEL,
//         WORK2.QEL (item 300 = 2) or WORK3.QEL (item 300 = 3).
// Writes: RESULT.TXT; TEMP.QEL, TEMP2.QEL or AUGMENT.QEL (types 1-4 and the
//         traits output); GRAPHROW.GPH and GRAPHCOL.GPH (type 5); TAVREL.ERR
//         on failure.
// Errors: 1791-1795 gauge; -8 (file 16) RESULT.TXT; 11, 15 options and 15
//         an item 300 other than 2 or 3; 1, -7 and the reader's codes (file 1
//         or 2); 97 the second matrix vanished; 95 incompatible sizes; 9
//         storage; 319 a trait of zero range; 26, 96 normalizing; 27 a zero
//         row or column total; 50 cancel; 60 an unknown product type or
//         output; 10 (file 12) an output file; the writers' -6, -9, -7, 13.
#include "calc/EntryFrame.h"

#include "matmultiply7/MatMultiplyRun.h"

TAVREL_CALC_ENTRY(MATMULTIPLY7) {
    matmultiply::runMatMultiply();
}
