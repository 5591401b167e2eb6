// Reading the ordination scores of a graph file for the comparison of two
// ordinations: the title, the point count read in free form from the second
// line, and up to three scores a point from the fixed 12-column fields
// 13-24, 25-36 and 37-48 (5 implied decimals without a point; a blank field
// is 0). Names are read and not kept.
#pragma once

#include <cstdint>
#include <string>

namespace calc {
class TextFile;
}

namespace matcorrtest {

inline constexpr int GraphScoreAxes = 3;

// The title and point count of a graph file at path. Errors (reported,
// file code 3): 10 the file cannot be opened; 3 the count cannot be read or
// the file ends first.
std::int32_t GRAPHCOUNT(const std::string& path, std::string& title, std::int32_t& count,
                        std::int32_t& status);

// READGRAPHSCORES: reads the points into scores (n rows by 3 columns, column
// by column, leading dimension n; at most n points are stored) and writes the
// file's identification lines to result. axesFound: 1 when the second axis
// is all 0, 3 when the third is not all 0, else 2. Errors (reported): 1 with
// file code 10 the file cannot be opened; 3 with file code 3 the count or a
// point line cannot be read or the file ends early (the name last read goes
// with it); 40 with file code 3 the first axis is all 0.
std::int32_t READGRAPHSCORES(float* scores, std::int32_t n, std::int32_t& axesFound, const std::string& path,
                             calc::TextFile& result, std::int32_t& status);

} // namespace matcorrtest
