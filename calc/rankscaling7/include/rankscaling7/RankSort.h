// Ascending index sort of single-precision values that returns exactly the
// permutation of the shared diminishing-increment sort (NEGINDEX with
// direction 1): the same gap sequence (halved in single precision,
// truncated), the same comparisons (a - b > 0) and the same exchanges, so
// equal values end in the same, input-dependent, order. It only keeps each
// value beside its index, so the inner loop reads one contiguous entry
// instead of chasing the index into the value array; on the hundred
// thousand ranked dissimilarities of a 500-row matrix that is several
// times faster.
#pragma once

#include "calc/LargePages.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace rankscaling {

class RankSort {
  public:
    // Sorts values[0..n) ascending in place; index[p] receives the 1-based
    // original position of the value now at p. With threads > 1 the passes
    // with many chains are shared out among that many threads; the result
    // is the same.
    // `passDone`, when given, is called on the calling thread as the sort
    // goes with the share of its work done (work()'s measure); true from it
    // stops the sort, which then returns false, its values in no useful
    // order.
    bool sort(float* values, std::int32_t* index, std::int32_t n, std::int32_t threads = 1,
              const std::function<bool(double)>& passDone = {});

    // The expected time of a sort of n values on `threads` threads, in
    // passes of one thread over all n entries: what the progress reported
    // is measured in, and what a caller weighs the sort against its other
    // work with.
    static double work(std::int32_t n, std::int32_t threads);

  private:
    struct Entry {
        float value;
        std::int32_t index;
    };
    calc::LargeVector<Entry> entries_;
};

} // namespace rankscaling
