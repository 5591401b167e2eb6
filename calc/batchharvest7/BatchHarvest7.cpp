// batchharvest7: gleans the key figures of every run of one analysis out of
// a results file to which a batch playback appended its reports, into one
// table with a row for each run. The runs are found by the program's banner
// line ("Tavrel, " and the version) under each report's title; "Batch Set:"
// blocks name the batch command that appended the runs after them. Figures
// are read at the labels of the reports and copied as written:
//   PCA   eigenvalue, % of variance and randomization p of axes 1-3;
//   NMS   dimensions, final stress and instability of the final solution,
//         and the Monte Carlo p of that dimensionality;
//   CCA   (also RDA, dbRDA) eigenvalues and species-environment (response-
//         predictor) correlations of axes 1-3, randomization p of axis 1
//         for each;
//   DCA   eigenvalues and gradient lengths of axes 1-3; RA eigenvalues;
//   PCoA  eigenvalues of axes 1-3;
//   MRPP  T, A and p of the overall test;
//   Indicator species analysis: per species the maximum indicator value
//         and its Monte Carlo p;
//   Mantel test: r (the partial r when controlled) and p (the last p
//         reported: randomization when run, else the asymptotic one);
//   PerMANOVA: F and p of each source.
// Reads:  TAVREL7.OPT (items 1, 228 the analysis as its first four
//         characters, 229 the results file), the results file.
// Writes: RESULT.TXT; TAVREL.ERR on failure; TMPERR.TXT, TEMPECHO.TXT and
//         READTMP.LOG through the shared options reader.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 11, 15 options; 9 storage;
//         327 unknown analysis, results file missing, unreadable or empty,
//         or no run of the analysis with figures in it.
#include "calc/EntryFrame.h"

#include "batchharvest7/HarvestRun.h"

TAVREL_CALC_ENTRY(BATCHHARVEST7) {
    batchharvest::runHarvest();
}
