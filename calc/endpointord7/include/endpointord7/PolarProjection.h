// Projection of the rows onto a polar-ordination axis and the residual
// distances that carry what the axis has not explained to the next axis
// (Bray & Curtis 1957; Beals 1984). Single precision throughout.
#pragma once

#include <cstdint>
#include <vector>

namespace endpointord {

// Sum over the pairs i < j of d(i,j)^2, accumulated column by column (for
// each column, the rows below the diagonal). d: n x n, column by column.
float sumOfSquaredDistances(const float* d, std::int32_t n);

// Scores of every row on the axis from endpoint a to endpoint b (0-based),
// L = d(a,b) > 0:
//   Euclidean:  x_i = (d(a,i)^2 + L^2 - d(b,i)^2) / (2L)   (law of cosines)
//   city-block: x_i = (d(a,i) + L - d(b,i)) / 2
// so a scores 0 and b scores L.
void projectOnAxis(const float* d, std::int32_t n, std::int32_t a, std::int32_t b, bool cityBlock,
                   std::vector<float>& x);

// Replaces d by the residual distances after the axis with scores x, both
// triangles: Euclidean r = sqrt(d^2 - (x_i - x_j)^2), city-block
// r = |d - |x_i - x_j||; values below 1e-30 (and negative squares, where
// the projected separation exceeds the distance) become 0. Returns the sum
// of r^2 over the pairs i < j.
float residualDistances(float* d, std::int32_t n, const std::vector<float>& x, bool euclidean);

} // namespace endpointord
