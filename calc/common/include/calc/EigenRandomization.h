// The report of a randomization test of eigenvalues (each randomization
// shuffles the columns and takes the eigenvalues again): the heading of its
// table and the footnote on its p-values. The rows between are each
// analysis's own. Also the batches of randomization passes an analysis
// runs on its worker threads.
#pragma once

#include "calc/EntryFrame.h"
#include "calc/RandomizedTies.h"
#include "calc/RunSteps.h"
#include "calc/ShuffleColsPasses.h"
#include "calc/TextFile.h"
#include "calc/WorkerPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace calc {

// A blank line, "RANDOMIZATION RESULTS", the number of randomizations and
// the column heads.
void writeEigenRandomizationHeading(TextFile& out, std::int32_t runs);
// The closing rule and the footnote on the p-values; with `axesNotThere`,
// the line that says why an axis has no p.
void writeEigenRandomizationFootnote(TextFile& out, bool axesNotThere = false);

// The p and n columns (10 and 7 wide) of an axis that is not there.
std::string untestedAxisColumns();

// The count of one axis's test: the real eigenvalue, the largest
// eigenvalue of the analysis (whose share measures the rounding) and the
// randomized eigenvalues as they come. An axis whose real eigenvalue is
// zero within that rounding is not there: its real value is 0, as the
// eigenvalue table prints it, and it gets no p.
class AxisCount {
  public:
    AxisCount(double real, double largest)
        : tested_(!zeroByRounding(real, largest)), real_(tested_ ? real : 0.0), largest_(largest) {}
    void add(double randomized) {
        if (tested_ && countsAsAtLeast(randomized, real_, largest_))
            ++atLeast_;
        lo_ = runs_ == 0 ? randomized : std::min(lo_, randomized);
        hi_ = runs_ == 0 ? randomized : std::max(hi_, randomized);
        sum_ += randomized;
        ++runs_;
    }
    bool tested() const { return tested_; }
    double real() const { return real_; }
    std::int32_t atLeast() const { return atLeast_; }
    // (1 + n) / (1 + runs); 1 for an axis that is not there.
    double p() const { return tested_ ? (atLeast_ + 1.0) / (runs_ + 1.0) : 1.0; }
    // The randomized eigenvalues' extremes and mean.
    double minimum() const { return lo_; }
    double maximum() const { return hi_; }
    double mean() const { return runs_ > 0 ? sum_ / runs_ : 0.0; }

  private:
    bool tested_;
    double real_, largest_;
    std::int32_t atLeast_ = 0, runs_ = 0;
    double lo_ = 0.0, hi_ = 0.0, sum_ = 0.0;
};

// The row of axis k (1-based) of the table: the real eigenvalue, the
// randomized minimum, mean and maximum, then `pField` (p, 10 wide) and n,
// or the untested columns.
std::string eigenRandomizationRow(int k, const AxisCount& c, const std::string& pField);

// Writes "BEGINNING RANDOMIZATIONS" and runs `runs` randomizations of x
// (n x p, column by column) in batches of `batch`: each batch's matrices,
// the columns shuffled in turn from the generator state s1..s3 into
// `shuffled` (batch x n x p), go to `pass(b, worker, data)` on the pool's
// threads side by side; then, in run order on this thread, each run moves
// the gauge and `take(run, b)` takes its figures (run 1-based, b its place
// in the batch). A `take` that returns bool may refuse its pass with false:
// the run then goes to the next shuffle of the sequence, so the runs are
// the first accepted shuffles whatever the batch size. A cancel ends the
// run (RunEnded) after each step.
template <class Pass, class Take>
void runShuffledPasses(TextFile& out, WorkerPool& pool, float* x, std::int32_t n, std::int32_t p,
                       std::int32_t runs, std::int32_t batch, std::vector<float>& shuffled, std::int32_t& s1,
                       std::int32_t& s2, std::int32_t& s3, const Pass& pass, const Take& take) {
    const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(p);
    std::vector<float> draws;
    out.writeLine("");
    out.writeLine("");
    out.writeLine("BEGINNING RANDOMIZATIONS");
    std::int32_t shown = -1;
    for (std::int32_t done = 0; done < runs;) {
        const std::int32_t count = std::min(batch, runs - done);
        SHUFFLECOLSPASSES(x, n, p, count, shuffled.data(), s1, s2, s3, draws, &pool);
        pool.run(count, [&](std::int32_t b, int worker) {
            pass(b, worker, shuffled.data() + static_cast<std::size_t>(b) * cells);
        });
        for (std::int32_t b = 0; b < count; ++b) {
            if (gaugeStepCancelled(1, runs + 1, done + 2, shown)) {
                CANCELCHECK(1);
                throw RunEnded{};
            }
            if constexpr (std::is_same_v<decltype(take(done + 1, b)), bool>) {
                if (take(done + 1, b))
                    ++done;
            } else {
                take(done + 1, b);
                ++done;
            }
        }
        if (updateCancelled("Performing randomization test..."))
            throw RunEnded{};
    }
}

} // namespace calc
