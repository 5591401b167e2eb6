// datasketch7: a profile of the main matrix and, when present, the second
// matrix: size, sparseness, range, skewness and variability of row and
// column totals, beta diversity, average distance among rows, potential
// outliers among rows and columns and, for community data in the main
// matrix, the dust bunny indices.
//
// Method. Row and column summaries with the adjusted sample skewness (Joanes
// & Gill 1998, G1) and the CV of totals; Whittaker's (1960) beta diversity
// gamma / mean alpha - 1; half changes log10(1 - D) / log10(0.5) from the
// average proportional distance D (Gauch 1982); dust bunny indices after
// McCune & Root (2015); outliers are rows whose average distance to all
// others lies more than 2 standard deviations above the mean of those
// averages. Departures: the average distances are accumulated from blocks
// of rows, so memory grows with the number of rows, not its square, and no
// square-size limit applies to rows or columns; summaries always leave out
// categorical columns, also when a Gower measure keeps them for distances;
// a failed half-change distance leaves no error file behind, since the run
// completes and explains the gap in its report; a matrix without any
// nonzero value gets range 0.
//
// Reads:  TAVREL7.OPT (version line and item 1), ADVISOR7.OPT (any letter
//         case; items 1, 3, 7, 8, 52, 53), WORK.QEL, WORK2.QEL if present.
// Writes: RESULT.TXT; PROFILES.TXT (appended; header when created);
//         PROFILE1.TMP, PROFILE2.TMP, OUTLIERS.TMP; TAVREL.ERR on failure;
//         TMPERR.TXT on an unreadable option value.
// Errors: 1791-1795 gauge; 10 RESULT.TXT, PROFILES.TXT or OUTLIERS.TMP;
//         11 no TAVREL7.OPT; 1 (file 59) no ADVISOR7.OPT; 15 (file 6, row =
//         item) unreadable option; 1, 5 (fewer than 2 rows), -7 and the
//         reader's codes (file 1 or 2); 9 storage; 185 negative values with
//         a proportional or chi-square measure; 31 negative variance; 7
//         (file 3) OUTLIERS.TMP unreadable; 50 cancel; the distance
//         routine's codes.
#include "calc/EntryFrame.h"

#include "datasketch7/ProfileRun.h"

TAVREL_CALC_ENTRY(DATASKETCH7) {
    datasketch::runDataSketch();
}
