// Size checks against the libraries' storage limits, and the column-type
// helpers. Limits: 23170 x 23170 = 536,848,900 cells; a dimension that
// becomes a square work matrix must stay below 23,171.
#pragma once

#include <cstdint>
#include <string>

namespace calc {

inline constexpr long long MaxCells = 536848900; // a count of MaxCells + 1 or more is refused
inline constexpr std::int32_t MaxSquareDimension = 23170;

// Builds whose SIZECHECK has no kind 6 (a kind-6 call then passes untested).
void setSizeCheckHasKind6(bool has);

// kind <= 3: n*m cells (kind 2 also n, kind 3 also m, as a square
// dimension); 4: n(n-1)/2 of a half matrix; 5: a vector of n; 6: n*m;
// any other kind passes. Products are exact. On refusal reports error 9
// (file code 0, row 0) and returns 9; otherwise 0.
std::int32_t SIZECHECK(std::int32_t n, std::int32_t m, std::int32_t kind);

// Upper-cases "c" and "q" among the first n letters in place and returns in
// count the number of "C" columns. Other letters are left alone.
void COUNTCVARS(std::string& types, std::int32_t n, std::int32_t& count);

// "a".."z" to upper case; everything else unchanged.
void UPCASE(char& c);

} // namespace calc
