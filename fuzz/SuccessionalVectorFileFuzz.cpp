// Feeds arbitrary text to the successional-vectors file reader for graphs of
// a few row counts: each ends in series whose indexes fit the rows or in a
// refusal, never a crash or an unbounded allocation.
#include "FuzzWorkFolder.h"

#include "graphs/common/core/SuccessionalVectorFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::writeInput("input.vec", data, size);
    for (std::int64_t rows : {0, 1, 12}) {
        std::vector<std::vector<std::int32_t>> series;
        if (graphs::SuccessionalVectorFile::read("input.vec", rows, series).ok())
            for (const auto& s : series)
                for (std::int32_t i : s)
                    if (i < 0 || i >= rows)
                        std::abort();
    }
    return 0;
}
