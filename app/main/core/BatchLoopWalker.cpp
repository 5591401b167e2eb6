/*
 * Plays rows through a callback, repeating loops, and formats a remaining time. run() steps
 * through the rows and hands a loop's first row to runLoop, which calls itself for inner loops and
 * moves the index to the loop's last row. A false from runRow_ passes up through the nested calls
 * and ends the walk.
 */
#include "main/core/BatchLoopWalker.h"

#include <cmath>
#include <cstdio>

namespace tavrel::app {

// rows_ is a reference, so the vector must outlive the walker. `runRow` must be set, as it is
// called without a test; the other two may be empty.
BatchLoopWalker::BatchLoopWalker(const std::vector<BatchSetRow>& rows,
                                 std::function<bool(std::size_t)> runRow,
                                 std::function<void(int, int)> outerIterationDone,
                                 std::function<void()> outerLoopStarted)
    : rows_(rows), runRow_(std::move(runRow)), outerIterationDone_(std::move(outerIterationDone)),
      outerLoopStarted_(std::move(outerLoopStarted)) {}

bool BatchLoopWalker::marked(std::size_t i) const {
    return rows_[i].run == BatchRunMark;
}

bool BatchLoopWalker::run() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!marked(i))
            continue;
        if (rows_[i].loopBegin == BatchLoopBeginMark) {
            if (!runLoop(i, true))
                return false;
        } else if (!runRow_(i)) {
            return false;
        }
    }
    return true;
}

// With four marked rows, Begin (2 iterations), Begin (3), End, End, one outer iteration runs 1 + 3
// * 2 + 1 = 8 rows, so the loop runs 16.
bool BatchLoopWalker::runLoop(std::size_t& index, bool outermost) {
    const std::size_t first = index;
    const int n = rows_[first].iterations < 1 ? 1 : rows_[first].iterations;
    std::size_t j = first;
    if (outermost && outerLoopStarted_)
        outerLoopStarted_();
    for (int k = 1; k <= n; ++k) {
        j = first;
        while (j < rows_.size()) {
            if (!marked(j)) {
                ++j;
                continue;
            }
            // The test j > first keeps the loop's own first row from starting the same loop again
            // without end.
            if (j > first && rows_[j].loopBegin == BatchLoopBeginMark) {
                if (!runLoop(j, false))
                    return false;
                // The end mark the inner loop stopped on is its own: the
                // outer iteration goes on after it.
                ++j;
                continue;
            }
            if (!runRow_(j))
                return false;
            if (rows_[j].loopEnd == BatchLoopEndMark)
                break;
            ++j;
        }
        // Rows that ran out without an end mark: the iteration ends at the
        // last row.
        if (j >= rows_.size())
            j = rows_.size() - 1;
        if (outermost && outerIterationDone_)
            outerIterationDone_(k, n);
    }
    index = j;
    return true;
}

std::string RemainingTimeText(double days) {
    // Written as a negation so that NaN, like a negative span, counts as 0.
    if (!(days > 0))
        days = 0;
    // Rounding before the split keeps the seconds below 60. 1.5 days give 129600 seconds, shown as
    // "1:12:00:00".
    const long long totalSeconds = std::llround(days * 86400.0);
    const long long wholeDays = totalSeconds / 86400;
    const long long rest = totalSeconds % 86400;
    char text[64];
    if (wholeDays > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld:%02lld", wholeDays, rest / 3600, rest / 60 % 60,
                      rest % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", rest / 3600, rest / 60 % 60, rest % 60);
    return text;
}

} // namespace tavrel::app
