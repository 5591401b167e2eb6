// One dimension run of non-metric multidimensional scaling: Kruskal's
// (1964b) steepest descent on stress formula 1 against the monotone
// regression of the distances on the ranked dissimilarities, with the step
// rule of Kruskal's program (angle, relaxation and good-luck factors) and a
// stability test on the standard deviation of the last N stresses.
//
// Pairs are kept in packed vectors in the order of the ranked
// dissimilarities; a pair of rows i > j (1-based) carries the identifier
// i*n + j. Configurations are n x k, axis by axis (leading dimension n).
#pragma once

#include "calc/LargePages.h"
#include "rankscaling7/MonotoneFit.h"
#include "rankscaling7/PairRows.h"
#include "rankscaling7/RankSort.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace calc {
class TextFile;
}

namespace rankscaling {

// Centres each of the k axes and scales the whole configuration to a mean
// squared distance of 1 from the centroid: x <- x / sqrt(Q/n), Q the sum of
// squares of all n*k centred coordinates (single precision). Reports 96
// (n < 1), 37 (Q < 0) or 26 (Q = 0, all points coincide), file code 0.
std::int32_t NORMCONFIG(float* x, std::int32_t n, std::int32_t k, std::int32_t& status);

// NORMCONFIG without the report: returns the code NORMCONFIG would report
// (0 when the configuration was normalised).
std::int32_t normaliseConfiguration(float* x, std::int32_t n, std::int32_t k);

// The values a graph file gives back for a configuration (n x k, column
// by column) in place: each axis in the form the file writes it, so that a
// run started from memory and a run started from the saved file are the
// same run.
void graphFileValues(float* x, std::int32_t n, std::int32_t k);

// Decodes a pair identifier into its 1-based rows i > j without a hardware
// division per pair (exact for every identifier below n*n).
class PairDecoder {
  public:
    explicit PairDecoder(std::int32_t n) : n_(n), inv_(1.0 / static_cast<double>(n)) {}
    void decode(std::int32_t id, std::int32_t& i, std::int32_t& j) const {
        std::int32_t q = static_cast<std::int32_t>(static_cast<double>(id) * inv_);
        std::int32_t r = id - q * n_;
        if (r < 0) {
            --q;
            r += n_;
        } else if (r >= n_) {
            ++q;
            r -= n_;
        }
        i = q;
        j = r;
    }

  private:
    std::int32_t n_;
    double inv_;
};

// The two rows of a pair, 0-based (q > r), kept beside the identifiers so
// that the per-pair loops of an iteration need not decode them.
// (PairRows: rankscaling7/PairRows.h.)

// rows[p] for the identifiers ids[p], from <= p < to.
void decodePairRows(const std::int32_t* ids, std::int32_t n, PairRows* rows, std::int32_t from,
                    std::int32_t to);

// Euclidean distances of the pairs in identifier order: each difference,
// square and running sum in single precision.
void CFGDIST(const float* x, std::int32_t n, std::int32_t k, const std::int32_t* ids, float* distances,
             std::int32_t pairs);

// CFGDIST and stressGradient on pairs already decoded: the same numbers bit
// for bit, several pairs at a time. pointScratch (8n floats, or null) lets
// them hold the configuration row by row where that is faster.
void distancesOfRows(const float* x, std::int32_t n, std::int32_t k, const PairRows* rows, float* distances,
                     std::int32_t pairs, float* pointScratch = nullptr);
void gradientOfRows(const float* x, std::int32_t n, std::int32_t k, const PairRows* rows, float* distances,
                    const float* disparities, std::int32_t pairs, float stress, float rawE, float rawD,
                    float* gradient, float* pointScratch = nullptr);

// Stress formula 1 of the distances against the disparities:
// sqrt(sum (d - dhat)^2 / sum d^2), both sums in single precision in pair
// order. rawE and rawD receive the two sums.
float kruskalStress(const float* distances, const float* disparities, std::int32_t pairs, float& rawE,
                    float& rawD);

// The negative gradient of stress with respect to the coordinates
// (Kruskal 1964b, eq. for dS/dx): for each pair p = (q, r),
//   t = (S/E (d - dhat) - S/D d) (x_ql - x_rl) / d,  G_rl += t, G_ql -= t.
// A zero distance is replaced by 0.000001, in the distance vector too.
void stressGradient(const float* x, std::int32_t n, std::int32_t k, const std::int32_t* ids, float* distances,
                    const float* disparities, std::int32_t pairs, float stress, float rawE, float rawD,
                    float* gradient);

// Inputs of one dimension run.
struct DimensionSettings {
    std::int32_t maxIterations = 500; // at most 500
    float stepLength = 0.2f;          // initial step
    float stabilityCriterion = 1e-6f;
    std::int32_t lastN = 10;
    std::int32_t tieMode = 1;
    bool listIterations = false;     // iteration listing (item 66, run 1 of the pass)
    bool writeStabilityStop = false; // item 66, every run
    bool firstRunOfPass = false;     // cut-off and zero-gradient stop lines
    // False: a failure of the normalisation is returned unreported (with
    // the iteration in DimensionResult::failedIteration), for runs computed
    // away from the thread that owns the error file.
    bool reportFailures = true;
};

struct DimensionResult {
    float stress = 0.0f; // fraction
    double instability = 0.0;
    std::int32_t iterations = 0;
    std::int32_t tieBlocks = 0;
    std::int32_t tiedElements = 0;
    std::int32_t failedIteration = 0; // iteration whose normalisation failed
    // The run's numbers depend on the order the identifiers of a tie block
    // came in: in the primary tie treatment the first iteration found equal
    // distances within a tie block, which the sort leaves in input order.
    // Otherwise that first sort fixes every block's order from the
    // distances alone.
    bool dependsOnTieOrder = false;
    // The run stopped at the stress cut-off or on a zero gradient, which the
    // first run of a pass notes in its output.
    bool stoppedWithNote = false;
};

// Callbacks of the run control, once per iteration. A non-zero return ends
// the dimension run with that status (already reported).
class IterationObserver {
  public:
    virtual ~IterationObserver() = default;
    // Before the configuration is normalised (the ordinary gauge).
    virtual std::int32_t beforeIteration(std::int32_t iteration) = 0;
    // After the stress of the iteration is known (initial-stress sums, chart).
    virtual std::int32_t afterStress(std::int32_t iteration, float stress) = 0;
};

// Sets v to `count` copies of `value`, written a slice at a time (a large
// vector's pages are first touched as it goes), with sliceDone(share of
// them written) after each slice.
template <typename Vector, typename SliceDone>
void fillInSlices(Vector& v, std::size_t count, const typename Vector::value_type& value,
                  SliceDone&& sliceDone) {
    constexpr std::size_t Slice = std::size_t{1} << 20;
    v.clear();
    v.reserve(count);
    while (v.size() < count) {
        v.resize(std::min(count, v.size() + Slice), value);
        sliceDone(static_cast<double>(v.size()) / static_cast<double>(count));
    }
}

// Work vectors of a dimension run, allocated once per analysis and reused.
// sortIndex and pairScratch are free between dimension runs (callers may
// rank dissimilarities with them; forRanking), rows holds the pair order
// of a dimension run (withRows): the ranking's order decoded at its start,
// reordered within tie blocks as it goes. A work area that runs
// dimensionRunOnRows on rows of its caller's goes without all three.
struct DimensionWork {
    calc::LargeVector<float> distances, disparities;
    MonotoneFit monotone;
    RankSort rankSort;
    calc::LargeVector<std::int32_t> sortIndex, pairScratch;
    calc::LargeVector<PairRows> rows; // the rows of ids during dimensionRun
    std::vector<float> pointScratch;  // 8n: the configuration and gradient row by row
    std::vector<float> gradient, previousGradient;
    std::vector<float> stressHistory; // fractions, index i-1 for iteration i
    std::vector<double> instabilityHistory;
    // With `touched`, the vectors of one entry per pair (most of the
    // storage of a large run) are first written a slice at a time, and
    // touched(share of their bytes written) is called after each slice.
    void allocate(std::int32_t n, std::int32_t maxAxes, std::int32_t pairs, bool forRanking = true,
                  bool withRows = true, const std::function<void(double)>& touched = {});
};

// One dimension run in k dimensions on the configuration x (moved in
// place). delta: ranked dissimilarities (ascending); ids: identifiers in
// the same order (reordered within tie blocks in the primary tie mode).
// Returns 0 or the status of a failure (reported).
std::int32_t dimensionRun(float* x, std::int32_t n, std::int32_t k, const float* delta, std::int32_t* ids,
                          std::int32_t pairs, const DimensionSettings& settings, DimensionWork& work,
                          IterationObserver& observer, calc::TextFile& out, DimensionResult& result);

// dimensionRun on the pairs' rows in the order of the ranked
// dissimilarities, reordered within tie blocks as it reorders the
// identifiers.
std::int32_t dimensionRunOnRows(float* x, std::int32_t n, std::int32_t k, const float* delta, PairRows* rows,
                                std::int32_t pairs, const DimensionSettings& settings, DimensionWork& work,
                                IterationObserver& observer, calc::TextFile& out, DimensionResult& result);

} // namespace rankscaling
