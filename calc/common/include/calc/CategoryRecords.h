// The category records of a matrix file (.qel): for a categorical column,
// the name of each of its codes. The matrix reader hands category names to
// the value-label files of the main and second matrices only; a library
// that writes a matrix back with its categories (any of the three work
// matrices) reads and writes the records itself through these two.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace calc {

// Column (0-based) to the names of its codes 1, 2, ... in order.
using CategoryNames = std::map<std::int32_t, std::vector<std::string>>;

// The category names of the matrix file `input`. Column numbers and codes
// come from the file and size the lists, so they are bounded first: a
// column beyond the matrix's `columns` is ignored, and as a column's codes
// run from 1 without gaps, a code above the number of that column's records
// is ignored too. The lists then take no more room than the records
// themselves. A file that cannot be opened gives no names.
CategoryNames READCATEGORIES(const std::string& input, std::int32_t columns);

// Writes the category records of every column of `names`, columns and
// codes ascending; false when a write fails.
bool WRITECATEGORIES(std::FILE* out, const CategoryNames& names);

} // namespace calc
