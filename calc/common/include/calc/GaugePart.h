// One progress bar for a whole run that only moves forward, and the pulse
// that keeps the progress window answering through work without steps.
#pragma once

#include <cstdint>
#include <optional>

namespace calc {

// A run made of several counted loops (phases, repeated runs) shows them on
// one bar that only moves forward: it gives each part of its work a share of
// the bar with a GaugePart, and while any part is open every GAUGE and
// UPDATENMS value (the part's own thousandths) is shown as the matching
// point of the whole, never below a value already shown. Without an open
// part the values go to the gauge as they are given.
class GaugePart {
  public:
    // The share [from, to] (fractions 0..1) of the part that encloses it,
    // or of the whole run at the outermost level.
    GaugePart(double from, double to);
    ~GaugePart();
    GaugePart(const GaugePart&) = delete;
    GaugePart& operator=(const GaugePart&) = delete;

  private:
    double savedLow_, savedHigh_;
    bool savedOpen_;
};

// The parts of a run one after the other: each call opens the share
// [from, to] and closes the part before it.
class GaugeStages {
  public:
    void operator()(double from, double to) {
        part_.reset();
        part_.emplace(from, to);
    }

  private:
    std::optional<GaugePart> part_;
};

// Work with no counted steps of its own (a wait for other threads, a large
// file) calls this as often as it can: at most about ten times a second it
// calls GAUGE, with `permille` of the open part when given, else with the
// progress already shown, so the window keeps answering and the user's stop
// is seen. True, with error 50 reported, when the user asked to stop.
bool gaugePulseCancelled(std::int32_t permille = -1);

} // namespace calc
