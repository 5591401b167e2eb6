// Feeds arbitrary text to the program's graph-file reader, as a row file, as
// a column file after it, and to the dimension readers the main window
// uses, the three-axes check among them: each ends in points or in a refusal, never a crash.
#include "FuzzWorkFolder.h"

#include "base/core/GraphFileReader.h"
#include "base/core/GraphFileDimensions.h"
#include "options/core/PrerequisiteMessages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::writeInput("GRAPHROW.GPH", data, size);
    graphs::GraphPoints graph;
    (void)graphs::readGraphFiles(graph, "GRAPHROW.GPH", "GRAPHROW.GPH");
    int points = 0, axes = 0;
    (void)graphs::getGraphFileDimensions("GRAPHROW.GPH", points, axes);
    tavrel::app::GraphFileDims dims;
    (void)tavrel::app::ReadGraphFileDimensions("GRAPHROW.GPH", dims);
    (void)tavrel::app::ReadThreeAxes("GRAPHROW.GPH");
    return 0;
}
