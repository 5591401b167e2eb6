// Adds graph scores to an arbitrary matrix file, as "Add To Second" does to
// the user's second matrix: the file is scanned, its cells read in one pass
// and written again beside it with the new columns. Every input must end
// in a rewritten file or a refusal that leaves the file as it was, never in
// a crash or an overrun.
#include "graphs/common/core/ScoresToMatrixWriter.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelScanner.h"

#include "FuzzWorkFolder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class SilentProgress final : public tavrel::app::ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

std::string bytesOf(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* name = "SECOND.QEL";
    fuzzsupport::writeInput(name, data, size);
    const tavrel::app::QelScanResult scan = tavrel::app::QelScanner::scanFile(name);
    // The rewrite visits every declared cell: keep the declared grid small.
    if (scan.declaredRows < 0 || scan.declaredRows > 2000 || scan.declaredColumns < 0 ||
        scan.declaredColumns > 2000 || scan.declaredRows * (scan.declaredColumns + 3) > 200000)
        return 0;
    std::vector<graphs::TGraphRec> points(static_cast<std::size_t>(scan.declaredRows));
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].Coordinates = {static_cast<float>(i), -0.5f, 1e30f};
    const std::string before = bytesOf(name);
    SilentProgress progress;
    const int axes = size > 0 ? 1 + data[0] % 3 : 3;
    const auto result =
        graphs::ScoresToMatrixWriter::AddScores(name, points, axes, {"Axis 1", "A long axis name", ""},
                                                progress, tavrel::app::CellNumberFormatting{});
    if (!result.ok() && bytesOf(name) != before)
        __builtin_trap(); // a refusal must leave the matrix as it was
    if (result.ok()) {
        const tavrel::app::QelScanResult after = tavrel::app::QelScanner::scanFile(name);
        if (after.declaredColumns != scan.declaredColumns + axes)
            __builtin_trap();
    }
    return 0;
}
