// Feeds arbitrary text to the libraries' graph-file reader with room for a
// fixed number of items: a file that states more is refused, one that holds
// fewer leaves the rest as it was; nothing is written past the arrays. A
// file read whole holds no score that no calculation takes (NaN, an
// infinity): such a score is refused by its item and axis.
#include "FuzzWorkFolder.h"

#include "calc/EntryFrame.h"
#include "calc/GraphFile.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    fuzzsupport::writeInput("GRAPHCOL.GPH", data + 1, size - 1);
    const std::int32_t capacity = 1 + data[0] % 40;
    const std::int32_t axes = data[0] / 40; // 0 .. 6
    std::vector<float> scores(static_cast<std::size_t>(capacity) * calc::GraphMaxAxes, 0.0f);
    std::vector<std::string> names(static_cast<std::size_t>(capacity));
    std::string title;
    std::int32_t n = capacity, status = 0;
    if (calc::READGRAPHPATH("GRAPHCOL.GPH", title, axes, n, scores.data(), names, status) == 0)
        for (const float score : scores)
            if (!std::isfinite(score))
                std::abort();
    calc::BEGINRUN(); // the error state of one reading does not carry over
    return 0;
}
