// Feeds arbitrary bytes to the distributions file reader: the header, every
// listed column and the default selection, within the file's own size and
// the 32 series the plot holds, never a crash or an outsized allocation.
#include "graphs/plots/core/DistributionsFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    graphs::DistributionsHeader h;
    if (graphs::readDistributionsHeader(in, size, h) != graphs::DistributionsReadStatus::Ok)
        return 0;
    if (h.ColumnCount < 1 || h.Items.size() >= static_cast<std::size_t>(h.ColumnCount))
        std::abort();
    const auto selection = graphs::defaultDistributionSelection(h);
    if (selection.size() > static_cast<std::size_t>(graphs::MaxDistributionSeries))
        std::abort();
    std::vector<graphs::TDistributionPoint> points;
    std::int32_t series = 0;
    for (int index : selection) {
        const std::size_t before = points.size();
        graphs::readDistributionColumn(in, size, h, h.Items[static_cast<std::size_t>(index)].second, series++,
                                       points);
        // Every point of a column needs a row of its own in the file.
        if ((points.size() - before) * static_cast<std::size_t>(h.rowBytes()) > size)
            std::abort();
    }
    (void)h.singleIndex();
    return 0;
}
