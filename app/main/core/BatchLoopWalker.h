// The order in which a batch set's rows run: rows not marked to run are
// skipped whatever their loop marks; a marked "Begin >" row repeats the rows
// up to the next marked "< End" (or to the last row when there is none) as
// many times as its iterations say, and loops nest.
#pragma once

#include "main/core/BatchSetFile.h"

#include <functional>
#include <vector>

namespace tavrel::app {

class BatchLoopWalker {
  public:
    // `runRow` runs one row and returns false to stop the whole playback.
    // `outerIterationDone` is told after each iteration of an outermost
    // loop: the iteration just finished (1-based) and the loop's total;
    // `outerLoopStarted` when such a loop begins its first iteration.
    BatchLoopWalker(const std::vector<BatchSetRow>& rows, std::function<bool(std::size_t)> runRow,
                    std::function<void(int, int)> outerIterationDone = {},
                    std::function<void()> outerLoopStarted = {});

    // Walks the whole set; false when a row stopped it.
    bool run();

  private:
    bool runLoop(std::size_t& index, bool outermost);
    bool marked(std::size_t i) const;

    const std::vector<BatchSetRow>& rows_;
    std::function<bool(std::size_t)> runRow_;
    std::function<void(int, int)> outerIterationDone_;
    std::function<void()> outerLoopStarted_;
};

// The abort strip's remaining-time text: days and ":" when there are whole
// days, then hh:mm:ss. `days` is a span in days.
std::string RemainingTimeText(double days);

} // namespace tavrel::app
