// constrord7: constrained ordination of a main (response) matrix by a second
// (predictor) matrix with the same rows.
//
// Canonical correspondence analysis (CCA; ter Braak 1986, Ecology 67:
// 1167-1179) extracts up to three axes by ter Braak's two-step iteration:
// weighted averaging of the response matrix (reciprocal averaging) followed
// by weighted multiple regression of the site scores on the standardized
// predictors, later axes made uncorrelated with earlier ones by regression
// on their scores; the eigenvalue is the weighted standard deviation of the
// regressed scores. Redundancy analysis (RDA; Rao 1964; Legendre & Legendre
// 2012, section 11.1) regresses every centred (optionally standardized)
// response on the centred predictors and takes the eigenvectors of the
// covariance matrix of the fitted values. Distance-based RDA (Legendre &
// Anderson 1999, Ecol. Monogr. 69: 1-24) first replaces the rows by their
// principal coordinates (Gower 1966) of the chosen distance, rerun with the
// Lingoes (1971) correction, d'^2 = d^2 + 2|c|, when a negative eigenvalue
// appears. Adjusted R-squared by Ezekiel's formula and by the permutation
// adjustment (Peres-Neto et al. 2006, Ecology 87: 2614-2625, eqs. 2 and 5).
// An optional randomization test permutes the predictor rows (or the values
// within each response column, CCA) and reports p = (1 + n)/(1 + N).
// Deliberate departures: with standardized responses RDA analyses the
// covariance matrix of the fitted standardized responses, so percentages are
// of the total variance of the standardized responses (a correlation matrix
// of the fitted values would always explain 100 %); CCA re-standardizes the
// predictors with the weights of every randomized run; randomization runs of
// RDA take their eigenvalues from the k x k core B'(Z'Z)B of the regression
// (the same nonzero eigenvalues as the m x m cross-products matrix), and
// those of CCA theirs and their species-environment correlations from the
// k x k eigenproblem in the predictors' space (the values the iteration
// settles on, at the cost of one pass over the table instead of hundreds); a
// predictor that is an exact linear combination of the others (A, B and
// A + B; percentages that sum to a constant) is named and left out, and the
// analysis goes on with the rest, as the constraints they span are the same.
//
// Reads:  TAVREL7.OPT (items 1, 105-113, 269-285, 311-313, 331), WORK.QEL,
//         WORK2.QEL.
// Writes: RESULT.TXT, GRAPHROW.GPH, GRAPHCOL.GPH, TAVREL.ERR on failure; the
//         scratch log CCA-RDA.LOG (deleted at the end); TMPERR.TXT,
//         TEMPECHO.TXT and READTMP.LOG through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; options-reader codes; 60 an option
//         value not recognized; 1, -7 and READ1/READ2 codes (file 1 or 2);
//         97 WORK2.QEL missing; 99 row counts differ; 5 too few rows or
//         columns; 98 too many predictors; 9 storage; 12 release; 115 all
//         predictors categorical; 26 no variance; 74 negative value; 76
//         empty column; 77 empty row; 326 randomization emptied rows 1000
//         times; 102 a predictor without spread (RDA); 30 eigenanalysis; 101 zero or
//         negative eigenvalue; 187 Hill's scaling with an eigenvalue >= 1;
//         239 biplot inflation; distance-measure codes (dbRDA); 50 cancel.
#include "calc/EntryFrame.h"

#include "constrord7/ConstrOrdRun.h"

TAVREL_CALC_ENTRY(CONSTRORD7) {
    constrord::runConstrOrd();
}
