// Sample-based species accumulation by repeated subsampling of sample units:
// for every subsample size k = 1..N the mean and standard deviation over the
// replicates of the number of species found in k units and, optionally, of
// the distance between the k units' mean profile and the whole sample's.
#pragma once

#include "accumcurves7/ProfileDistance.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace accumcurves {

enum class Resampling {
    WithoutReplacement, // each replicate is a random order of the N units
    WithReplacement     // each replicate draws N units with replacement (bootstrap)
};

struct AccumulationResult {
    std::vector<double> speciesMean, speciesSd;   // index k - 1
    std::vector<double> distanceMean, distanceSd; // empty without distance curves
};

class SpeciesAccumulation {
  public:
    // values: units x species, stored species by species (column-major, the
    // layout of the matrix reader). Presence is a value above 0. The caller
    // has refused negative values, categorical columns and empty units.
    SpeciesAccumulation(const float* values, std::int32_t units, std::int32_t species);

    // Runs `replicates` (at least 2) replicates. distance: the measure for the
    // distance curves, or none. progress(done) is called after each replicate
    // and returns false to stop; then the result is not set and run returns
    // false. The same seed gives the same result.
    bool run(Resampling method, std::int32_t replicates, const std::optional<ProfileDistance>& distance,
             std::uint64_t seed, AccumulationResult& result,
             const std::function<bool(std::int32_t)>& progress = {}) const;

    // Observed richness of the whole sample and the mean richness of a unit.
    std::int32_t observedRichness() const;
    double meanUnitRichness() const;

    // Column statistics of the whole matrix for ProfileDistance.
    std::vector<double> columnMeans() const;
    std::vector<double> columnRanges() const;

  private:
    std::int32_t n_, s_;
    const float* values_;
    // Present species of each unit, unit after unit (compressed rows).
    std::vector<std::int32_t> rowStart_, present_;
};

} // namespace accumcurves
