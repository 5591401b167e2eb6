// Progress of a long operation of the program shown in the progress gauge:
// start loads the gauge (unless it is loaded already, as while a batch
// plays) and shows the text, step moves the bar and reports a cancel,
// finish unloads what start loaded.
#pragma once

#include "base/core/ProgressSink.h"

class GaugeLoader;

class GaugeProgressSink final : public tavrel::app::ProgressSink {
  public:
    explicit GaugeProgressSink(GaugeLoader& loader) : loader_(loader) {}
    ~GaugeProgressSink() override;

    bool start(const std::string& text) override;
    bool step(int permille) override;
    void finish() override;

  private:
    GaugeLoader& loader_;
    bool loadedHere_ = false;
};
