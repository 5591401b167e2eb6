// traitdiversity7: functional diversity of the sample units of the main
// matrix (sample units by species) from the traits of the species (traits
// matrix, species by traits).
//
// Species distances in trait space are Euclidean, on quantitative traits
// standardized by range, to standard deviates or not at all, or Gower's
// (1971, Biometrics 27: 857-871) coefficient for mixed quantitative and
// categorical traits. From them and the abundances the run gives, per
// sample unit: the community-weighted mean of each trait (Garnier et al.
// 2004, Ecology 85: 2630-2637); Rao's quadratic entropy Q = sum_j sum_k
// d_jk p_j p_k over all ordered pairs with relative abundances (Rao 1982;
// Botta-Dukat 2005, J. Veg. Sci. 16: 533-540), d as computed (not squared,
// not halved), for all traits and for each trait alone; functional
// dispersion FDis, the abundance-weighted mean distance to the weighted
// centroid (Laliberte and Legendre 2010, Ecology 91: 299-305), in the
// space of the standardized traits or of the principal coordinates of the
// distances (Gower 1966), these corrected for non-Euclidean distances by
// Cailliez (1983, Psychometrika 48: 305-308) or Lingoes (1971,
// Psychometrika 36: 195-203) or, uncorrected, with the axes of negative
// eigenvalues subtracting (Anderson 2006, Biometrics 62: 245-253); and
// the richness, Shannon's H' and Simpson's 1 - sum p^2 of the CWM matrix:
// per sample unit the traits with a positive CWM, p being a trait's CWM
// over the unit's sum of positive CWMs. Departures:
// with FDis in trait space and Gower distances chosen, traits are scaled
// by range; categorical traits are left out of the CWM matrix. Rao's Q is
// shared among worker threads by sample unit: the same files for any
// number of threads.
//
// Reads:  TAVREL7.OPT (items 1, 311-330), WORK.QEL, WORK3.QEL.
// Writes: RESULT.TXT; the species distance matrix (item 319), the CWM
//         matrix (item 321, a matrix file or, for a ".csv" name, a CSV
//         file), Rao's Q per trait (item 324) and the principal
//         coordinates (item 329), each under a temporary name beside the
//         target and renamed when complete; TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 11, 15 options; the matrix
//         reader's codes with file 1 (WORK.QEL) or 33 (WORK3.QEL); 313
//         categorical columns in the main matrix; 99 (file 33) the traits'
//         rows are not the main matrix's columns; 236 negative abundances;
//         325 categorical traits with Euclidean distances or FDis in trait
//         space; 9 storage; 30 eigenanalysis; 50 cancel; 10 and -6 with
//         file 44, 56 or 61 an output file.
#include "calc/EntryFrame.h"

#include "traitdiversity7/TraitDiversityRun.h"

TAVREL_CALC_ENTRY(TRAITDIVERSITY7) {
    traitdiversity::runTraitDiversity();
}
