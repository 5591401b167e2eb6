// Shuffles of a randomization test drawn again because the analysis cannot
// take them (a shuffle that empties a row the measure cannot measure). The
// limit holds for each randomized run, not for the whole test: on a sparse
// table every run may need a few redraws, and a long test must then run to
// its end as a short one does; only a run that cannot find a usable
// shuffle within the limit shows that the table is too sparse to test.
#pragma once

#include <cstdint>

namespace calc {

class RedrawLimit {
  public:
    // At most `perRun` redraws for one run.
    explicit RedrawLimit(std::int32_t perRun) : perRun_(perRun) {}
    // Counts one more redraw of the current run; false once the run has
    // gone past its limit.
    bool another() {
        ++total_;
        return ++thisRun_ <= perRun_;
    }
    // The current run took its shuffle: the next run starts afresh.
    void runTaken() { thisRun_ = 0; }
    std::int32_t total() const { return total_; }

  private:
    std::int32_t perRun_;
    std::int32_t thisRun_ = 0, total_ = 0;
};

} // namespace calc
