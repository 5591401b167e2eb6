// packtest7: the nestedness test, the program's default add-in. The main
// matrix is read as presence (value above 0) or absence and packed, rows and
// columns ordered by decreasing numbers of presences; its discrepancy d(A)
// counts the absences that stand where a perfectly nested matrix with the
// same row totals would have presences (Brualdi & Sanderson 1999, Oecologia
// 121: 345-353). d(A) is compared with the discrepancies of 9999 null
// matrices in which each cell of a column is present with that column's
// observed frequency (Jonsson 2001, Oecologia 127: 309-313): N_a = (d(A) -
// E(d)) / s(d), a one-tailed p from Student's t with 9998 degrees of freedom
// and p = (1 + nulls with d <= d(A)) / (1 + 9999). The generator is seeded
// from the clock. The null matrices' values are drawn in their order as
// blocks of the generator's stream, packed on worker threads and taken up
// in order, so the files are the same for any number of threads.
//
// Reads:  TAVREL7.OPT (items 1, 311, 312), WORK.QEL.
// Writes: RESULT.TXT, DISCREPANCIES.TXT, SortedMatrix.QEL, NestRows.GPH,
//         NestCols.GPH; TAVREL.ERR on failure; TMPERR.TXT, TEMPECHO.TXT and
//         READTMP.LOG through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT or DISCREPANCIES.TXT (file 0),
//         SortedMatrix.QEL (file 11); 11, 15 options; 1 and the reader's
//         codes (file 1); 5 (file 1) fewer than 2 rows; 5 (file 0) fewer than
//         two non-empty rows or columns; 9 storage; 313 categorical column;
//         236 negative value; 50 cancel; the sheet and graph writers' codes;
//         117-119 t probability.
#include "calc/EntryFrame.h"

#include "packtest7/PackTestRun.h"

TAVREL_CALC_ENTRY(PACKTEST7) {
    packtest::runPackTest();
}
