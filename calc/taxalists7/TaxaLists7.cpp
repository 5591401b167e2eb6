// taxalists7: species lists of the main matrix's sample units and, asked
// for by item 114, the aggregate (synoptic) table of each group of units.
//
// A species is present in a unit when its value is above 0. The lists give
// for each unit the species present, named by their code numbers, code
// names (the column names) and full names (items 115-117; numbers and full
// names come from the species file of item 37, read by the compact-data
// species reader, a column matched to the entry whose code name it carries
// in either case), with their values when item 118 asks. The aggregate
// table gives for each species present in a group its average over the
// group's units (zeros included; divisor the number of units), standard
// deviation (divisor units - 1, item 268, only with averages), the count of
// units holding it and that count as a percentage of the units (items
// 119-121), the constancy table of phytosociology (Mueller-Dombois &
// Ellenberg 1974, Aims and Methods of Vegetation Ecology, ch. 9). Groups
// are the values (truncated to integers) of the second matrix's grouping
// variable named by item 76 when item 122 asks for a breakdown, named by
// their value labels (item 75 is not read: the command offers only the
// second matrix, and a stale value must not send the breakdown elsewhere);
// otherwise the whole matrix is one group. Broken down, the lists of the
// units come group by group too, each group's heading before the lists of
// its units (in file order). A breakdown asked for while no second matrix
// is open gives the lists or the table of the whole matrix and one line
// saying so.
//
// Reads:  TAVREL7.OPT (items 1, 37, 76, 114-122, 268, 311, 312),
//         WORK.QEL, WORK2.QEL (breakdown), the species file of item 37.
// Writes: RESULT.TXT; TAVREL.ERR on failure; TMPERR.TXT, TEMPECHO.TXT,
//         READTMP.LOG and the value-label files through the shared readers.
// Errors: 1791-1795 gauge; -8 (file 16) RESULT.TXT; 11, 15 options; 306
//         no numbers, code names or full names asked for; 1, -7 and the
//         reader's codes (file 1, 2); 9 storage; 313 categorical columns;
//         236 a negative value; 1 (file 4) species file missing; 25 (file 4)
//         species coding errors; 305 no unit holds any species; 52 second
//         matrix with another row count, 318 grouping variable not found;
//         50 cancel.
#include "calc/EntryFrame.h"

#include "taxalists7/TaxaListsRun.h"

TAVREL_CALC_ENTRY(TAXALISTS7) {
    taxalists::runTaxaLists();
}
