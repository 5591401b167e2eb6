// The parts of a run, one after the other, on one bar that only moves
// forward: each part's share of the bar is its expected work over the work
// of all of them, so that the time left the window judges from the bar is
// sensible in every part.
#pragma once

#include "calc/GaugePart.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace calc {

class GaugeShares {
  public:
    // The expected work of each part, in any one unit; a part with no work
    // (one the run skips) takes no room on the bar.
    explicit GaugeShares(std::vector<double> work) : whole_(0.0, 1.0), work_(std::move(work)) {
        for (double& w : work_) {
            w = std::max(w, 0.0);
            total_ += w;
        }
    }

    // Part k (from 0) starts; the part before it, if any, is over.
    void enter(std::size_t k) {
        double before = 0.0;
        for (std::size_t i = 0; i < k && i < work_.size(); ++i)
            before += work_[i];
        const double own = k < work_.size() ? work_[k] : 0.0;
        const double total = total_ > 0.0 ? total_ : 1.0;
        part_(before / total, (before + own) / total);
    }

  private:
    GaugePart whole_;
    std::vector<double> work_;
    double total_ = 0.0;
    GaugeStages part_;
};

} // namespace calc
