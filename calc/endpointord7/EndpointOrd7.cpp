// endpointord7: polar (Bray-Curtis) ordination of the rows of the main
// matrix.
//
// A distance matrix among the rows (eleven measures) is reduced axis by
// axis: two rows are chosen as the endpoints of the axis, by the original
// rule of Bray & Curtis (1957, Ecol. Monogr. 27: 325-349), by variance-
// regression (Beals 1984, Adv. Ecol. Res. 14: 1-55), by minimum deviation or
// by the user (subjective endpoints from CHOICES.TMP); every row is placed
// on the line between them by Euclidean projection (the law of cosines,
// x = (L^2 + a^2 - b^2) / 2L) or city-block projection (x = (a + L - b) / 2),
// and the distances are replaced by residual distances, sqrt(d^2 - dx^2) or
// |d - |dx||, from which the next axis is drawn. The percent of the
// original sum of squared distances explained is reported per axis. Column
// scores, on request, are weighted averages of the row scores. Single
// precision throughout, as the method's tie rules and stopping tests
// assume.
//
// Reads:  TAVREL7.OPT (items 1, 87-96, 147), WORK.QEL, CHOICES.TMP (rule 4).
// Writes: RESULT.TXT, GRAPHROW.GPH, GRAPHCOL.GPH (item 147), TAVREL.ERR on
//         failure; TMPERR.TXT, TEMPECHO.TXT, READTMP.LOG through the shared
//         readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 1, -7 and the reader's codes
//         (file 1) for WORK.QEL; 9, 12 storage; 313 categorical columns with
//         a measure other than Gower; 59 no CHOICES.TMP; file code 7 an
//         unreadable line of it; 58 an endpoint name not among the rows;
//         60 a rule, measure or later rule out of range (the rule after
//         the subjective axes must be 1-3); the distance
//         routine's codes; 324 no variation (variance-regression); 50 cancel.
#include "calc/EntryFrame.h"

#include "endpointord7/EndpointOrdRun.h"

TAVREL_CALC_ENTRY(ENDPOINTORD7) {
    endpointord::runEndpointOrd();
}
