// The numerical pieces of functional diversity, free of files: distances
// between species in trait space, community-weighted means, Rao's
// quadratic entropy, principal coordinates with the corrections for
// non-Euclidean distances, functional dispersion and the plain diversity
// indices. Matrices are column by column: abundances a (n sample units x
// p species), traits x (p species x t traits), distances p x p.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace calc {
class WorkerPool;
}

namespace traitdiversity {

// Options item 315 (as in the file): distance between species.
enum class TraitDistance { Euclidean = 1, Gower = 2 };
// Item 316: standardization of quantitative traits before Euclidean
// distances and the trait-space FDis.
enum class Standardize { Range = 1, Deviates = 2, None = 3 };
// Item 330: correction of non-Euclidean distances before principal
// coordinates.
enum class Correction { None = 1, Cailliez = 2, Lingoes = 3 };

bool isCategorical(const std::string& types, std::int32_t k);

// Quantitative traits standardized: by range (x - min) / (max - min), by
// standard deviates (x - mean) / s with s on p - 1 degrees of freedom, or
// left as they are; a constant trait becomes 0 (range, deviates).
// Categorical columns are copied unchanged.
std::vector<double> standardized(const double* x, std::int32_t p, std::int32_t t, const std::string& types,
                                 Standardize how);

// Species distances (p x p): Euclidean on the standardized traits, or
// Gower's (1971) coefficient (calc/GowerDistance.h).
void speciesDistances(const double* x, std::int32_t p, std::int32_t t, const std::string& types,
                      TraitDistance measure, Standardize how, std::vector<double>& d);

// The distance of one trait alone: |z_i - z_j| of the standardized trait
// (Euclidean) or the trait's Gower term.
void singleTraitDistances(const double* x, std::int32_t p, std::int32_t t, std::int32_t k,
                          const std::string& types, TraitDistance measure, Standardize how,
                          std::vector<double>& d);

// Community-weighted mean of each trait (Garnier et al. 2004, Ecology 85:
// 2630-2637): CWM(i,k) = sum_j a_ij x_jk / sum_j a_ij; 0 for an empty unit.
void communityWeightedMeans(const float* a, std::int32_t n, std::int32_t p, const double* x, std::int32_t t,
                            double* cwm);

// Rao's quadratic entropy (Rao 1982; Botta-Dukat 2005, J. Veg. Sci. 16:
// 533-540): Q_i = sum_j sum_k d_jk p_ij p_ik over all ordered pairs, with
// the relative abundances p_ij = a_ij / sum_j a_ij and d the distance as
// given (not squared, not halved). 0 for an empty unit. out: n values.
// The sample units are shared among the pool's threads (pool may be null);
// each value is the same whatever the number of threads.
void raoQ(const float* a, std::int32_t n, std::int32_t p, const double* d, double* out,
          calc::WorkerPool* pool = nullptr);

// Principal coordinates of a distance matrix (Gower 1966): B = -1/2 J D2 J
// with J the centring matrix; coordinates v_k sqrt(lambda_k).
struct PrincipalCoordinates {
    std::int32_t positive = 0;   // axes of positive eigenvalues, first
    std::int32_t negative = 0;   // then axes of negative eigenvalues
    std::vector<double> values;  // the eigenvalues of those axes
    std::vector<double> coords;  // p x positive, when asked for
    std::vector<double> centred; // B of the corrected distances (p x p)
    double constant = 0.0;       // the correction's constant (0 without)
};
// Progress of the analysis from 0 to 1, on the calling thread; returns
// true to stop it.
using PcoaProgress = std::function<bool(double)>;
// Correction of non-Euclidean distances: Cailliez (1983, Psychometrika 48:
// 305-308): d' = d + c for i != j with c the smallest constant that makes
// every eigenvalue non-negative (Newton-like steps on the smallest
// eigenvalue, see the implementation); Lingoes (1971, Psychometrika 36:
// 195-203): d' = sqrt(d^2 + 2c) for i != j with c = -(smallest eigenvalue
// of B). Eigenvalues within 1e-10 of the largest count as zero. Either
// constant comes from Lanczos steps on products with the centred matrices
// made from d, and one eigenanalysis of the corrected matrix checks it and
// gives the spectrum; that of principal coordinates analysis (all
// eigenvalues, the vectors only of the axes asked for). All on `threads`
// threads (0: the machine's), with the same figures for any number.
// Returns 0, 9 (storage), 30 (eigenanalysis) or 50 (stopped by progress).
std::int32_t principalCoordinates(const std::vector<double>& d, std::int32_t p, Correction correction,
                                  bool withCoordinates, PrincipalCoordinates& out,
                                  const PcoaProgress& progress = {}, int threads = 0);

// Functional dispersion in the full space of the principal coordinates,
// from their centred matrix b (p x p) alone: the squared distance of
// species j to the centroid of shares s is b_jj - 2 (B s)_j + s'B s, which
// adds the axes of positive eigenvalues and subtracts those of negative
// ones (Anderson 2006), as functionalDispersion does with every axis; a
// negative result is 0. 0 for an empty unit.
void centredDispersion(const float* a, std::int32_t n, std::int32_t p, const double* b, double* out);

// Functional dispersion (Laliberte and Legendre 2010, Ecology 91: 299-305):
// the abundance-weighted mean distance of the species present to their
// abundance-weighted centroid c_i = sum_j p_ij y_j in a space of `axes`
// coordinates y (p x axes); the first `positive` axes add to the squared
// distance, the others (axes of negative eigenvalues) subtract, as
// Anderson (2006) does for non-Euclidean distances (a negative result is
// 0). 0 for an empty unit.
void functionalDispersion(const float* a, std::int32_t n, std::int32_t p, const double* y, std::int32_t axes,
                          std::int32_t positive, double* out);

// Richness, Shannon's H' = -sum p ln p and Simpson's 1 - sum p^2 of each
// row of the n x m matrix v (column-major; the runner gives it the CWM
// matrix, sample units by traits): the richness counts the row's positive
// entries, p is a positive entry over the row's sum of positive entries.
// A row without one has 0 for all three.
void basicDiversity(const double* v, std::int32_t n, std::int32_t m, double* richness, double* shannon,
                    double* simpson);

} // namespace traitdiversity
