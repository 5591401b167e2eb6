// Distance between two composition profiles (vectors over the same
// species), by the eleven measures of the distance menu (codes 1..11, the
// numbering of calc/Distances.h). Used for the distance curves: a subsample's
// mean profile against the whole sample's mean profile.
#pragma once

#include <cstdint>
#include <vector>

namespace accumcurves {

class ProfileDistance {
  public:
    // code 1..11. columnMeans and columnRanges describe the whole matrix: the
    // chi-squared measure weights species by their mean, the Gower measures
    // scale by the range. Both vectors have one entry per species.
    ProfileDistance(std::int32_t code, std::vector<double> columnMeans, std::vector<double> columnRanges);

    // Distance between a and b, m entries each. A profile whose total (or
    // sum of squares) is 0 makes the quotient measures 0 rather than NaN;
    // the caller never passes one (empty units are refused before).
    double operator()(const double* a, const double* b, std::int32_t m) const;

    std::int32_t code() const { return code_; }

  private:
    std::int32_t code_;
    std::vector<double> means_;
    std::vector<double> ranges_;
};

} // namespace accumcurves
