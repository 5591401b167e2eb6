// Helpers shared by the matrix-file suites: hand-written hex fixtures, a
// sink that keeps bytes in memory, a progress sink that records and can
// cancel, and the 2 x 2 example matrix.
#pragma once

#include "base/core/ProgressSink.h"
#include "matrix/core/QelByteSink.h"
#include "matrix/core/QelMemoryMatrix.h"

#include <string>
#include <vector>

namespace qeltest {

// Bytes of a hex fixture in the data folder ('#' starts a comment).
std::string hexFixture(const std::string& name);

class MemorySink : public tavrel::app::QelByteSink {
  public:
    bool write(const char* data, std::size_t size) override;

    std::string bytes;
    std::vector<std::size_t> writeSizes;
    // Writes fail from this call on (0-based); -1 never.
    int failFromCall = -1;
};

class RecordingProgress : public tavrel::app::ProgressSink {
  public:
    bool start(const std::string& text) override;
    bool step(int permille) override;
    void finish() override { ++finished; }

    bool refuseStart = false;
    int cancelAtStep = -1; // 0-based step index that answers "cancel"
    std::vector<std::string> texts;
    std::vector<int> steps;
    int finished = 0;
};

// Plot x Species, rows P1 (1.5, 0) and P2 (10, 0.25), columns Acer, Pinus.
tavrel::app::QelMemoryMatrix twoByTwo();

} // namespace qeltest
