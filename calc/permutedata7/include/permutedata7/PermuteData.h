// The engine of permutedata7 (see the module's contract in PermuteData7.cpp).
#pragma once

#include "calc/MatrixReader.h"

#include <cstdint>

namespace permutedata {

// Shuffles every column of m (values column by column) by its own uniform
// permutation, drawn with RANDPERM from the generator state s1..s3, which
// the caller has restarted. Columns are drawn in order, so one seed gives
// one result. Returns 0, or 50 after the user cancelled on the gauge
// (reported).
std::int32_t shuffleColumns(calc::CalcMatrix& m, std::int32_t& s1, std::int32_t& s2, std::int32_t& s3);

// The whole run: options, work matrix, shuffle, TEMP matrix, RESULT.TXT.
void runPermuteData();

} // namespace permutedata
