// Feeds arbitrary text to the libraries' graph-file reader with room for a
// fixed number of items: a file that states more is refused, one that holds
// fewer leaves the rest as it was; nothing is written past the arrays.
#include "FuzzWorkFolder.h"

#include "calc/EntryFrame.h"
#include "calc/GraphFile.h"

#include <cstddef>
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
    (void)calc::READGRAPHPATH("GRAPHCOL.GPH", title, axes, n, scores.data(), names, status);
    calc::BEGINRUN(); // the error state of one reading does not carry over
    return 0;
}
