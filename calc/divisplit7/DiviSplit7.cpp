// divisplit7: two-way indicator species analysis (TWINSPAN; Hill, Bunce &
// Shaw 1975, J. Ecol. 63: 597-613; Hill 1979, TWINSPAN, Cornell Ecology
// Programs). The rows (samples) of the main matrix are described by
// pseudospecies, one per species and cut level reached (levels 0 2 5 10 20,
// 0 .02 .05 .1 .2, presence only, or the user's nine). Groups are divided
// top-down: the first axis of a weighted reciprocal averaging of the group's
// pseudospecies (rare pseudospecies downweighted below 20 % frequency) is
// refined twice by the pseudospecies that prefer one end, oriented against
// the sibling and uncle groups, cut into 16 classes and split where a few
// indicator pseudospecies reproduce it best; preferential pseudospecies are
// listed for each side. The species are then classified by the same
// procedure on their fidelity to the sample groups, and the matrix is
// printed as a two-way table ordered by both classifications.
// Departures: the ordination iteration runs in double precision (its 1e-7
// tolerance sits at the single-precision rounding floor); pseudospecies are
// numbered from per-column level counts and items are sorted on wide keys,
// so the numbers of samples and species are not limited to 50,000, 10,000
// or 5,000; a maximum level above 12 is refused (error 84); abundances
// too large for an integer count of thousandths saturate (they reach every
// cut level); indicator values that equal 0.1 in exact arithmetic qualify
// even when rounding leaves them a hair below it.
//
// Reads:  TAVREL7.OPT (items 1, 81-86, 311, 312), WORK.QEL.
// Writes: RESULT.TXT; SAMCLASS.TXT (row, name and group code of each
//         sample, in table order); TAVREL.ERR on failure; TMPERR.TXT,
//         TEMPECHO.TXT and READTMP.LOG through the shared readers.
// Errors: 1791-1795 gauge; -8 (file 16) RESULT.TXT, -8 (file 15)
//         SAMCLASS.TXT; 11, 15 options; 1, -7 and the reader's codes (file
//         1); 5 matrix too small; 9 storage or matrix space; 313
//         categorical columns; 74 negative value; 77 empty row; 80 cut
//         levels out of order; 81-84 options out of bounds; 87 fewer samples
//         than the minimum group size; 50 cancel; 63 a division left one
//         side empty; 0 (empty error file) maximum level 0 or no species in
//         the table.
#include "calc/EntryFrame.h"

#include "divisplit7/TwinspanRun.h"

TAVREL_CALC_ENTRY(DIVISPLIT7) {
    divisplit::runTwinspan();
}
