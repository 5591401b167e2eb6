// listdigest7: summaries and imports of compact-format data, the text
// format that lists for every sample unit the codes of the species found
// there with their values, in optional break groups, beside a species file
// of code numbers with short and long names.
//
// Method. Two passes over the data file build the sample-by-species matrix
// (the first sizes it, the second fills it; break groups may be averaged
// into rows). A summary reports, per row, mean, standard deviation, total,
// extremes, richness S, Shannon diversity H = -sum p ln p (Shannon 1948)
// and evenness E = H / ln S (Pielou 1966), then per column; tree lists give
// basal areas (pi (d/2)^2) and stand tables of frequency, density,
// dominance, importance value (Curtis & McIntosh 1951) and the variance to
// mean ratio of trees per quadrat. An import writes the matrix with its
// species in species-file order. Departures: data errors end the run with
// the error file (25, file code 5) instead of a bare count in the report;
// sample units before the first break line form a row of their own when
// aggregating.
//
// Reads:  TAVREL7.OPT (items 1, 32, 37-57, 175), the compact data file
//         (item 32) and the species file (item 37).
// Writes: RESULT.TXT, DebugSummary.txt; TEMP.QEL or TEMP2.QEL (import);
//         TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 11, 15 options; 60 unknown summary type; 1 (file
//         5 or 4) an input file missing; 25 (file 4) species file errors;
//         25 (file 5) data errors; 90 aggregation without break groups; 9
//         storage; 10 (file 11) the matrix file; 50 cancel; the writer's
//         -9, -7.
#include "calc/EntryFrame.h"

#include "listdigest7/DigestRun.h"

TAVREL_CALC_ENTRY(LISTDIGEST7) {
    listdigest::runListDigest();
}
