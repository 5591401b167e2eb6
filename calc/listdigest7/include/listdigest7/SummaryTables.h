// Report tables of a compact-data summary: row and column statistics with
// richness, evenness and Shannon diversity, and the stand tables of
// individual-tree data.
#pragma once

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace listdigest {

// Scientific form with one digit before the point, e.g. "1.2345E+03",
// right-aligned in w columns.
std::string scientific(double value, int w, int d);

// X: n1 rows by c columns, column by column. order: column numbers
// (0-based) in the species-file order. Returns 0 or 50 (cancel, reported).
std::int32_t ROWCOLSTATS(calc::TextFile& out, const std::vector<float>& x, std::int32_t n1, std::int32_t c,
                         const std::string& rowEntity, const std::string& colEntity,
                         const std::vector<std::string>& rowNames, bool aggregated,
                         const std::vector<std::int32_t>& order, const std::vector<std::string>& colNames,
                         bool split);

// ba, trees: nq quadrats by c columns, column by column; longNames by
// column. Writes the two stand tables and the stand summary.
void STANDTABLES(calc::TextFile& out, const std::vector<float>& ba, const std::vector<float>& trees,
                 std::int32_t nq, std::int32_t c, const std::vector<std::int32_t>& order,
                 const std::vector<std::string>& longNames, float quadratSize, bool exclude, float cutoff,
                 bool split, const std::string& groupName, const std::string& title);

} // namespace listdigest
