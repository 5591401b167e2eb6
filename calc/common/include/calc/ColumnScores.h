// Three small routines the ordination engines share: weighted-average
// column scores, biplot inflation and within-column shuffling. Matrices are
// single precision, column by column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace calc {

class TextFile;

// Scores of the p columns of x (n x p) as the averages of the row scores r
// (n x a) weighted by the column's values, written to GRAPHCOL.GPH with the
// caller's title (points). Negative data or an empty column: warning lines
// in out, no graph file, status 0.
// Status (also returned): 0; 9 (reported); the graph writer's status.
std::int32_t WACOLSCORES(const float* x, std::int32_t n, std::int32_t p, const float* r, std::int32_t a,
                         const std::vector<std::string>& names, const std::string& title, TextFile& out,
                         std::int32_t& status);

// The factor that makes the biplot scores v (q x a) reach as far as the row
// scores r (n x a) on the first three axes: the smallest over those axes of
// maxR/maxV (when maxV > 0) and minR/minV (when minV < 0), 1 when that is
// not positive, 9999999 when no ratio applies. Writes the factor to out and
// multiplies every biplot score by it.
// Status (also returned, reported here): 0; 9; 239 an axis whose biplot
// scores are all 0.
std::int32_t BIPLOTINFL(std::int32_t n, std::int32_t q, std::int32_t a, const float* r, float* v,
                        TextFile& out, float& factor, std::int32_t& status);

// Puts the values of each column of x (n x p) in a uniformly random order
// (Fisher-Yates, drawn from UNIFRAND with the caller's three generator
// values). Each column keeps its multiset of values; a single row is left
// as it is. silent 1 suppresses the status text and the gauge.
// Status (also returned): 0; 50 cancel (reported).
std::int32_t SHUFFLECOLS(float* x, std::int32_t n, std::int32_t p, std::int32_t& s1, std::int32_t& s2,
                         std::int32_t& s3, std::int32_t silent, std::int32_t& status);

} // namespace calc
