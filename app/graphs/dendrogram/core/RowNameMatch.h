// Whether the second matrix names the rows of a cluster graph in the same
// order, which decides whether its categorical columns may code the rows,
// and the message shown when one name differs.
#pragma once

#include <string>
#include <vector>

namespace graphs {

// The first position where the two lists of names differ; -1 when they
// hold the same names in the same order. Lists of different lengths are
// not compared (-1 too: the caller checks the lengths first).
int firstRowNameMismatch(const std::vector<std::string>& rows, const std::vector<std::string>& second);

// "Row N: <main slot> matrix "<name>" does not match <second slot> matrix
// "<name>"." and the consequence; N counts as the matrix file does, the
// names of the first data row standing on its fifth line.
std::string rowNameMismatchMessage(int position, const std::string& mainSlot, const std::string& mainName,
                                   const std::string& secondSlot, const std::string& secondName);

} // namespace graphs
