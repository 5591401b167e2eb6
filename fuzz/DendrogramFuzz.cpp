// Feeds arbitrary text to the dendrogram parser as a one-way and as a
// two-way file: each ends in a tree or in a refusal naming a line. A two-way
// file that parses is written again as the two-way window saves it, and that
// text must parse again to the same counts.
#include "tavrel/DendrogramFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tavrel::dendro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DendrogramReadResult one = parseDendrogram(text, DendrogramKind::OneWay);
    if (one.ok && one.file.rows.order.size() != one.file.rows.names.size())
        std::abort();
    const DendrogramReadResult two = parseDendrogram(text, DendrogramKind::TwoWay);
    if (two.ok) {
        const DendrogramReadResult again =
            parseDendrogram(formatTwoWayForWindow(two.file), DendrogramKind::TwoWay);
        if (!again.ok || again.file.rows.names.size() != two.file.rows.names.size() ||
            again.file.columns.names.size() != two.file.columns.names.size() ||
            again.file.outlines.size() != two.file.outlines.size() ||
            again.file.rows.order != two.file.rows.order ||
            again.file.columns.order != two.file.columns.order)
            std::abort();
    }
    return 0;
}
