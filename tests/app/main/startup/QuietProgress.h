// A progress sink that shows nothing and never asks to stop, for matrix
// files the tests write as fixtures.
#pragma once

#include "base/core/ProgressSink.h"

#include <string>

class QuietProgress : public tavrel::app::ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};
