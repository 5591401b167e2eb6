// In-place ascending heapsorts (Williams 1964; the form of Press et al.,
// Numerical Recipes, 1986, section 8.3). All three follow one procedure with
// strict "less than" comparisons, so equal keys end in the same order in
// every library that uses them. A count of 0 or less changes nothing.
#pragma once

#include <cstdint>

namespace calc {

// Sorts a[0..n-1]; values are moved exactly (integers above 2^24 included).
void HEAPSORTI(int32_t n, int32_t* a);

// Sorts a[0..n-1]; -0.0 and 0.0 compare equal.
void HEAPSORTR(int32_t n, float* a);

// Leaves keys[0..n-1] untouched and fills index[0..n-1] with the 1-based
// indices that order them: keys[index[0]-1] <= keys[index[1]-1] <= ...
void INDEXSORT(int32_t n, const float* keys, int32_t* index);

} // namespace calc
