// How a long operation of the program reports progress and learns of a
// cancel request, without knowing that a gauge window exists. The program
// hands in one backed by the progress gauge; tests hand in their own.
#pragma once

#include <string>

namespace tavrel::app {

class ProgressSink {
  public:
    virtual ~ProgressSink() = default;

    // Shows `text` and readies the gauge. False when the gauge cannot be
    // had (the operation must then fail and say so, not run blind).
    virtual bool start(const std::string& text) = 0;

    // Progress in thousandths. False once the user has asked to cancel.
    virtual bool step(int permille) = 0;

    // Ends the operation and releases the gauge.
    virtual void finish() = 0;
};

// Progress for work that has no gauge: nothing shown, never cancelled.
class SilentProgress final : public ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

} // namespace tavrel::app
