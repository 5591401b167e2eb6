// The numerical core of detrendord7: correspondence analysis by reciprocal
// averaging (RA) and its detrended form (DCA), on a samples x species
// matrix of non-negative abundances held column by column in single
// precision. Everything here is double precision and free of files, so
// that the report, the randomization passes and the tests share it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace detrendord {

inline constexpr int MaxAxes = 4;

// An analysis run on another thread, watched from the thread that shows
// its progress: the thousandths of its axes found so far, and the request
// to stop before the next axis.
struct CaWatch {
    std::atomic<int> permille{0};
    std::atomic<bool> stop{false};
};

// The status of an analysis stopped at its watcher's request.
inline constexpr int CaStopped = 50;

struct CaSettings {
    bool detrended = true; // DCA; false: RA
    bool downweight = false;
    bool rescale = true;
    double threshold = 0.0; // axes shorter than this (SD units of the rescaling) stay unrescaled
    int segments = 26;
    int axes = MaxAxes;
    bool scores = true; // false: eigenvalues only (the lengths of all axes but the last)
    // Threads for the products of this one analysis, the calling thread
    // included: 1 alone, 0 the machine's cores (at most 8). The results are
    // the same for any number.
    int threads = 1;
    CaWatch* watch = nullptr; // none: nothing is shown and nothing stops it
};

struct CaResult {
    int axes = 0;                      // axes computed: min(settings.axes, rank)
    double inertia = 0.0;              // total inertia: the sum of all correspondence-analysis eigenvalues
    std::vector<double> eigenvalues;   // per axis
    std::vector<double> lengths;       // DCA: gradient length in SD units
    std::vector<bool> rescaled;        // DCA: the axis was rescaled
    std::vector<int> iterations;       // DCA: reciprocal-averaging cycles
    std::vector<bool> converged;       // DCA: the cycles met the tolerance
    std::vector<double> rowScores;     // n x axes, column by column
    std::vector<double> colScores;     // m x axes
    std::vector<double> columnWeights; // the down-weighting factor of each species (1 when none)
    // DCA, per axis: the axis separates groups of samples that share no
    // species, or only a trace of one (eigenvalue above 0.999). Hardly any
    // sample has variation within it, so the axis has no SD unit: its
    // scores are centred with the species score farthest from the
    // centroid 1 (then shifted to a lowest sample score of 0), unrescaled.
    std::vector<bool> groups;
    // The groups of samples that share no species: samples are joined by a
    // species that both hold (any non-zero entry counts). The group of each
    // sample, numbered from 0 in the order of the groups' first samples,
    // and how many there are (1: the table holds together).
    std::vector<int> sampleGroups;
    int groupCount = 1;
    // DCA, where the samples hold together (groupCount 1) but an axis sets
    // groups apart all the same (groups joined by a trace of a species):
    // the group of each sample on the first such axis, numbered as above,
    // and how many (0: no such axis).
    std::vector<int> nearGroups;
    int nearGroupCount = 0;
};

// Column weights of Hill's down-weighting: a species whose effective number
// of occurrences N2 = (sum y)^2 / sum y^2 is below one fifth of the largest
// N2 is weighted by its N2 over that fifth.
std::vector<double> downweights(const float* a, std::int32_t n, std::int32_t m);

// The analysis. Rows and columns must have positive totals (a row that is
// empty after a randomization pass gets weight 0 and score 0). Returns 0,
// 30 when the eigenanalysis of the cross-products fails, or CaStopped when
// its watcher asked it to stop.
// May throw std::bad_alloc.
int analyse(const float* a, std::int32_t n, std::int32_t m, const CaSettings& settings, CaResult& out);

// Hill's smoothing of a run of segment values: passes of running averages
// of three with weights 1, 2, 1 (the end values with weights 3, 1) until
// three passes have been made on values of which none is zero, the first
// two values left out of that test (as Hill's program does it); at most 50.
void smoothSegments(std::vector<double>& z);

} // namespace detrendord
