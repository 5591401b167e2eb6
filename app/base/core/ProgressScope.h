// Ends a started progress operation however the code that started it
// leaves, so a failed or cancelled operation never leaves the gauge shown.
#pragma once

#include "base/core/ProgressSink.h"

#include <string>

namespace tavrel::app {

class ProgressScope {
  public:
    explicit ProgressScope(ProgressSink& progress) : progress_(progress) {}
    ~ProgressScope() {
        if (started_)
            progress_.finish();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    bool start(const std::string& text) { return started_ = progress_.start(text); }

  private:
    ProgressSink& progress_;
    bool started_ = false;
};

} // namespace tavrel::app
