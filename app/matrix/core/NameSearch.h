// The name checks of the open matrices: duplicate names within one list of
// row or column names, and the positions where two lists that belong
// together (the main and second matrices' row names, the main matrix's
// column names and the traits matrix's row names) differ. Names compare
// exactly, letter case included.
//
// Duplicates are found by sorting an index of the names, not by comparing
// every pair, and come out in the order of a pairwise search: by the first
// name's position, then the second's. A list where many names repeat has
// a number of pairs that grows with the square of the repeats; the pairs
// are counted in full but kept only up to a cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {

struct NamePair {
    std::size_t first = 0;  // position of the earlier name
    std::size_t second = 0; // position of the later, equal name
};

class NameSearch {
  public:
    // Pairs kept for the results window.
    static constexpr std::size_t ListedPairs = 100000;

    // Called now and then with the per mille done and the pairs found so
    // far; false cancels the search.
    using Progress = std::function<bool(int perMille, std::uint64_t found)>;

    // Every pair (i, j), i < j, of equal names, in (i, j) order, at most
    // `cap` of them in `pairs`; `count` is the number of all pairs. False
    // when cancelled (nothing found then).
    static bool FindDuplicates(const std::vector<std::string>& names, std::vector<NamePair>& pairs,
                               std::uint64_t& count, const Progress& progress = {},
                               std::size_t cap = ListedPairs);

    // Positions 0 .. max(|a|, |b|) - 1 where one list has no entry or the
    // two entries differ.
    static std::vector<std::size_t> FindUnmatched(const std::vector<std::string>& a,
                                                  const std::vector<std::string>& b);
};

} // namespace tavrel::app
