// permutedata7: Modify Data > Shuffle Data. Each column of the chosen
// matrix is shuffled by its own random permutation of the rows, drawn
// independently of the other columns: a uniform permutation by Fisher and
// Yates' method (Durstenfeld 1964, Commun. ACM 7: 420, the "draw one of the
// remaining m" form of the shared RANDPERM) on the libraries' generator,
// restarted from the clock; the seed is written in RESULT.TXT. Every column
// keeps its values (its total, mean and distribution), while the
// associations between columns are broken: the null model of "random
// association among variables" (e.g. Manly 2007, Randomization, Bootstrap
// and Monte Carlo Methods in Biology, ch. 6). Category codes move with
// their values and keep their names. The row names, column names, column
// types and entity names stay as they are.
//
// Reads:  TAVREL7.OPT (items 175, 286), WORK.QEL, WORK2.QEL or WORK3.QEL by
//         MatrixOption (item 175: 1 main, 2 second, 3 traits).
// Writes: TEMP.QEL, TEMP2.QEL or TEMP3.QEL (written beside itself under a
//         temporary name and renamed when complete); RESULT.TXT unless
//         Suppress (item 286) is 1; TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 11/15 options file; 10 RESULT.TXT; READ1/READ2
//         codes with file code 1, 2 or 33; 9 storage; 50 cancel; 10 with
//         file code 11, 12 or 60 when the temporary matrix cannot be
//         created, -9 when it cannot be written or renamed into place.
#include "calc/EntryFrame.h"

#include "permutedata7/PermuteData.h"

TAVREL_CALC_ENTRY(PERMUTEDATA7) {
    permutedata::runPermuteData();
}
